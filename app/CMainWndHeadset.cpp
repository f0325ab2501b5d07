// The headset's pages: the voice page (equaliser presets, bands and curves,
// microphone and side-tone), the voice changer and the surround switch, each
// control to its operation on the headset shown.
#include "app/CMainWnd.h"

#include "models/IndexedName.h"
#include "models/headset/CKestrelHS6533Device.h"
#include "ui/Notification.h"

#include <optional>

bool CMainWnd::OnHeadsetNotification(const ui::Notification& notification, const std::string& name)
{
    // Returns false when the current device is not this headset or no control matches, so the
    // caller can pass the notification on.
    auto* headset = dynamic_cast<CKestrelHS6533Device*>(CurrentDevice());
    if (!headset)
        return false;
    const std::optional<IndexedName> indexed = IndexedName::Split(name);
    // A name that does not split gives an empty prefix and n 0, so only the exact-name branches
    // can match it.
    const std::string prefix = indexed ? indexed->prefix : std::string();
    const int n = indexed ? indexed->number : 0;
    const std::string& type = notification.type;
    if (type == "selectchanged") {
        if (name == "magic_enable_option")
            headset->SetVoiceChanger();
        else if (prefix == "magic_option_")
            headset->SelectVoicePreset(n);
        else if (prefix == "6533_eq_option_")
            headset->ApplyEqPreset(n);
        else if (name == "6533_MicIn_option")
            headset->ToggleMicMute();
        else if (name == "6533_MicMoniter_option")
            headset->ToggleMonitorMute();
        else if (name == "XearSurrHP_Enable")
            headset->SetSurround();
        else
            return false;
        return true;
    }
    if (type == "valuechanged") {
        if (prefix == "6533_eq_hz_slider_")
            headset->SetEqBand(n);
        else if (name == "6533_MicIn_slider")
            headset->SetMicVolume();
        else if (name == "6533_MicMoniter_slider")
            headset->SetMonitorVolume();
        else
            return false;
        return true;
    }
    // Only this combo's item selection applies the chosen custom curve.
    if (type == "itemselect" && name == "custom_eq_name_combo") {
        headset->ApplyCustomEq();
        return true;
    }
    if (type == "click") {
        if (name == "hs_EQ_btn_save") {
            // A return of 0 from SaveCustomEq shows message_text_5; any other result shows
            // nothing. The click counts as handled either way.
            if (headset->SaveCustomEq() == 0)
                InformMessage("message_text_5");
        } else if (name == "hs_EQ_btn_delete") {
            headset->DeleteCustomEq();
        } else {
            return false;
        }
        return true;
    }
    return false;
}
