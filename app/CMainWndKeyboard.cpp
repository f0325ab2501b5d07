// The keyboard page's controls: its settings (report rate, repeat, lock and
// rollover flags) stored, saved and written as its settings record; the
// custom colour mode's clicks and drags over the picture; the repeat reset.
#include "app/CMainWnd.h"

#include "app/widgets/CDeviceKeyButtonUI.h"
#include "base/Trace.h"
#include "desktop/KeyRepeat.h"
#include "models/IndexedName.h"
#include "models/keyboard/CKestrelKeyboardDevice.h"
#include "ui/Container.h"
#include "ui/Notification.h"

#include <optional>
#include <vector>

namespace {

constexpr int kLightingPage = 1;

// The colour the lighting page shows is the one a click paints.
void TakeLightingColour(CKestrelKeyboardDevice& keyboard)
{
    const LightInfoRecord state = keyboard.LightState();
    keyboard.SetPickedColour(state.red, state.green, state.blue);
}

// The key numbers of the picture's selected keys and glows, in child order.
std::vector<int> SelectedKeys(ui::Control& control)
{
    std::vector<int> keys;
    auto* panel = dynamic_cast<ui::Container*>(&control);
    for (int i = 0; panel && i < panel->GetCount(); ++i) {
        auto* button = dynamic_cast<CDeviceKeyButtonUI*>(panel->GetItemAt(i));
        if (!button || !button->IsSelected())
            continue;
        if (const std::optional<IndexedName> indexed = IndexedName::Split(button->GetName()))
            keys.push_back(indexed->number);
    }
    return keys;
}

} // namespace

bool CMainWnd::OnKeyboardNotification(const ui::Notification& notification, const std::string& name)
{
    auto* keyboard = dynamic_cast<CKestrelKeyboardDevice*>(CurrentDevice());
    if (!keyboard)
        return false;
    const std::optional<IndexedName> indexed = IndexedName::Split(name);
    const std::string prefix = indexed ? indexed->prefix : std::string();
    const int n = indexed ? indexed->number : 0;
    const std::string& type = notification.type;
    const bool customMode = keyboard->LightState().mode == CKestrelKeyboardDevice::kModeCustom;
    if (type == "click") {
        if (prefix == "key_") {
            // In the custom colour mode on the lighting page a key takes the
            // colour; elsewhere the click selects the key for assignment.
            if (!customMode || keyboard->PageIndex() != kLightingPage)
                return false;
            TakeLightingColour(*keyboard);
            keyboard->SetCustomKeyColour(n);
            return true;
        }
        if (name == "custom_off_color_btn" || name == "custom_bright_color_btn") {
            keyboard->SetCustomOffColour(name == "custom_off_color_btn");
            return true;
        }
        if (name != "reset_repeat_btn")
            return false;
        keyboard->ResetRepeat();
        ApplyKeyRepeat(*keyboard);
    } else if (type == "click_select_end") {
        if (name != "keyboard_device_key_light" || !notification.sender)
            return false;
        if (customMode) {
            TakeLightingColour(*keyboard);
            keyboard->SetCustomKeyColours(SelectedKeys(*notification.sender));
        }
        return true;
    } else if (type == "selectchanged") {
        if (prefix == "repeat_delay_check_") {
            keyboard->SelectRepeatDelay(keyboard->GetRepeatDelay());
            ApplyKeyRepeat(*keyboard);
        } else if (prefix != "polling_rate_option_" && name != "winlockflag_option" && name != "wflag_option" &&
                 name != "6flag_option")
            return false;
        keyboard->ChangeSystemSettings();
    } else if (type == "setfocus" || type == "killfocus") {
        if (name != "repeat_input_richedit")
            return false;
        keyboard->RepeatInputFocusChanged(type == "setfocus");
        return true;
    } else if (type == "valuechanged") {
        if (name != "repeat_rate_slider")
            return false;
        keyboard->ChangeSystemSettings();
        ApplyKeyRepeat(*keyboard);
    } else {
        return false;
    }
    // A settings change is saved and written as the settings record.
    keyboard->SaveProfile();
    keyboard->WriteProfileRecord(0, 0, 1, screenWidth_, screenHeight_);
    return true;
}

void CMainWnd::ApplyKeyRepeat(CKestrelUSBDevice& device)
{
    auto* keyboard = dynamic_cast<CKestrelKeyboardDevice*>(&device);
    if (!keyboard)
        return;
    if (!keyRepeatLooked_) {
        keyRepeatLooked_ = true;
        keyRepeat_ = DesktopKeyRepeat::ForThisDesktop();
    }
    const KeyRepeat repeat = KeyRepeat::FromPage(keyboard->GetRepeatDelay(), keyboard->GetRepeatRate());
    if (!keyRepeat_) {
        Trace("main window: no desktop key repeat to set; the profile keeps it");
        return;
    }
    const bool applied = keyRepeat_->Apply(repeat);
    Trace("main window: key repeat %d ms, every %d ms, %s %s", repeat.delayMs, repeat.intervalMs,
          applied ? "set in" : "not taken by", keyRepeat_->Name().c_str());
}
