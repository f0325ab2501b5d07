/*
 * Drives the mouse over the device's command channel. Connecting reads the device info and key
 * table, loads the profile, shows it and starts the light thread. ReadCurrentSettings reads the
 * active profile's settings record from device memory, keeps a copy and pushes its light and stage
 * values into the light state and profile. WriteProfileRecord builds a record from the profile and
 * writes it at that profile's offset. Device notifications update the kept copy's profile and
 * stage bytes, and InRange clamps and traces out-of-range values read from the device.
 */
#include "models/mouse/CKestrelMouseDevice.h"

#include "base/Trace.h"
#include "profiles/CMouseProfiledata.h"
#include "ui/CheckBox.h"
#include "ui/Slider.h"
#include "ui/WindowRegistry.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t kSettingsChanged = 0x401;
constexpr uint16_t kButtonPressed = 0x403;
constexpr uint16_t kProfileSelected = 0x10;
constexpr uint16_t kStageSelected = 0x11;
// The settings memory's byte 0 and the notifications carry a 4-bit profile index.
constexpr int kMaxProfileIndex = 15;

} // namespace

// The page button map starts with kPageButtons entries, each kNoDeviceKey until the key table has
// been read.
CKestrelMouseDevice::CKestrelMouseDevice(ConstructionKey key)
    : CKestrelUSBDevice(key, std::make_unique<CMouseProfiledata>()),
      pageButtonMap_(kPageButtons, kNoDeviceKey)
{
}

CMouseProfiledata& CKestrelMouseDevice::MouseProfile()
{
    return static_cast<CMouseProfiledata&>(Profile());
}

const CMouseProfiledata& CKestrelMouseDevice::MouseProfile() const
{
    return static_cast<const CMouseProfiledata&>(Profile());
}

// Returns the value unchanged inside [low, high], otherwise the nearest end with a trace; a
// battery byte of 120 against 0 to 100 gives 100.
int CKestrelMouseDevice::InRange(int value, int low, int high, const char* what)
{
    if (value >= low && value <= high)
        return value;
    const int nearest = std::clamp(value, low, high);
    Trace("mouse: %s %d out of range, %d shown", what, value, nearest);
    return nearest;
}

// Connection.

void CKestrelMouseDevice::ConnectDevice()
{
    ReadInfoAndKeys();
    // Loading the profile fills dpiStages_ and system_, which ShowSettings displays next.
    LoadProfile();
    ShowSettings();
    StartLightThread();
    // The recoil patterns saved while the mouse could not be reached.
    if (shootDownloadPending_) {
        const int result = WriteShootPatterns();
        Trace("mouse: the recoil patterns kept for this connection are written with result %d", result);
        // The pending flag stays set on any nonzero result, so the next connection tries the write
        // again.
        shootDownloadPending_ = result != 0;
    }
}

int CKestrelMouseDevice::ReadInfoAndKeys()
{
    DeviceDriver& driver = Driver();
    if (!driver.IsCommandOpen())
        return 0;
    if (driver.ViaReceiver() && !IsLinkUp())
        return 0;
    DeviceProtocol& channel = driver.CommandChannel();
    channel.BeginTransfer();
    MouseDeviceInfo info;
    const int result = channel.ReadDeviceInfo(info.bytes.data());
    if (result != kResultOk)
        return result;
    info_ = info;
    // Each key takes three table bytes, so 11 keys ask for 33. If the channel refuses that size,
    // the method returns 0 and nothing more is read.
    if (!channel.SetKeyTableSize(static_cast<uint16_t>(info_.KeyCount() * 3))) {
        Trace("mouse: %d keys do not fit the key table", info_.KeyCount());
        return 0;
    }
    std::array<uint8_t, kKeyTableLength> table{};
    // When the key table read fails, the previous table and flag stay, and the map below is
    // rebuilt from them.
    if (channel.ReadKeyTable(table.data()) == kResultOk) {
        keyTable_ = table;
        keyTableRead_ = true;
    }
    channel.EndTransfer();
    RebuildPageButtonMap();
    for (MousePageControls::Stage& stage : controls_.stages) {
        if (stage.slider) {
            stage.slider->SetMinValue(0);
            stage.slider->SetMaxValue(info_.DpiSteps());
        }
    }
    return kResultOk;
}

void CKestrelMouseDevice::RebuildPageButtonMap()
{
    // The factory bytes of each page button: the key that still carries them is the button's.
    static constexpr uint8_t kFactory[kPageButtons][3] = {
        {0x10, 0x01, 0x00}, {0x10, 0x02, 0x00}, {0x10, 0x04, 0x00}, {0x10, 0x10, 0x00},
        {0x10, 0x08, 0x00}, {0x13, 0x01, 0x00}, {0x13, 0x02, 0x00}, {0x13, 0x03, 0x00},
        {0xA0, 0x1B, 0x00}, {0x16, 0x90, 0x01}, {0x14, 0x78, 0x02},
    };
    // The key count is held at what the fixed table holds. The map gets at least kPageButtons
    // entries, more when the device has more keys, but only the first kPageButtons are ever
    // filled.
    const int keys = std::min<int>(info_.KeyCount(), kKeyTableLength / 3);
    pageButtonMap_.assign(static_cast<size_t>(std::max(keys, kPageButtons)), kNoDeviceKey);
    // Each page button goes to the first key whose three table bytes equal that button's entry; a
    // button with no match stays kNoDeviceKey.
    for (int button = 0; button < kPageButtons; ++button)
        for (int key = 0; key < keys; ++key)
            if (std::memcmp(keyTable_.data() + 3 * key, kFactory[button], 3) == 0) {
                pageButtonMap_[static_cast<size_t>(button)] = key;
                break;
            }
}

void CKestrelMouseDevice::ReadDeviceSettings()
{
    ReadCurrentSettings();
    ShowSettings();
}

int CKestrelMouseDevice::ReadCurrentSettings()
{
    CMouseProfiledata& profile = MouseProfile();
    // system_ is refreshed from the profile even when the device cannot be reached.
    system_ = profile.GetSystemSettings();
    DeviceDriver& driver = Driver();
    if (!driver.IsCommandOpen())
        return 0;
    if (driver.ViaReceiver() && !IsLinkUp())
        return 0;
    DeviceProtocol& channel = driver.CommandChannel();
    uint8_t index = 0;
    // Byte 0 of settings memory is read alone first, because it decides which profile's record is
    // read next, at current × kProfileStride.
    if (channel.ReadSettings(&index, 1, 0) != kResultOk)
        return 0;
    const int current = InRange(index, 0, kMaxProfileIndex, "profile index");
    std::array<uint8_t, MouseSettingsRecord::kReadLength> record{};
    if (channel.ReadSettings(record.data(), record.size(),
                             static_cast<uint16_t>(current * MouseSettingsRecord::kProfileStride)) != kResultOk)
        return 0;
    // currentProfile_ and the kept copy change only after both reads succeed.
    currentProfile_ = current;
    record[0] = static_cast<uint8_t>(current);
    record[12] = static_cast<uint8_t>(InRange(record[12], 0, MouseSettingsRecord::kStages - 1, "DPI stage"));
    // The mode code is mapped back to an index through defaultLightModes_ and held to the modes
    // the mouse has.
    const int mode = InRange(MouseSettingsRecord::ModeIndex(record[1], defaultLightModes_), 0,
                             MouseSettingsRecord::kLightModes - 1, "light mode");
    record[9] = 0;
    settingsCopy_ = record;
    settingsRead_ = true;

    // Only the mode, brightness, speed, multicolour and colour come from the device; the rest of
    // the current light state is kept. Speed is stored inverted, so a byte of 1 gives speed 3.
    LightInfoRecord light = Driver().LightState();
    light.mode = static_cast<uint8_t>(mode);
    light.brightness = static_cast<uint8_t>(InRange(record[2], 0, 4, "brightness"));
    light.speed = static_cast<uint8_t>(4 - InRange(record[3], 0, 4, "speed"));
    light.multiColor = record[5];
    light.red = record[6];
    light.green = record[7];
    light.blue = record[8];
    SetLightState(light);
    profile.SetActiveStage(record[12]);
    SaveProfile();
    return kResultOk;
}

// The settings record.

MouseSettingsRecord::Source CKestrelMouseDevice::RecordSource(int firstByte, int flag, int width, int height)
{
    CMouseProfiledata& profile = MouseProfile();
    MouseSettingsRecord::Source source;
    source.stages = profile.GetDpiStages();
    source.activeStage = InRange(profile.GetActiveStage(), 0, MouseSettingsRecord::kStages - 1, "DPI stage");
    source.reportRate = profile.GetSystemSettings().reportRate;
    source.light = profile.GetLightInfo();
    source.modeCodes = defaultLightModes_;
    source.corrections = profile.GetCorrectInfo();
    source.firstByte = static_cast<uint8_t>(firstByte);
    source.flag = static_cast<uint8_t>(flag);
    // Width and height are held to 16 bits before narrowing: -5 gives 0, and 70000 gives 65535.
    source.width = static_cast<uint16_t>(std::clamp(width, 0, 0xFFFF));
    source.height = static_cast<uint16_t>(std::clamp(height, 0, 0xFFFF));
    return source;
}

int CKestrelMouseDevice::WriteProfileRecord(int profile, int firstByte, int flag, int width, int height)
{
    const MouseSettingsRecord::Record record = MouseSettingsRecord::Build(RecordSource(firstByte, flag, width, height));
    DeviceDriver& driver = Driver();
    DeviceProtocol& channel = driver.CommandChannel();
    // Through the receiver each step first makes sure the mouse still answers.
    const auto ready = [&] { return driver.IsCommandOpen() && (!driver.ViaReceiver() || IsLinkUp()); };
    if (!ready())
        return 0;
    // Any failing step returns its result at once, or 0 when the link is lost; otherwise
    // EndTransfer's result is returned.
    int result = channel.BeginTransfer();
    if (result != kResultOk)
        return result;
    if (!ready())
        return 0;
    result = channel.WriteSettings(record.data(), record.size(),
                                   static_cast<uint16_t>(profile * MouseSettingsRecord::kProfileStride));
    if (result != kResultOk)
        return result;
    if (!ready())
        return 0;
    return channel.EndTransfer();
}

// Power.

void CKestrelMouseDevice::ReadPowerStatus()
{
    DeviceDriver& driver = Driver();
    // On any failure nothing is published, so powerStatus_ keeps its last value.
    if (!driver.IsCommandOpen() || StatusPollingSuspended())
        return;
    if (driver.ViaReceiver() && !IsLinkUp())
        return;
    std::array<uint8_t, kStatusLength> status{};
    if (driver.CommandChannel().ReadStatus(status.data(), status.size(), 0) != kResultOk)
        return;
    status[0] = static_cast<uint8_t>(InRange(status[0], 0, 100, "battery level"));
    // Byte 3 is replaced by whether the reading came through the receiver.
    status[3] = driver.ViaReceiver() ? 1 : 0;
    powerStatus_ = status;
    PublishPowerStatus(status.data(), status.size());
    ui::SendMessage(MainWindow(), ui::Msg::PowerStatusRead, status[4], 0);
}

// Notifications.

void CKestrelMouseDevice::OnDeviceNotification(uint16_t code, bool viaReceiver)
{
    // Settings-change notifications are left to the base class.
    if (code == kSettingsChanged) {
        CKestrelUSBDevice::OnDeviceNotification(code, viaReceiver);
        return;
    }
    if (code == kButtonPressed) {
        // The receiver passes the button events on, but the reactive light
        // is drawn only for the mouse on its cable.
        if (!viaReceiver && Driver().LightState().mode == kModeReactive)
            StartReactive();
        return;
    }
    // Other codes carry a selector in the high byte, the profile in bits 0 to 3 and, for a stage
    // selection, the stage in bits 4 to 7. For example, 0x1132 selects profile 2 and stage 3.
    const int high = code >> 8;
    if (high != kProfileSelected && high != kStageSelected)
        return;
    if (!Driver().IsCommandOpen())
        return;
    // A profile selection alone updates only byte 0 of the copy and leaves settingsRead_ as it
    // was.
    currentProfile_ = code & 0x0F;
    settingsCopy_[0] = static_cast<uint8_t>(currentProfile_);
    if (high == kStageSelected) {
        const int stage = InRange((code >> 4) & 0x0F, 0, MouseSettingsRecord::kStages - 1, "DPI stage");
        settingsCopy_[12] = static_cast<uint8_t>(stage);
        settingsRead_ = true;
        // The profile follows the device, so the next write keeps the stage.
        MouseProfile().SetActiveStage(stage);
        SaveProfile();
    }
    ShowSettings();
}

// Profile.

int CKestrelMouseDevice::LoadProfile()
{
    if (!CKestrelUSBDevice::LoadProfile())
        return 0;
    CMouseProfiledata& profile = MouseProfile();
    dpiStages_ = profile.GetDpiStages();
    system_ = profile.GetSystemSettings();
    // A newly loaded profile invalidates the device copy, so ShownStage takes the profile's stage
    // until the device is read again.
    settingsRead_ = false;
    return 1;
}

void CKestrelMouseDevice::ReloadProfile()
{
    CMouseProfiledata& profile = MouseProfile();
    SetKeyAssignmentList(profile.GetKeyList());
    ApplyLightSettings();
    dpiStages_ = profile.GetDpiStages();
    // Unlike LoadProfile, this leaves settingsRead_ alone, so a device copy already read still
    // decides the shown stage.
    system_ = profile.GetSystemSettings();
    SaveProfile();
    ShowSettings();
}

void CKestrelMouseDevice::ShowSettings()
{
    CKestrelUSBDevice::ShowSettings();
    for (int i = 0; i < MouseSettingsRecord::kStages; ++i) {
        // Stages beyond the profile's list show as a default-constructed record.
        const DpiStageRecord stage = static_cast<size_t>(i) < dpiStages_.size() ? dpiStages_[static_cast<size_t>(i)]
                                                                                 : DpiStageRecord{};
        SetDpiStageEnabled(i, stage.enabled != 0);
        SetDpiValue(i, stage.dpiX);
        // The colour is packed as 0xRRGGBB, so red 255, green 128 and blue 0 give 0xFF8000.
        SetDpiColour(i, (uint32_t{stage.red} << 16) | (uint32_t{stage.green} << 8) | stage.blue);
    }
    SelectReportRate(system_.reportRate);
    if (controls_.pointerSpeed)
        controls_.pointerSpeed->SetValue(system_.pointerSpeed);
    if (controls_.pointerPrecision)
        controls_.pointerPrecision->SetCheck(system_.pointerPrecision != 0, false);
    SetScroll(system_.scrollByPage != 0, system_.wheelLines);
    if (controls_.doubleClick)
        controls_.doubleClick->SetValue(system_.doubleClickTime);
}

int CKestrelMouseDevice::ShownStage() const
{
    // Once the device has been read, its stage wins over the profile's; either one is held to a
    // valid stage index.
    const int stage = settingsRead_ ? settingsCopy_[12] : MouseProfile().GetActiveStage();
    return std::clamp(stage, 0, MouseSettingsRecord::kStages - 1);
}
