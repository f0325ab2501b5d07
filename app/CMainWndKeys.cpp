// The key-set panel and the macro page of the current device: their
// notifications, the input hook that captures a key, and the macro list's
// questions, file dialogs and follow-ups.
#include "app/CMainWnd.h"

#include "app/dialogs/CMsgWnd.h"
#include "app/dialogs/FileDialogs.h"
#include "base/Trace.h"
#include "keys/CKeySetControlUI.h"
#include "keys/CMacroControlUI.h"
#include "keys/InputHookMessages.h"
#include "keys/MacroFile.h"
#include "keys/MacroReferences.h"
#include "models/CKestrelUSBDevice.h"
#include "models/IndexedName.h"
#include "profiles/CBasicProfiledata.h"
#include "profiles/CDeviceProfileUI.h"
#include "ui/ResourceManager.h"
#include "ui/WindowRegistry.h"

#include <algorithm>
#include <array>

namespace {

// The key field of the key-set panel. While it has the focus, the input hook runs in key-capture
// mode, and captured keys reach OnCapturedKey.
constexpr std::string_view kKeyText = "keyset_keyboard_text_edit";
// The device page that holds the key assignment. In the operation tabs, "key_Op_tab" sits at index
// 1 and so also shows page 2.
constexpr int kKeyPage = 2;

// The number fields of the key-set panel: leaving one applies the choice.
constexpr std::array<std::string_view, 9> kNumberEdits = {
    "keyset_mouseswing_num_edit",    "keyset_mouseswing_delay_edit", "keyset_mouseswing_speed_edit",
    "keyset_mousewheel_num_edit",    "keyset_mousewheel_delay_edit", "keyset_mousewheel_speed_edit",
    "keyset_mousefire_interval_edit", "keyset_mousefire_num_edit",    "keyset_macro_cycle_edit"};

// The combos whose choice is applied as it is.
constexpr std::array<std::string_view, 9> kChoiceCombos = {
    "keyset_mousekey_combo", "keyset_mouseswing_combo", "keyset_mousewheel_combo",
    "keyset_mousedpi_combo", "keyset_media_combo",      "keyset_system_combo",
    "keyset_macro_combo",    "keyset_gunkey_combo",     "keyset_combokey_combo"};

// Compares the name exactly, so case matters, against each entry in turn. A name not in the array
// gives false.
template <size_t N>
bool OneOf(const std::array<std::string_view, N>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// Routes the notifications of the key-set panel and the macro list, first by type and then by
// control name. It returns true when it took the notification and false when neither the type nor
// the name belongs here. Each branch that uses *device first checks panel or MacroPage, and both
// of these are null when there is no device.
bool CMainWnd::OnKeysNotify(ui::Notification& notification, const std::string& name)
{
    CKestrelUSBDevice* device = CurrentDevice();
    const std::string& type = notification.type;
    // Focus on the key field is handled before the panel lookup, so the hook switches even when no
    // device is shown. wParam 1 turns the hook on and 0 turns it off.
    if (type == "setfocus" && name == kKeyText) {
        ui::SendMessage(GetHandle(), ui::Msg::InputHookSwitch, 1, 0);
        return true;
    }
    if (type == "killfocus" && name == kKeyText) {
        ui::SendMessage(GetHandle(), ui::Msg::InputHookSwitch, 0, 0);
        return true;
    }
    CKeySetControlUI* panel = device ? device->KeySetPanel() : nullptr;
    if (type == "itemselect") {
        // The panel first rebuilds whatever depends on the function or macro mode, and only then
        // is the result applied.
        if (name == "keyset_function_combo" && panel) {
            panel->OnFunctionChosen();
            ApplyKeyChange(*device);
            return true;
        }
        if (name == "keyset_macro_over_combo" && panel) {
            panel->OnMacroModeChosen();
            ApplyKeyChange(*device);
            return true;
        }
        if (OneOf(kChoiceCombos, name) && panel) {
            ApplyKeyChange(*device);
            return true;
        }
        if (name == "macro_name_list" && device && device->MacroPage()) {
            device->MacroPage()->LoadSelectedMacro();
            return true;
        }
        return false;
    }
    if (type == "killfocus") {
        // Number fields apply their value when they are left, not on each keystroke.
        if (OneOf(kNumberEdits, name) && panel) {
            ApplyKeyChange(*device);
            return true;
        }
        if (name == "macro_delay" && device && device->MacroPage()) {
            SaveAndDownloadMacros(*device);
            return true;
        }
        return false;
    }
    if (type == "selectchanged") {
        const std::optional<IndexedName> option = IndexedName::Split(name);
        // Only names that Split parses into this prefix and a number are modifier checks. The
        // number is passed on as the modifier.
        if (!option || option->prefix != "key_ComBox_check_" || !panel)
            return false;
        panel->SelectModifier(option->number);
        ApplyKeyChange(*device);
        return true;
    }
    if (type == "click")
        return OnKeysClick(device, name);
    return false;
}

bool CMainWnd::OnKeysClick(CKestrelUSBDevice* device, const std::string& name)
{
    const std::optional<IndexedName> indexed = IndexedName::Split(name);
    // A key on the device image is consumed even with no device, so the name reaches no other
    // handler.
    if (indexed && indexed->prefix == "key_") {
        if (device)
            SelectDeviceKey(*device, indexed->number);
        return true;
    }
    CKeySetControlUI* panel = device ? device->KeySetPanel() : nullptr;
    if (name == "key_butt_keysave") {
        if (panel)
            ApplyKeyChange(*device);
        return true;
    }
    if (name == "key_butt_keydefalut") {
        // Default and cancel change only what the panel shows. The device's stored assignment
        // changes only when save applies the change through ApplyKeyChange.
        if (panel) {
            panel->ShowDefault();
            panel->EnableButtons(true);
        }
        return true;
    }
    if (name == "key_butt_keycancel") {
        if (panel) {
            panel->ShowCurrent();
            panel->EnableButtons(false);
        }
        return true;
    }
    if (name == "key_butt_prosave") {
        if (device)
            SaveMacrosToDevice(*device);
        return true;
    }
    return OnMacroClick(device, name);
}

bool CMainWnd::OnMacroClick(CKestrelUSBDevice* device, const std::string& name)
{
    // Names outside these seven go back to the caller. These seven are consumed even when there is
    // no macro page.
    static constexpr std::array<std::string_view, 7> kButtons = {
        "macro_btn_name_add", "macro_btn_name_sub", "macro_btn_name_edit", "macro_btn_import",
        "macro_btn_export",   "macro_btn_save",     "macro_btn_cancel"};
    if (!OneOf(kButtons, name))
        return false;
    CMacroControlUI* page = device ? device->MacroPage() : nullptr;
    if (!page)
        return true;
    if (name == "macro_btn_name_add") {
        // An empty result from AddMacro means nothing was added, so the key panel and tooltips are
        // left alone.
        if (!page->AddMacro().empty())
            MacroListChanged(*device);
    } else if (name == "macro_btn_name_sub") {
        DeleteSelectedMacro(*device);
    } else if (name == "macro_btn_name_edit") {
        int index = -1;
        // index is read only in the Done case, and at() then fetches the renamed entry. The key
        // panel's macro combo entry at the same index takes the new name, and then the tooltips
        // and the key table are written again.
        switch (page->RenameSelectedMacro(page->GetEditedName(), index)) {
        case CMacroControlUI::RenameResult::NameInUse:
            InformMessage("message_text_5");
            break;
        case CMacroControlUI::RenameResult::Done:
            if (CKeySetControlUI* panel = device->KeySetPanel())
                panel->RenameMacroName(index, page->GetMacroNames().at(static_cast<size_t>(index)));
            device->RefreshKeyTooltips();
            device->WriteKeyLights(0);
            break;
        default:
            break;
        }
    } else if (name == "macro_btn_import") {
        const ui::FileDialogResult chosen = PickOpenFile(GetHandle(), {FileDialogs::MacroFilter()});
        // A cancelled dialog, an empty path or an empty import result leaves the list unchanged.
        if (chosen.accepted && !chosen.path.empty() && !page->ImportMacro(chosen.path).empty())
            MacroListChanged(*device);
    } else if (name == "macro_btn_export") {
        // Export needs a selected macro. A failed write is only traced; no message is shown.
        if (page->GetSelectedMacro() < 0)
            return true;
        const ui::FileDialogResult chosen = PickSaveFile(GetHandle(), {FileDialogs::MacroFilter()});
        if (chosen.accepted && !chosen.path.empty() && !page->ExportSelectedMacro(chosen.path))
            Trace("main window: the macro could not be written to %s", chosen.path.c_str());
    } else if (name == "macro_btn_save") {
        // What the page shows is what the device plays.
        SaveAndDownloadMacros(*device);
    } else {
        // The remaining button is macro_btn_cancel: the page loads the selected macro again.
        page->LoadSelectedMacro();
    }
    return true;
}

// Checks the index against the number of assignments; with 10 assignments, 9 is taken and 10 or -1
// gets the message. The page is switched only when it differs from the key page, and the list's
// tab is switched with it.
void CMainWnd::SelectDeviceKey(CKestrelUSBDevice& device, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= device.KeyAssignments().size()) {
        InformMessage("message_text_6");
        return;
    }
    // A key chosen on another section of the page opens its assignment.
    if (device.GetPage() != kKeyPage) {
        device.ShowPage(kKeyPage);
        if (CDeviceProfileUI* list = device.ProfileList())
            list->SelectTab(kKeyPage);
    }
    device.SelectKey(index);
}

// Does nothing unless the panel is editing. Otherwise it stores the assignment the panel builds
// and enables the save and cancel buttons.
void CMainWnd::ApplyKeyChange(CKestrelUSBDevice& device)
{
    CKeySetControlUI* panel = device.KeySetPanel();
    if (!panel || !panel->IsEditing())
        return;
    device.StoreKeyAssignment(panel->BuildAssignment());
    panel->EnableButtons(true);
}

// Runs after the macro list grows or shrinks, in this order: tooltips, then the combo's names,
// then the selected key again.
void CMainWnd::MacroListChanged(CKestrelUSBDevice& device)
{
    device.RefreshKeyTooltips();
    if (CKeySetControlUI* panel = device.KeySetPanel()) {
        panel->SetMacroNames(device.MacroNames());
        // The macro the key plays shows again in the fresh macro combo.
        device.SelectKey(device.SelectedKey());
    }
}

void CMainWnd::DeleteSelectedMacro(CKestrelUSBDevice& device)
{
    // Two questions are asked. The second is asked only when an assignment of this device refers
    // to the selected macro.
    CMacroControlUI& page = *device.MacroPage();
    const int selected = page.GetSelectedMacro();
    if (selected < 0 || !ConfirmMessage("message_text_4"))
        return;
    if (RefersToMacro(device.KeyAssignments(), selected) && !ConfirmMessage("message_text_2"))
        return;
    // Every question is answered: only now does anything change. The list
    // file first; nothing else changes when it cannot be written.
    const int index = page.DeleteSelectedMacro();
    if (index < 0)
        return;
    // The index comes from the page's delete. Other profiles are cleaned first, then this device's
    // keys, which are stored only when ForgetMacro changed one.
    ForgetMacroInOtherProfiles(device, index);
    std::vector<KeyAssignmentEntry> keys = device.KeyAssignments();
    const bool changed = ForgetMacro(keys, index);
    if (changed)
        device.StoreKeyAssignments(keys);
    MacroListChanged(device);
    // Macros are written after the panel has been refreshed, and only when a key changed.
    if (changed)
        DownloadMacros(device);
}

// Walks a fresh snapshot of the profile list. It skips empty paths and the device's own path,
// which the caller handles. The device's profile object loads each other profile in turn, and a
// profile is written back only when ForgetMacro changed one of its keys.
void CMainWnd::ForgetMacroInOtherProfiles(CKestrelUSBDevice& device, int index)
{
    CDeviceProfileUI* list = device.ProfileList();
    if (!list)
        return;
    CBasicProfiledata& profile = device.Profile();
    const int count = list->ReloadSnapshot();
    for (int i = 0; i < count; ++i) {
        const std::string path = list->GetProfilePathAt(i);
        if (path.empty() || path == device.ProfilePath())
            continue;
        profile.LoadOtherProfile(path);
        std::vector<KeyAssignmentEntry> keys = profile.GetOtherKeyList();
        if (!ForgetMacro(keys, index))
            continue;
        profile.SetOtherKeyList(keys);
        profile.SaveOtherProfile(path);
    }
}

void CMainWnd::SaveMacro(CKestrelUSBDevice& device)
{
    // SaveSelectedMacro's result is compared with MacroFile::kMaxEvents; a value at or above it
    // gets the message.
    if (device.MacroPage()->SaveSelectedMacro() >= MacroFile::kMaxEvents)
        InformMessage("message_text_17");
}

void CMainWnd::DownloadMacros(CKestrelUSBDevice& device)
{
    WriteUsedMacros(device, [this](int result) { ReportWriteResult(result); });
}

void CMainWnd::SaveMacrosToDevice(CKestrelUSBDevice& device)
{
    // For a mouse the callback can run later, after the queued writes, so device is captured by
    // reference and must still exist then. Codes 0 and -1 count as saved; any other code rolls the
    // editing key back.
    WriteUsedMacros(device, [this, &device](int result) {
        ReportWriteResult(result);
        CKeySetControlUI* panel = device.KeySetPanel();
        if (result == 0 || result == -1) {
            device.WriteKeyLights(0);
            device.SaveProfile();
            if (panel) {
                panel->ShowCurrent();
                panel->EnableButtons(false);
            }
            return;
        }
        // The macros do not fit: the key goes back to what it did before.
        if (panel && panel->IsEditing()) {
            panel->ShowDefault();
            device.StoreKeyAssignment(panel->BuildAssignment());
            panel->EnableButtons(false);
        }
    });
}

void CMainWnd::OnInputHookSwitch(ui::WParam on)
{
    // Any recording is ended first. Then the hook starts in key-capture mode or stops.
    EndRecording();
    if (on)
        hook_.Start(InputHookMessages::kKeyCaptureMode, GetHandle(), true, true);
    else
        hook_.Stop();
}

void CMainWnd::OnCapturedKey(ui::WParam keyMessage, ui::LParam record)
{
    CKestrelUSBDevice* device = CurrentDevice();
    CKeySetControlUI* panel = device ? device->KeySetPanel() : nullptr;
    // lParam carries a pointer to the captured key's record. A null pointer or no panel is
    // skipped, and the change is applied only when the panel takes the key.
    const auto* key = reinterpret_cast<const HookKeyRecord*>(record);
    if (panel && key && panel->TakeCapturedKey(static_cast<uint32_t>(keyMessage), *key))
        ApplyKeyChange(*device);
}

void CMainWnd::StopKeyCapture()
{
    // Hooks running in any other mode are left as they are.
    if (hook_.Mode() != InputHookMessages::kKeyCaptureMode)
        return;
    hook_.Stop();
    // The key field loses the focus with the capture, so a click brings both back.
    ui::Control* focus = manager_.GetFocus();
    if (focus && focus->GetName() == kKeyText)
        manager_.SetFocus(nullptr);
}
