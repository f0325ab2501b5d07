/*
 * Connects the keyboard, reads and writes its settings record and handles its notifications.
 * ConnectDevice reads the device info and key images first, so the page-key maps exist before the
 * profile and the custom colour bank are applied, and it starts the light thread last. The
 * settings record travels both ways: ReadCurrentSettings turns the device's copy into the light
 * state and the profile's system flags, and WriteProfileRecord builds one from the profile
 * document. Notifications update the cached profile index and settings copy, feed reactive key
 * presses, or set the resync flag that ReadDeviceSettings consumes after its next read.
 */
#include "models/keyboard/CKestrelKeyboardDevice.h"

#include "base/Trace.h"
#include "profiles/CKeyboardProfiledata.h"
#include "ui/Control.h"

#include <algorithm>

namespace {

constexpr uint16_t kSettingsChanged = 0x401;
constexpr uint16_t kResyncRequested = 0x402;
constexpr uint16_t kProfileSelected = 0x10;
constexpr uint16_t kStateReported = 0x11;
constexpr uint16_t kKeyPressedFirst = 0x500;
constexpr uint16_t kKeyReleasedFirst = 0x600;
constexpr uint16_t kKeyEventsEnd = 0x700;
constexpr int kStateKindOwnByte = 2;
constexpr size_t kOwnStateByte = 17;
// The settings memory's byte 0 and the notifications carry a 4-bit profile index.
constexpr int kMaxProfileIndex = 15;

} // namespace

// The custom-mode colour list starts with one entry per page key.
CKestrelKeyboardDevice::CKestrelKeyboardDevice(ConstructionKey key)
    : CKestrelUSBDevice(key, std::make_unique<CKeyboardProfiledata>()),
      customColours_(kPageKeys)
{
}

std::string_view CKestrelKeyboardDevice::GetClass() const
{
    return "KestrelKeyboardDevice";
}

bool CKestrelKeyboardDevice::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "KestrelKeyboardDevice") || CKestrelUSBDevice::IsClass(name);
}

CKeyboardProfiledata& CKestrelKeyboardDevice::KeyboardProfile()
{
    return static_cast<CKeyboardProfiledata&>(Profile());
}

const CKeyboardProfiledata& CKestrelKeyboardDevice::KeyboardProfile() const
{
    return static_cast<const CKeyboardProfiledata&>(Profile());
}

int CKestrelKeyboardDevice::KeyCount() const
{
    // The cap keeps every key's 3-byte entry inside one key image.
    return std::min<int>(info_.KeyCount(), kImageLength / 3);
}

bool CKestrelKeyboardDevice::CommandReady()
{
    DeviceDriver& driver = Driver();
    // A cabled keyboard needs only the open channel; through the receiver it must also pass the
    // link check.
    return driver.IsCommandOpen() && (!driver.ViaReceiver() || IsLinkUp());
}

// Connection.

void CKestrelKeyboardDevice::ConnectDevice()
{
    ReadInfoAndKeys();
    LoadProfile();
    // A profile that never held the custom groups takes the device's own.
    if (!KeyboardProfile().HasCustomLightMode())
        ReadKeyColourBanks();
    ShowCustomGroup();
    ShowSettings();
    StartLightThread();
}

// Returns 0 only when the channel is not ready; otherwise kResultOk even when a read failed. The
// info is read first because KeyCount, which sizes the key table, comes from it.
int CKestrelKeyboardDevice::ReadInfoAndKeys()
{
    if (!CommandReady())
        return 0;
    DeviceProtocol& channel = Driver().CommandChannel();
    channel.BeginTransfer();
    // A failed read keeps the images of the last one; the maps are built again from them.
    MouseDeviceInfo info;
    if (channel.ReadDeviceInfo(info.bytes.data()) == kResultOk)
        info_ = info;
    if (KeyCount() > 0 && channel.SetKeyTableSize(static_cast<uint16_t>(KeyCount() * 3))) {
        KeyboardKeyMaps::Image table{};
        if (channel.ReadKeyTable(table.data()) == kResultOk) {
            keyTable_ = table;
            // Only a successful table read marks the table as read, which is what lets
            // WriteKeyAssignments write the whole table.
            keyTableRead_ = true;
        }
        KeyboardKeyMaps::Image map{};
        if (channel.ReadKeyMap(map.data()) == kResultOk)
            keyMap_ = map;
    }
    channel.EndTransfer();
    const KeyboardKeyMaps::KeyBytes written = WrittenKeyBytes();
    // The maps are rebuilt even when no read succeeded, with the cached images and the bytes the
    // current assignments would write.
    maps_.Rebuild(keyTable_, keyMap_, KeyCount(), &written);
    ShowConnected();
    return kResultOk;
}

void CKestrelKeyboardDevice::ReadDeviceSettings()
{
    ReadCurrentSettings();
    // The flag is set by a resync notification; the resync runs only after the settings have been
    // read again.
    if (resyncRequested_)
        ResyncDevice();
    ShowSettings();
}

int CKestrelKeyboardDevice::ReadCurrentSettings()
{
    if (!CommandReady())
        return 0;
    DeviceProtocol& channel = Driver().CommandChannel();
    uint8_t index = 0;
    // Byte 0 of the settings memory holds the current profile index; an index above 15 is treated
    // as 15.
    if (channel.ReadSettings(&index, 1, 0) != kResultOk)
        return 0;
    const int current = std::min<int>(index, kMaxProfileIndex);
    KeyboardSettingsRecord::Record record{};
    if (channel.ReadSettings(record.data(), record.size(),
                             static_cast<uint16_t>(current * KeyboardSettingsRecord::kProfileStride)) != kResultOk)
        return 0;
    currentProfile_ = current;
    record[0] = static_cast<uint8_t>(current);
    record[16] = 0;
    const LightInfoRecord before = Driver().LightState();
    const LightInfoRecord light = KeyboardSettingsRecord::LightFromRecord(record, before, defaultLightModes_);
    // The copy keeps the mode index; the music modes' 0xFE keeps the one shown.
    record[1] = light.mode;
    settingsCopy_ = record;
    // The light mode starts before the light state takes the new values, so a changed mode resets
    // the key effects first.
    StartLightMode(light.mode);
    SetLightState(light);

    CKeyboardProfiledata& profile = KeyboardProfile();
    KeyboardSystemRecord system = profile.GetSystemSettings();
    // Bytes 19, 20 and 21 carry the three flags into the profile's system record, which is then
    // saved.
    system.wFlag = record[19];
    system.sixKeyFlag = record[20];
    system.winLockFlag = record[21];
    profile.SetSystemSettings(system);
    SaveProfile();
    if (light.mode == kModeCustom)
        ShowCustomGroup();
    return kResultOk;
}

// The settings record.

int CKestrelKeyboardDevice::WriteProfileRecord(int profile, int firstByte, int, int, int)
{
    CKeyboardProfiledata& document = KeyboardProfile();
    KeyboardSettingsRecord::Source source;
    source.light = document.GetLightInfo();
    source.system = document.GetSystemSettings();
    source.modeCodes = defaultLightModes_;
    source.firstByte = static_cast<uint8_t>(firstByte);
    const KeyboardSettingsRecord::Record record = KeyboardSettingsRecord::Build(source);
    const int slot = std::clamp(profile, 0, kMaxProfileIndex);
    // Through the receiver each step first makes sure the keyboard still answers.
    if (!CommandReady())
        return 0;
    DeviceProtocol& channel = Driver().CommandChannel();
    int result = channel.BeginTransfer();
    if (result != kResultOk)
        return result;
    if (!CommandReady())
        return 0;
    result = channel.WriteSettings(record.data(), record.size(),
                                   static_cast<uint16_t>(slot * KeyboardSettingsRecord::kProfileStride));
    if (result != kResultOk)
        return result;
    if (!CommandReady())
        return 0;
    return channel.EndTransfer();
}

// Notifications.

void CKestrelKeyboardDevice::OnDeviceNotification(uint16_t code, bool viaReceiver)
{
    // Both codes are forwarded to the base as a settings change; only the resync code also sets
    // the resync flag.
    if (code == kSettingsChanged || code == kResyncRequested) {
        if (code == kResyncRequested)
            resyncRequested_ = true;
        CKestrelUSBDevice::OnDeviceNotification(kSettingsChanged, viaReceiver);
        return;
    }
    // Codes 0x500 to 0x5FF are presses and 0x600 to 0x6FF releases, the low byte being the device
    // key: 0x612 is the release of key 0x12. This test must come before the 0x8000 test and the
    // high-byte test.
    if (code >= kKeyPressedFirst && code < kKeyEventsEnd) {
        const bool pressed = code < kKeyReleasedFirst;
        ReactiveKey(static_cast<uint16_t>(code - (pressed ? kKeyPressedFirst : kKeyReleasedFirst)), pressed);
        return;
    }
    if (code & 0x8000) {
        // Example: 0xA245 gives profile (0xA2 & 0x0F) = 2 and kind (0xA & 7) = 2; its low byte
        // 0x45 is below 0x80, so byte 17 becomes 0x45.
        currentProfile_ = (code >> 8) & 0x0F;
        settingsCopy_[0] = static_cast<uint8_t>(currentProfile_);
        if (((code >> 12) & 0x07) == kStateKindOwnByte && (code & 0xFF) < 0x80)
            settingsCopy_[kOwnStateByte] = static_cast<uint8_t>(code & 0x7F);
        ShowSettings();
        return;
    }
    const int high = code >> 8;
    if (high != kProfileSelected && high != kStateReported)
        return;
    if (!Driver().IsCommandOpen())
        return;
    // Example: 0x1123 has high byte 0x11, so the profile is 3 and byte 17 becomes (0x112 & 0x0F) =
    // 2; with high byte 0x10 only the profile changes.
    currentProfile_ = code & 0x0F;
    settingsCopy_[0] = static_cast<uint8_t>(currentProfile_);
    if (high == kStateReported)
        settingsCopy_[kOwnStateByte] = static_cast<uint8_t>((code >> 4) & 0x0F);
    ShowSettings();
}

// Returns 1 when the device key maps to a page key, 0 otherwise.
int CKestrelKeyboardDevice::ReactiveKey(uint16_t deviceKey, bool pressed)
{
    // The keys the device names are its own; beyond its count there is none.
    if (deviceKey >= KeyCount())
        return 0;
    const auto& map = maps_.PageKeyMap();
    // The page key is the index of the first entry in the page-key map that holds the device key.
    const auto found = std::find(map.begin(), map.end(), static_cast<uint8_t>(deviceKey));
    if (found == map.end())
        return 0;
    const size_t pageKey = static_cast<size_t>(found - map.begin());
    // A press sets the key's effect intensity to full; a release only wakes the light thread so
    // the fade goes on.
    if (pressed)
        Driver().ChangeKeyEffects([&](KeyEffectState& effects) { effects.SetIntensity(pageKey, 255); });
    Driver().WakeLightThread();
    return 1;
}

void CKestrelKeyboardDevice::ResyncDevice()
{
    // The flag is cleared first, so a resync request arriving during these writes is kept for the
    // next read.
    resyncRequested_ = false;
    const int macros = WriteMacros(GetMacroRecords());
    // A failed macro write is traced but does not stop the key table and colour bank writes.
    if (macros != 0)
        Trace("keyboard: the macros are not written again (%d)", macros);
    WriteKeyLights(0);
    WriteCustomGroupBank();
}

// Profile.

int CKestrelKeyboardDevice::LoadProfile()
{
    if (!CKestrelUSBDevice::LoadProfile())
        return 0;
    KeyboardProfile().GetSystemSettings();
    // The custom list takes the current group's colours; with no group of the ten it is left
    // unchanged.
    LoadCustomGroup(CustomGroup());
    return 1;
}

void CKestrelKeyboardDevice::ReloadProfile()
{
    CKeyboardProfiledata& profile = KeyboardProfile();
    // The key list goes in before the light settings are applied, and the custom group and page
    // are shown after the save.
    SetKeyAssignmentList(profile.GetKeyList());
    ApplyLightSettings();
    profile.GetSystemSettings();
    SaveProfile();
    ShowCustomGroup();
    ShowSettings();
}
