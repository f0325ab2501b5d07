/*
 * Drives the mouse pad: on connect it reads its information record and its current profile's
 * settings record, and turns the record's light bytes into the page's lighting. On demand it
 * writes that lighting back into a profile's record. The last record read is kept in
 * settingsCopy_, so a write replaces only bytes 1-8 and keeps every other byte as read. Every
 * device exchange first needs the command channel open; with it closed, a call returns 0 and
 * changes nothing.
 */
#include "models/mousepad/CKestrelMousePadDevice.h"

#include "base/Trace.h"
#include "models/PowerStatusDisplay.h"

#include <algorithm>

CKestrelMousePadDevice::CKestrelMousePadDevice(ConstructionKey key) : CKestrelUSBDevice(key) {}

bool CKestrelMousePadDevice::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "KestrelMousePadDevice") || CKestrelUSBDevice::IsClass(name);
}

void CKestrelMousePadDevice::ConnectDevice()
{
    // The pad has no battery: its power widget shows nothing.
    if (auto* power = dynamic_cast<PowerStatusDisplay*>(PowerWidget()))
        power->ShowPowerLayout(false);
    ReadInfo();
    LoadProfile();
    ShowSettings();
    StartLightThread();
}

int CKestrelMousePadDevice::ReadInfo()
{
    DeviceDriver& driver = Driver();
    if (!driver.IsCommandOpen())
        return 0;
    DeviceProtocol& channel = driver.CommandChannel();
    // The read is bracketed by BeginTransfer and EndTransfer. A failing step returns its code at
    // once, skipping EndTransfer, and info_ keeps its previous contents.
    int result = channel.BeginTransfer();
    if (result != kResultOk)
        return result;
    std::array<uint8_t, kInfoLength> info{};
    result = channel.ReadDeviceInfo(info.data());
    if (result != kResultOk)
        return result;
    info_ = info;
    return channel.EndTransfer();
}

void CKestrelMousePadDevice::ReadDeviceSettings()
{
    ReadCurrentSettings();
    ShowSettings();
}

uint8_t CKestrelMousePadDevice::ModeCode(int mode, std::span<const int> modeCodes)
{
    // Unlike the mouse's mapping, an index outside the code list is cast as it is, so -1 is
    // written as 255.
    if (mode >= 0 && static_cast<size_t>(mode) < modeCodes.size())
        return static_cast<uint8_t>(modeCodes[static_cast<size_t>(mode)]);
    return static_cast<uint8_t>(mode);
}

int CKestrelMousePadDevice::ModeIndex(uint8_t code, std::span<const int> modeCodes)
{
    const auto found = std::find(modeCodes.begin(), modeCodes.end(), static_cast<int>(code));
    return found != modeCodes.end() ? static_cast<int>(found - modeCodes.begin()) : code;
}

int CKestrelMousePadDevice::ReadCurrentSettings()
{
    DeviceDriver& driver = Driver();
    if (!driver.IsCommandOpen())
        return 0;
    DeviceProtocol& channel = driver.CommandChannel();
    uint8_t index = 0;
    // A one-byte read at offset 0 gives the current profile index. An index of kProfiles or above
    // is traced and replaced by the last profile.
    if (const int result = channel.ReadSettings(&index, 1, 0); result != kResultOk)
        return result;
    int current = index;
    if (current >= kProfiles) {
        current = kProfiles - 1;
        Trace("mouse pad: profile index %u out of range, %d used", index, current);
    }
    std::array<uint8_t, kRecordLength> record{};
    if (const int result = channel.ReadSettings(record.data(), record.size(),
                                                static_cast<uint16_t>(current * kRecordStride));
        result != kResultOk)
        return result;
    currentProfile_ = current;
    // Byte 0 of the kept copy holds the clamped profile index, not the byte read, and later writes
    // carry it.
    record[0] = static_cast<uint8_t>(current);
    settingsCopy_ = record;

    // What the pad shows becomes the lighting the page shows and the
    // profile keeps, so a change made on the pad is not written over.
    LightInfoRecord light = LightState();
    light.mode = static_cast<uint8_t>(ModeIndex(record[1], defaultLightModes_));
    // Brightness is clamped to 4, and speed undoes the stored inversion: a stored 1 gives speed 3,
    // and any byte above 4 gives speed 0.
    light.brightness = std::min<uint8_t>(record[2], 4);
    light.speed = static_cast<uint8_t>(4 - std::min<uint8_t>(record[3], 4));
    light.direction = record[4];
    light.multiColor = record[5];
    light.red = record[6];
    light.green = record[7];
    light.blue = record[8];
    SetLightState(light);
    // The pad's lighting is saved into the profile only after SetLightState has stored it.
    SaveProfile();
    return kResultOk;
}

std::array<uint8_t, CKestrelMousePadDevice::kRecordLength> CKestrelMousePadDevice::RecordToWrite() const
{
    std::array<uint8_t, kRecordLength> record = settingsCopy_;
    const LightInfoRecord light = LightState();
    record[1] = ModeCode(light.mode, defaultLightModes_);
    record[2] = std::min<uint8_t>(light.brightness, 4);
    record[3] = static_cast<uint8_t>(4 - std::min<uint8_t>(light.speed, 4));
    record[4] = light.direction;
    record[5] = light.multiColor;
    record[6] = light.red;
    record[7] = light.green;
    record[8] = light.blue;
    return record;
}

// Only the profile argument is used; the other four are ignored. A profile outside 0 to kProfiles
// - 1 is traced and returns 0 without writing.
int CKestrelMousePadDevice::WriteProfileRecord(int profile, int, int, int, int)
{
    DeviceDriver& driver = Driver();
    if (!driver.IsCommandOpen())
        return 0;
    if (profile < 0 || profile >= kProfiles) {
        Trace("mouse pad: no record for profile %d", profile);
        return 0;
    }
    const std::array<uint8_t, kRecordLength> record = RecordToWrite();
    DeviceProtocol& channel = driver.CommandChannel();
    int result = channel.BeginTransfer();
    if (result != kResultOk)
        return result;
    // The record is written at profile × kRecordStride, the same stride ReadCurrentSettings reads
    // with.
    result = channel.WriteSettings(record.data(), record.size(), static_cast<uint16_t>(profile * kRecordStride));
    if (result != kResultOk)
        return result;
    return channel.EndTransfer();
}
