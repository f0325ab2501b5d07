#include "lighting/CLightControlUI.h"

#include "lighting/ColourText.h"
#include "lighting/LightRecordLimits.h"
#include "lighting/LightTarget.h"
#include "ui/Notification.h"
#include "ui/Option.h"
#include "ui/PaintManager.h"

#include <charconv>

// What the page does after each edit: the device's light state is read
// first, the edited field changes, the page follows and the device stores,
// renders and writes the record. Most edits take the device out of
// synchronised lighting; the swatches, the secondary mode and the custom
// group leave it as it is.

namespace {

constexpr int kKeyboardKind = 1;
// A saved mode of 0, or one past the effects a game may return to, comes
// back as the first effect.
constexpr uint8_t kHighestSavedMode = 20;

constexpr std::string_view kPresetPrefix = "color_option_";

// The swatch number of a "color_option_" name, or -1.
int PresetNumber(std::string_view name)
{
    if (!name.starts_with(kPresetPrefix))
        return -1;
    const std::string_view digits = name.substr(kPresetPrefix.size());
    int n = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return -1;
    return n;
}

LightInfoRecord WithColour(LightInfoRecord record, uint32_t argb)
{
    record.red = static_cast<uint8_t>(argb >> 16);
    record.green = static_cast<uint8_t>(argb >> 8);
    record.blue = static_cast<uint8_t>(argb);
    record.multiColor = 0;
    return record;
}

uint32_t OpaqueColour(const LightInfoRecord& record)
{
    return 0xFF000000u | (uint32_t{record.red} << 16) | (uint32_t{record.green} << 8) | record.blue;
}

} // namespace

bool CLightControlUI::HandleNotification(LightTarget& device, const ui::Notification& notification)
{
    if (!notification.sender)
        return false;
    const std::string& name = notification.sender->GetName();
    const std::string& type = notification.type;
    FindControls();
    if (HandleMusicNotification(device, notification))
        return true;
    if (type == "itemselect") {
        if (name == "light_combo_modeSelect")
            OnModeChosen(device);
        else if (name == "light_combo_ZZCCmodeSelect")
            OnSubModeChosen(device);
        else if (name == "light_combo_custommodeSelect")
            OnCustomGroupChosen(device);
        else
            return false;
        return true;
    }
    if (type == "valuechanged" && (name == "deng_light_slider" || name == "deng_speed_slider")) {
        OnStepChanged(device, name == "deng_light_slider");
        return true;
    }
    if (type == "selectchanged") {
        if (name == "deng_7color_check") {
            OnSevenColour(device);
            return true;
        }
        if (name == "deng_FXL_check" || name == "deng_FXR_check") {
            // Only the option that became selected says which way: the
            // other one is cleared with it.
            const auto* option = dynamic_cast<const ui::Option*>(notification.sender);
            if (option && option->IsSelected())
                OnDirection(device, name == "deng_FXL_check" ? 1 : 0);
            return true;
        }
        return false;
    }
    if (type == "colorchanged" && name == "deng_Color_Pallet") {
        OnPaletteColour(device);
        return true;
    }
    if (type == "click") {
        const int n = PresetNumber(name);
        if (n < 0)
            return false;
        OnPresetColour(device, n);
        return true;
    }
    if (type == "killfocus" || type == "return") {
        for (int channel = 0; channel < 3; ++channel) {
            if (edits_[static_cast<size_t>(channel)] != notification.sender)
                continue;
            // Return finishes the entry as leaving the edit does: the focus
            // goes, and the edit's "killfocus" stores it once.
            if (type == "return") {
                if (ui::PaintManager* manager = notification.sender->GetManager())
                    manager->SetFocus(nullptr);
            } else {
                OnColourEdited(device, channel);
            }
            return true;
        }
    }
    return false;
}

void CLightControlUI::WriteSettings(LightTarget& device)
{
    device.WriteProfileRecord(0, 0, 1, screenWidth_, screenHeight_);
}

void CLightControlUI::StoreAndApplyLight(LightTarget& device, const LightInfoRecord& record)
{
    device.SetLightState(LightRecordLimits::Clamped(record));
    device.SaveProfile();
    device.ApplyLightSettings();
    WriteSettings(device);
}

void CLightControlUI::TakeLightRecord(LightTarget& device, const LightInfoRecord& record)
{
    device.SetSyncLighting(0);
    const LightInfoRecord held = LightRecordLimits::Clamped(record);
    ShowLightInfo(held);
    StoreAndApplyLight(device, held);
}

void CLightControlUI::OnModeChosen(LightTarget& device)
{
    const int mode = GetMode();
    if (mode < 0)
        return;
    device.SetSyncLighting(0);
    LightInfoRecord record = device.LightState();
    record.mode = static_cast<uint8_t>(mode);
    SetMode(mode);
    StoreAndApplyLight(device, record);
}

void CLightControlUI::OnStepChanged(LightTarget& device, bool brightness)
{
    device.SetSyncLighting(0);
    LightInfoRecord record = device.LightState();
    if (brightness) {
        record.brightness = static_cast<uint8_t>(GetBrightness());
        SetBrightness(record.brightness);
    } else {
        record.speed = static_cast<uint8_t>(GetSpeed());
        SetSpeed(record.speed);
    }
    StoreAndApplyLight(device, record);
}

void CLightControlUI::OnSubModeChosen(LightTarget& device)
{
    const int subMode = GetSubMode();
    if (deviceKind_ != kKeyboardKind || subMode < 0)
        return;
    LightInfoRecord record = device.LightState();
    record.subMode = static_cast<uint8_t>(subMode);
    SetSubMode(subMode);
    StoreAndApplyLight(device, record);
}

void CLightControlUI::OnCustomGroupChosen(LightTarget& device)
{
    const int group = GetCustomGroup();
    if (deviceKind_ != kKeyboardKind || group < 0)
        return;
    LightInfoRecord record = device.LightState();
    record.customGroup = static_cast<uint8_t>(group);
    device.ShowCustomLightGroup(group);
    // The group's colours are the keyboard's own: the host renders nothing new.
    device.SetLightState(LightRecordLimits::Clamped(record));
    device.SaveProfile();
    WriteSettings(device);
}

void CLightControlUI::OnSevenColour(LightTarget& device)
{
    device.SetSyncLighting(0);
    LightInfoRecord record = device.LightState();
    record.multiColor = GetSevenColor() ? 1 : 0;
    SetSevenColor(record.multiColor != 0);
    StoreAndApplyLight(device, record);
}

void CLightControlUI::OnDirection(LightTarget& device, int direction)
{
    device.SetSyncLighting(0);
    LightInfoRecord record = device.LightState();
    record.direction = static_cast<uint8_t>(direction);
    SetDirection(direction);
    StoreAndApplyLight(device, record);
}

void CLightControlUI::StoreColour(LightTarget& device, LightInfoRecord record, bool showInEdits, bool moveWheel)
{
    record = LightRecordLimits::Clamped(record);
    device.SetLightState(record);
    device.SaveProfile();
    device.ApplyLightSettings();
    if (showInEdits)
        ShowColourInEdits(record);
    SetSevenColor(false);
    if (moveWheel)
        SetPaletteColor(OpaqueColour(record));
    else
        SetColorDisplay(OpaqueColour(record));
    WriteSettings(device);
}

void CLightControlUI::OnPaletteColour(LightTarget& device)
{
    device.SetSyncLighting(0);
    StoreColour(device, WithColour(device.LightState(), GetPaletteColor()), true, false);
}

void CLightControlUI::OnPresetColour(LightTarget& device, int n)
{
    StoreColour(device, WithColour(device.LightState(), GetPresetColor(n)), true, true);
}

void CLightControlUI::OnColourEdited(LightTarget& device, int channel)
{
    device.SetSyncLighting(0);
    const uint8_t value = ColourText::Parse(GetColorText(channel));
    // The edit shows what was taken: "255" for anything above, "0" for an
    // empty or negative entry.
    SetColorText(channel, ColourText::Format(value));
    LightInfoRecord record = device.LightState();
    (channel == 0 ? record.red : channel == 1 ? record.green : record.blue) = value;
    record.multiColor = 0;
    StoreColour(device, record, false, true);
}

// Game event lighting.

CLightControlUI::GameLighting CLightControlUI::ShowGameLighting(LightTarget& device, int64_t effect, int64_t mode,
                                                               uint8_t ownMode)
{
    // A mode the device does not have would light it with nothing.
    if (effect < 0 || effect > 2 || mode < 0 || mode > 255 || !device.HasLightMode(static_cast<int>(mode)))
        return GameLighting::Ignored;
    device.SetSyncLighting(0);
    SetMode(static_cast<int>(mode));
    LightInfoRecord record = device.LightState();
    if (effect == 0)
        record.savedMode = ownMode >= 1 && ownMode <= kHighestSavedMode ? ownMode : 1;
    record.mode = static_cast<uint8_t>(mode);
    StoreAndApplyLight(device, record);
    return effect == 0 ? GameLighting::ShownAndSaved : GameLighting::Shown;
}

void CLightControlUI::RestoreGameLighting(LightTarget& device, bool modeSaved, uint8_t modeBefore)
{
    LightInfoRecord record = device.LightState();
    // Without a mode saved since the last restore the saved byte is stale
    // (or was never set): the user's own mode comes back instead.
    record.mode = modeSaved ? record.savedMode : modeBefore;
    SetMode(record.mode);
    device.SetSyncLighting(0);
    StoreAndApplyLight(device, record);
}
