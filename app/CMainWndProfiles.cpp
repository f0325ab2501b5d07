/*
 * Handles the profile list's buttons, the default button, the operation tabs and the message boxes
 * that the other main-window handlers share. OnProfileClick matches a button name, ignoring case,
 * to a command, asks a question where needed, and acts on the current device's profile list.
 * Deleting or switching a profile ends in ApplySelectedProfile. It loads, checks, shows and writes
 * the profile record, then hands the macros and key table to WriteProfileDownloads.
 * ConfirmMessage, InformMessage and ReportWriteResult are the shared dialogs that take text ids.
 */
#include "app/CMainWnd.h"

#include "app/dialogs/CMsgWnd.h"
#include "app/dialogs/FileDialogs.h"
#include "base/JsonFile.h"
#include "base/Trace.h"
#include "models/CKestrelUSBDevice.h"
#include "models/keyboard/CKestrelKeyboardDevice.h"
#include "profiles/CDeviceProfileUI.h"
#include "ui/Option.h"
#include "ui/ResourceManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

// The profile list's buttons, its combo, the operation tabs of the current
// device's page set and the page's button that takes the profile again.

namespace {

// Operation tabs 1 to 8: the device page each shows.
constexpr std::array<std::string_view, 8> kOperationTabs = {
    "deng_Op_tab",   "key_Op_tab",        "macro_Op_tab", "system_Op_tab",
    "cursor_Op_tab", "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"};

// Equal lengths are required first, then each byte is compared after tolower. So "Device_Add_BTN"
// matches "device_add_btn", while "device_add" does not.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

bool CMainWnd::ConfirmMessage(const char* textId)
{
    // Only an answer of 1 counts as confirmed; any other return, including a closed dialog, counts
    // as refused.
    return ShowMessage(GetHandle(), {}, textId, currentDpi_, 1, CMsgWnd::kConfirmAndCancel) == 1;
}

void CMainWnd::InformMessage(const char* textId)
{
    ShowMessage(GetHandle(), {}, textId, currentDpi_, 1, CMsgWnd::kConfirmOnly);
}

void CMainWnd::ReportWriteResult(int code)
{
    // Code 0 shows nothing and -1 has its own text. Any other code, for example 3, shows the
    // translated message_text_16 joined with 3 by MessageWithCode.
    if (code == 0)
        return;
    if (code == -1) {
        InformMessage("message_text_7");
        return;
    }
    // The translated text comes back through the hidden "str_test" label,
    // so it is the one the interface shows in the current language.
    std::string text = ui::ResourceManager::Instance().Translate("message_text_16");
    if (ui::Control* probe = manager_.FindControl("str_test")) {
        probe->SetText("message_text_16");
        text = probe->GetText();
    }
    ShowMessage(GetHandle(), {}, MessageWithCode(text, code), currentDpi_, 0, CMsgWnd::kConfirmOnly);
}

bool CMainWnd::OnProfileClick(const std::string& name)
{
    enum class Command { Add, Delete, Copy, Import, Export, Reset, Rename, Menu };
    static constexpr std::array<std::pair<std::string_view, Command>, 7> kButtons{{
        {"device_add_btn", Command::Add},
        {"device_sub_btn", Command::Delete},
        {"device_copy_btn", Command::Copy},
        {"device_import_btn", Command::Import},
        {"device_export_btn", Command::Export},
        {"device_reset_btn", Command::Reset},
        {"device_profile_edit_save_btn", Command::Rename},
    }};
    // The default button is matched before the device and list lookups, so it is taken even when
    // the device has no profile list.
    if (SameName(name, "default_btn")) {
        // The device takes its current profile's settings again; nothing
        // changes when the question is refused or no device is shown.
        CKestrelUSBDevice* device = CurrentDevice();
        if (device && ConfirmMessage("message_text_22")) {
            device->ReloadProfile();
            device->WriteKeyLights(0);
            device->WriteProfileRecord(0, 0, 1, screenWidth_, screenHeight_);
        }
        return true;
    }
    std::optional<Command> command;
    if (name == "profile_fun_spread_btn")
        command = Command::Menu;
    // The loop does not break. The seven names differ, so at most one of them matches; only the
    // menu button is compared exactly.
    for (const auto& [button, each] : kButtons)
        if (SameName(name, button))
            command = each;
    if (!command)
        return false;
    CKestrelUSBDevice* device = CurrentDevice();
    CDeviceProfileUI* list = device ? device->ProfileList() : nullptr;
    // A profile command with no list is still consumed.
    if (!list)
        return true;
    const bool selected = list->GetSelectedIndex() >= 0;
    switch (*command) {
    case Command::Add:
        // The question's text depends on whether the list has fewer than kMaxProfiles entries. A
        // confirmed answer calls AddProfile either way.
        if (ConfirmMessage(list->GetProfileCount() < CDeviceProfileUI::kMaxProfiles ? "message_text_4_1"
                                                                                     : "message_text_4_3"))
            list->AddProfile();
        break;
    case Command::Delete:
        // The device loads a profile again only when the list reports that the delete happened.
        if (ConfirmMessage("message_text_4_2") && list->DeleteProfile())
            ApplySelectedProfile(*device);
        break;
    case Command::Copy:
        list->CopyProfile();
        break;
    case Command::Import:
        // Import, export and reset need a selected profile; copy, rename and the menu do not.
        if (selected)
            ImportProfileFile(*list);
        break;
    case Command::Export:
        if (selected)
            ExportProfileFile(*list);
        break;
    case Command::Reset:
        if (selected && ConfirmMessage("message_text_22") && list->ResetProfile())
            ReloadResetProfile(*device);
        break;
    case Command::Rename:
        RenameSelectedProfile(*list);
        break;
    case Command::Menu:
        list->ShowProfileMenu(!list->IsProfileMenuVisible());
        break;
    }
    return true;
}

void CMainWnd::ImportProfileFile(CDeviceProfileUI& list)
{
    const ui::FileDialogResult chosen = PickOpenFile(GetHandle(), {FileDialogs::ProfileFilter()});
    if (!chosen.accepted || chosen.path.empty())
        return;
    // Only a profile file is taken; anything else is silently left alone.
    const Json::Value file = ReadJsonFile(chosen.path);
    // A file counts as a profile only when it is a JSON object with both members. Anything else is
    // traced and not imported.
    if (!file.isObject() || !file.isMember("profilename") || !file.isMember("profileUUID")) {
        Trace("main window: %s is no profile file", chosen.path.c_str());
        return;
    }
    list.ImportProfile(chosen.path);
}

void CMainWnd::ExportProfileFile(CDeviceProfileUI& list)
{
    const ui::FileDialogResult chosen = PickSaveFile(GetHandle(), {FileDialogs::ProfileFilter()});
    if (chosen.accepted && !chosen.path.empty() && !list.ExportProfile(chosen.path))
        Trace("main window: the profile could not be written to %s", chosen.path.c_str());
}

void CMainWnd::RenameSelectedProfile(CDeviceProfileUI& list)
{
    const std::string name = list.GetEditedName();
    // An empty edited name returns before RenameProfile is called.
    if (name.empty())
        return;
    switch (list.RenameProfile(name)) {
    case CDeviceProfileUI::RenameResult::NameInUse:
        InformMessage("message_text_5");
        break;
    case CDeviceProfileUI::RenameResult::Blank:
        InformMessage("message_text_25");
        break;
    default:
        break;
    }
}

void CMainWnd::OnOperationTab(ui::Control* sender, const std::string& name)
{
    const auto* option = dynamic_cast<const ui::Option*>(sender);
    CKestrelUSBDevice* device = CurrentDevice();
    // Only a selected option acts, so a tab's deselection does nothing. Tab i shows page i + 1;
    // for example, "macro_Op_tab" at index 2 shows page 3.
    if (!option || !option->IsSelected() || !device)
        return;
    for (size_t i = 0; i < kOperationTabs.size(); ++i)
        if (name == kOperationTabs[i]) {
            const int page = static_cast<int>(i) + 1;
            device->ShowPage(page);
            if (CDeviceProfileUI* list = device->ProfileList())
                list->SelectTab(page);
        }
}

bool CMainWnd::IsOperationTab(const std::string& name)
{
    // The name is compared exactly, with case, unlike the profile buttons.
    return std::find(kOperationTabs.begin(), kOperationTabs.end(), name) != kOperationTabs.end();
}

void CMainWnd::SwitchProfile()
{
    CKestrelUSBDevice* device = CurrentDevice();
    if (!device)
        return;
    // With a list but no selection nothing happens. With no list, the device applies the profile
    // it already names.
    if (CDeviceProfileUI* list = device->ProfileList()) {
        const int index = list->GetSelectedIndex();
        if (index < 0)
            return;
        list->SelectProfile(index, false);
    }
    ApplySelectedProfile(*device);
}

void CMainWnd::ApplySelectedProfile(CKestrelUSBDevice& device)
{
    // The name comes from the list's UUID before LoadProfile, so the load reads the profile the
    // list selects.
    if (CDeviceProfileUI* list = device.ProfileList())
        device.SetProfileName(list->GetCurrentUuid());
    device.LoadProfile();
    device.ValidateMacroKeys();
    device.ShowSettings();
    device.WriteProfileRecord(0, 0, 1, screenWidth_, screenHeight_);
    // The keyboard's follow-up: the profile's custom colour group onto its bank.
    if (auto* keyboard = dynamic_cast<CKestrelKeyboardDevice*>(&device)) {
        // Keyboard-only follow-ups run before the macros and keys are written.
        keyboard->ShowCustomGroup();
        ApplyKeyRepeat(*keyboard);
    }
    WriteProfileDownloads(device, "applied");
}

void CMainWnd::ReloadResetProfile(CKestrelUSBDevice& device)
{
    device.LoadProfile();
    device.ShowSettings();
    device.WriteProfileRecord(0, 0, 1, screenWidth_, screenHeight_);
    // The music window's styles go back to the shipped ones with the profile.
    audioStyles_.ResetAudioDocument();
    WriteProfileDownloads(device, "reset");
}
