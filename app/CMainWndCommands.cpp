// The shell's device interface (veltrane-ctl through the session bus): each
// request runs the page's own operation on the UI thread, so the profile
// document, the writes to the device and what the window shows are those of
// the same action in the window.
#include "app/CMainWnd.h"

#include "app/CDeviceOptionUI.h"
#include "base/HexDigit.h"
#include "base/Trace.h"
#include "lighting/CLightControlUI.h"
#include "lighting/LightRecordLimits.h"
#include "models/CKestrelUSBDevice.h"
#include "models/keyboard/CKestrelKeyboardDevice.h"
#include "models/keyboard/KeyboardPageControls.h"
#include "models/mouse/CKestrelMouseDevice.h"
#include "profiles/CDeviceProfileUI.h"
#include "profiles/CKeyboardProfiledata.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <json/json.h>

namespace {

// The report rates of the pages' options, in their order: the keyboard
// offers the first four.
constexpr std::array<int, CKestrelMouseDevice::kReportRates> kReportRatesHz = {125, 250, 500, 1000, 2000};
constexpr size_t kKeyboardReportRates = KeyboardPageControls::kPollingRates;
constexpr int kStages = 5;
// A light mode's text id is this and its name for the shell.
constexpr std::string_view kModePrefix = "light_mode_";

const char* KindName(int kind)
{
    switch (kind) {
    case 2:
    case 6:
        return "mouse";
    case 1:
    case 9:
        return "keyboard";
    case 3:
        return "mousepad";
    case 7:
        return "headset";
    default:
        return "device";
    }
}

const char* RouteName(int kind)
{
    return kind == 6 || kind == 9 ? "receiver" : "cable";
}

// A device counts as connected once it answers: its channel open, its
// selector entry shown (a receiver whose mouse is off hides it) and, for a
// mouse, its information read, which gives the range of its DPI stages.
bool Connected(const CKestrelUSBDevice& device)
{
    if (!device.Driver().IsCommandOpen())
        return false;
    if (const ui::Control* entry = device.SelectorEntry(); !entry || !entry->IsOwnVisible())
        return false;
    const auto* mouse = dynamic_cast<const CKestrelMouseDevice*>(&device);
    return !mouse || mouse->DeviceInfo().DpiSteps() > 0;
}

void Refuse(DeviceCommand& command, DeviceCommand::Failure failure, std::string reason)
{
    command.failure = failure;
    command.reason = std::move(reason);
}

std::string ModeName(std::string_view textId)
{
    return std::string(textId.starts_with(kModePrefix) ? textId.substr(kModePrefix.size()) : textId);
}

// The name of `mode` in the page's list, or its number when the list has no
// such item.
std::string ModeNameOf(CLightControlUI& page, int mode)
{
    for (const auto& [number, textId] : page.OfferedModes())
        if (number == mode)
            return ModeName(textId);
    return std::to_string(mode);
}

std::string RatesText(size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += (i == 0 ? "" : i + 1 == count ? " or " : ", ") + std::to_string(kReportRatesHz[i]);
    return text;
}

// "RRGGBB" as three bytes; false for anything else.
bool ParseColour(const std::string& text, LightInfoRecord& record)
{
    if (text.size() != 6 || !std::all_of(text.begin(), text.end(), [](char c) { return HexDigitValue(c) >= 0; }))
        return false;
    auto byte = [&](size_t at) {
        return static_cast<uint8_t>(HexDigitValue(text[at]) * 16 + HexDigitValue(text[at + 1]));
    };
    record.red = byte(0);
    record.green = byte(2);
    record.blue = byte(4);
    return true;
}

} // namespace

bool CMainWnd::RunDeviceCommand(DeviceCommand& command)
{
    // A download in steps, a recording, an open window of the program or a
    // modal one (a message box or a file dialog disables this window while
    // it asks) is a page operation that has not ended; the request waits its
    // turn instead of interleaving its writes with it.
    const bool childOpen = std::any_of(childWindows_.begin(), childWindows_.end(),
                                       [](ui::WindowHandle window) { return static_cast<bool>(window); });
    if (!writes_.Empty() || recordingDevice_ || childOpen || !IsEnabled())
        return false;
    if (command.operation == DeviceCommand::Operation::ListDevices) {
        ListDevicesFor(command);
        return true;
    }
    CKestrelUSBDevice* device = DeviceNamed(command.device);
    if (!device) {
        Refuse(command, DeviceCommand::Failure::NoSuchDevice, "no device " + command.device);
        return true;
    }
    Trace("device interface: request %d for %s", static_cast<int>(command.operation), command.device.c_str());
    switch (command.operation) {
    case DeviceCommand::Operation::ListDevices:
        break;
    case DeviceCommand::Operation::ListProfiles:
        ListProfilesFor(*device, command);
        break;
    case DeviceCommand::Operation::SelectProfile:
        SelectProfileFor(*device, command);
        break;
    case DeviceCommand::Operation::GetSettings:
        SettingsFor(*device, command);
        break;
    case DeviceCommand::Operation::SetDpiStage:
        SetDpiStageFor(*device, command);
        break;
    case DeviceCommand::Operation::SetReportRate:
        SetReportRateFor(*device, command);
        break;
    case DeviceCommand::Operation::SetLighting:
        SetLightingFor(*device, command);
        break;
    }
    return true;
}

std::string CMainWnd::DeviceId(const CKestrelUSBDevice& device) const
{
    const std::string kind = KindName(device.Kind());
    int same = 0;
    for (const CKestrelUSBDevice* other : AllDevices()) {
        if (KindName(other->Kind()) == kind)
            ++same;
        if (other == &device)
            break;
    }
    return same <= 1 ? kind : kind + "-" + std::to_string(same);
}

CKestrelUSBDevice* CMainWnd::DeviceNamed(const std::string& id) const
{
    for (CKestrelUSBDevice* device : AllDevices())
        if (DeviceId(*device) == id)
            return device;
    return nullptr;
}

void CMainWnd::ListDevicesFor(DeviceCommand& command) const
{
    for (const CKestrelUSBDevice* device : AllDevices())
        command.devices.push_back({DeviceId(*device), KindName(device->Kind()), RouteName(device->Kind()),
                                   Connected(*device) ? "connected" : "absent"});
}

void CMainWnd::ListProfilesFor(CKestrelUSBDevice& device, DeviceCommand& command) const
{
    CDeviceProfileUI* list = device.ProfileList();
    if (!list) {
        Refuse(command, DeviceCommand::Failure::NotSupported, command.device + " has no profiles");
        return;
    }
    command.profiles = list->GetProfileNames();
    command.selected = list->GetSelectedIndex();
}

void CMainWnd::SelectProfileFor(CKestrelUSBDevice& device, DeviceCommand& command)
{
    CDeviceProfileUI* list = device.ProfileList();
    if (!list) {
        Refuse(command, DeviceCommand::Failure::NotSupported, command.device + " has no profiles");
        return;
    }
    const std::vector<std::string> names = list->GetProfileNames();
    const auto found = std::find(names.begin(), names.end(), command.name);
    if (found == names.end()) {
        Refuse(command, DeviceCommand::Failure::NoSuchProfile,
               command.device + " has no profile named \"" + command.name + "\"");
        return;
    }
    // What the combo's choice does once its delay has passed: the list keeps
    // the choice and the device loads, shows and writes the profile (a device
    // that is away gets it when it connects).
    list->SelectProfile(static_cast<int>(found - names.begin()), false);
    ApplySelectedProfile(device);
}

void CMainWnd::SettingsFor(CKestrelUSBDevice& device, DeviceCommand& command) const
{
    Json::Value settings(Json::objectValue);
    settings["device"] = DeviceId(device);
    settings["kind"] = KindName(device.Kind());
    settings["route"] = RouteName(device.Kind());
    settings["state"] = Connected(device) ? "connected" : "absent";
    if (CDeviceProfileUI* list = device.ProfileList()) {
        const std::vector<std::string> names = list->GetProfileNames();
        const int selected = list->GetSelectedIndex();
        if (selected >= 0 && static_cast<size_t>(selected) < names.size())
            settings["profile"] = names[static_cast<size_t>(selected)];
    }
    const LightInfoRecord light = device.LightState();
    Json::Value lighting(Json::objectValue);
    if (CLightControlUI* page = device.LightPage()) {
        lighting["mode"] = ModeNameOf(*page, light.mode);
        Json::Value modes(Json::arrayValue);
        for (const auto& offered : page->OfferedModes())
            modes.append(ModeName(offered.second));
        lighting["modes"] = modes;
    } else {
        lighting["mode"] = std::to_string(light.mode);
    }
    lighting["brightness"] = light.brightness;
    lighting["speed"] = light.speed;
    char colour[8];
    std::snprintf(colour, sizeof(colour), "%02X%02X%02X", light.red, light.green, light.blue);
    lighting["colour"] = colour;
    settings["lighting"] = lighting;
    if (const auto* mouse = dynamic_cast<const CKestrelMouseDevice*>(&device)) {
        Json::Value stages(Json::arrayValue);
        const std::vector<DpiStageRecord> records = mouse->GetDpiStages();
        for (int stage = 0; stage < kStages; ++stage) {
            Json::Value each(Json::objectValue);
            each["stage"] = stage + 1;
            each["dpi"] = stage < static_cast<int>(records.size())
                              ? mouse->DpiFromSteps(records[static_cast<size_t>(stage)].dpiX)
                              : 0;
            each["enabled"] = mouse->IsDpiStageEnabled(stage);
            each["current"] = mouse->IsDpiStageSelected(stage);
            stages.append(each);
        }
        settings["dpi_stages"] = stages;
        const int rate = static_cast<int>(mouse->GetSystemSettings()[2] >> 16);
        settings["report_rate"] = kReportRatesHz[static_cast<size_t>(std::clamp(rate, 0, 4))];
    }
    if (auto* keyboard = dynamic_cast<CKestrelKeyboardDevice*>(&device)) {
        const int rate = keyboard->KeyboardProfile().GetSystemSettings().pollingRate;
        settings["report_rate"] =
            kReportRatesHz[static_cast<size_t>(std::clamp(rate, 0, static_cast<int>(kKeyboardReportRates) - 1))];
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "  ";
    command.json = Json::writeString(writer, settings);
}

void CMainWnd::SetDpiStageFor(CKestrelUSBDevice& device, DeviceCommand& command)
{
    auto* mouse = dynamic_cast<CKestrelMouseDevice*>(&device);
    if (!mouse) {
        Refuse(command, DeviceCommand::Failure::NotSupported, command.device + " has no DPI stages");
        return;
    }
    if (!Connected(*mouse)) {
        Refuse(command, DeviceCommand::Failure::DeviceAbsent, command.device + " is not connected");
        return;
    }
    const int stage = command.first;
    const int dpi = command.second;
    if (stage < 1 || stage > kStages) {
        Refuse(command, DeviceCommand::Failure::OutOfRange,
               "stage " + std::to_string(stage) + " is not 1 to " + std::to_string(kStages));
        return;
    }
    // The page's field holds a typed value to the sensor's range; here a
    // value outside it is refused before anything is written.
    const int lowest = mouse->DpiFromSteps(0);
    const int steps = mouse->DeviceInfo().DpiSteps();
    const int highest = mouse->DpiFromSteps(steps > 0 ? steps : 0);
    if (dpi < lowest || dpi > highest) {
        Refuse(command, DeviceCommand::Failure::OutOfRange,
               "DPI " + std::to_string(dpi) + " is not " + std::to_string(lowest) + " to " + std::to_string(highest));
        return;
    }
    mouse->ChangeDpiValue(stage - 1, mouse->StepsFromText(std::to_string(dpi)));
    WriteMouseSettings(*mouse);
}

void CMainWnd::SetReportRateFor(CKestrelUSBDevice& device, DeviceCommand& command)
{
    auto* mouse = dynamic_cast<CKestrelMouseDevice*>(&device);
    auto* keyboard = dynamic_cast<CKestrelKeyboardDevice*>(&device);
    if (!mouse && !keyboard) {
        Refuse(command, DeviceCommand::Failure::NotSupported, command.device + " has no report rate");
        return;
    }
    if (!Connected(device)) {
        Refuse(command, DeviceCommand::Failure::DeviceAbsent, command.device + " is not connected");
        return;
    }
    const size_t offered = keyboard ? kKeyboardReportRates : kReportRatesHz.size();
    const auto end = kReportRatesHz.begin() + static_cast<std::ptrdiff_t>(offered);
    const auto rate = std::find(kReportRatesHz.begin(), end, command.first);
    if (rate == end) {
        Refuse(command, DeviceCommand::Failure::OutOfRange,
               "report rate " + std::to_string(command.first) + " Hz is not " + RatesText(offered));
        return;
    }
    const int option = static_cast<int>(rate - kReportRatesHz.begin());
    if (keyboard) {
        // As the settings section's option does: the page's settings go
        // into the profile, which is saved and written as the settings record.
        keyboard->SelectPollingRate(option);
        keyboard->ChangeSystemSettings();
    } else {
        mouse->ChangeReportRate(option);
    }
    WriteMouseSettings(device);
}

void CMainWnd::SetLightingFor(CKestrelUSBDevice& device, DeviceCommand& command)
{
    CLightControlUI* page = device.LightPage();
    if (!page) {
        Refuse(command, DeviceCommand::Failure::NotSupported, command.device + " has no lighting");
        return;
    }
    if (!Connected(device)) {
        Refuse(command, DeviceCommand::Failure::DeviceAbsent, command.device + " is not connected");
        return;
    }
    // Only the modes the page's list offers, and the sliders' ranges.
    LightInfoRecord record = device.LightState();
    int mode = -1;
    std::string names;
    for (const auto& [number, textId] : page->OfferedModes()) {
        if (mode < 0 && ModeName(textId) == command.name)
            mode = number;
        names += (names.empty() ? "" : ", ") + ModeName(textId);
    }
    if (mode < 0) {
        Refuse(command, DeviceCommand::Failure::OutOfRange,
               "light mode \"" + command.name + "\" is not one of " + names);
        return;
    }
    record.mode = static_cast<uint8_t>(mode);
    if (!command.colour.empty()) {
        if (!ParseColour(command.colour, record)) {
            Refuse(command, DeviceCommand::Failure::OutOfRange, "colour \"" + command.colour + "\" is not RRGGBB");
            return;
        }
        // A colour of its own ends the seven colours, as the colour edits do.
        record.multiColor = 0;
    }
    struct Step {
        const char* what;
        int value;
        int highest;
        uint8_t& field;
    };
    for (const Step& step : {Step{"brightness", command.first, LightRecordLimits::kMaxBrightness, record.brightness},
                             Step{"speed", command.second, LightRecordLimits::kMaxSpeed, record.speed}}) {
        if (step.value == -1)
            continue;
        if (step.value < 0 || step.value > step.highest) {
            Refuse(command, DeviceCommand::Failure::OutOfRange,
                   std::string(step.what) + " " + std::to_string(step.value) + " is not 0 to " +
                       std::to_string(step.highest));
            return;
        }
        step.field = static_cast<uint8_t>(step.value);
    }
    page->TakeLightRecord(device, record);
}
