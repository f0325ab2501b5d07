// The macro page's recorder and editor: recording through the input hook,
// the editing buttons and the action rows' menu. Every edit that is saved
// is written to the device too, so the device plays what the page shows.
#include "app/CMainWnd.h"

#include "app/CDeviceOptionUI.h"
#include "keys/CMacroControlUI.h"
#include "models/CKestrelUSBDevice.h"
#include "profiles/CDeviceProfileUI.h"
#include "ui/Container.h"
#include "ui/MenuWindow.h"
#include "ui/Platform.h"

#include <array>

namespace {

using Timing = CMacroControlUI::Timing;

// Hook modes handed both to the page's StartRecording and to hook_.Start. kAppend goes with the
// start button, kBefore and kAfter with the menu's previous and later record items, and kReplace
// with macro_action_edit.
constexpr int kAppend = 4;
constexpr int kBefore = 8;
constexpr int kAfter = 16;
constexpr int kReplace = 32;

// The menu that opens when an action row sends a "menu" notification.
constexpr std::string_view kActionMenu = "XML\\Menus\\macro_action_menu.xml";

struct MoveButton {
    std::string_view name;
    CMacroControlUI::Move move;
};
// Each button moves the selected event. The macros are saved and downloaded only when
// MoveSelectedEvent returns true.
constexpr std::array<MoveButton, 4> kMoveButtons{{
    {"macro_btn_up", CMacroControlUI::Move::Up},
    {"macro_btn_down", CMacroControlUI::Move::Down},
    {"macro_btn_uptop", CMacroControlUI::Move::Top},
    {"macro_btn_downbottom", CMacroControlUI::Move::Bottom},
}};

// The record items of the action menu: hook mode and timing (0: the record
// timing, constant when the page's check box says so).
struct RecordItem {
    std::string_view name;
    int mode;
    int timing;
};
// A timing of 0 is not passed on as it stands: OnRecorderMenuCommand swaps in page->ButtonTiming()
// at the moment of the command. macro_action_edit always records with Timing::Ignore.
constexpr std::array<RecordItem, 7> kRecordItems{{
    {"redio_previous_record_time", kBefore, 0},
    {"redio_previous_constant_time", kBefore, static_cast<int>(Timing::Constant)},
    {"redio_previous_ignore_time", kBefore, static_cast<int>(Timing::Ignore)},
    {"redio_later_record_time", kAfter, 0},
    {"redio_later_constant_time", kAfter, static_cast<int>(Timing::Constant)},
    {"redio_later_ignore_time", kAfter, static_cast<int>(Timing::Ignore)},
    {"macro_action_edit", kReplace, static_cast<int>(Timing::Ignore)},
}};

} // namespace

// Returns true for every notification it claims, even when it does nothing because there is no
// page or a recording runs. It returns false only for notifications that are not the recorder's,
// so other handlers can take them.
bool CMainWnd::OnRecorderNotify(ui::Notification& notification, const std::string& name)
{
    CKestrelUSBDevice* device = CurrentDevice();
    CMacroControlUI* page = device ? device->MacroPage() : nullptr;
    if (notification.type == "menu" && name == "macro_action") {
        // A menu request without a page or during a recording is consumed but opens nothing and
        // leaves the selection as it is.
        if (!page || page->IsRecording())
            return true;
        // The row under the pointer is the one the menu acts on.
        if (auto* list = notification.sender ? dynamic_cast<ui::Container*>(notification.sender->GetParent()) : nullptr)
            page->SelectEvent(list->GetItemIndex(notification.sender));
        ui::Platform* platform = ui::Platform::Current();
        // Without a current platform the menu opens at a default-constructed point.
        const ui::Point cursor = platform ? platform->CursorPos() : ui::Point{};
        ui::MenuWindow::Open(GetHandle(), std::string(kActionMenu), cursor, 0);
        return true;
    }
    // Everything below reacts to clicks only.
    if (notification.type != "click")
        return false;
    if (name == "macro_btn_starredio") {
        if (page && !page->IsRecording())
            StartRecording(kAppend, static_cast<int>(page->ButtonTiming()));
        return true;
    }
    if (name == "macro_btn_stopredio") {
        // Needs no page: EndRecording returns at once when no recording device is set.
        EndRecording();
        return true;
    }
    for (const MoveButton& button : kMoveButtons) {
        if (name != button.name)
            continue;
        if (page && page->MoveSelectedEvent(button.move))
            SaveAndDownloadMacros(*device);
        return true;
    }
    if (name == "macro_btn_delete" || name == "macro_btn_deleteall") {
        if (page && (name == "macro_btn_delete" ? page->DeleteSelectedEvent() : page->DeleteAllEvents()))
            SaveAndDownloadMacros(*device);
        return true;
    }
    // The whole name, prefix included, is handed to InsertMove.
    if (name.starts_with("macro_inset_move")) {
        if (page && !page->IsRecording() && page->InsertMove(name))
            SaveAndDownloadMacros(*device);
        return true;
    }
    return false;
}

// Returns true when a record item matched or a mouse event was inserted, and false otherwise.
bool CMainWnd::OnRecorderMenuCommand(const std::string& name)
{
    CKestrelUSBDevice* device = CurrentDevice();
    CMacroControlUI* page = device ? device->MacroPage() : nullptr;
    for (const RecordItem& item : kRecordItems) {
        if (name != item.name)
            continue;
        if (page && !page->IsRecording())
            StartRecording(item.mode, item.timing != 0 ? item.timing : static_cast<int>(page->ButtonTiming()));
        return true;
    }
    // Names that match no record item are tried as mouse events. This returns true only when one
    // is inserted, so other menu commands fall through to false.
    if (page && !page->IsRecording() && page->InsertMouseEvent(name)) {
        SaveAndDownloadMacros(*device);
        return true;
    }
    return false;
}

// Handles only hook messages whose 1-based position in ids_.hook is 3 to 7 or 12 to 14. It
// consumes them even without a page or with a zero lParam, and returns false for every other
// message.
bool CMainWnd::OnHookMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam)
{
    // Numbers 3 to 7 and 12 to 14 of the hook's messages.
    const auto number = [&]() -> int {
        // Position 0 in ids_.hook gives number 1. A message not in the list gives 0, which is
        // neither keyboard nor mouse.
        for (size_t i = 0; i < ids_.hook.size(); ++i)
            if (ids_.hook[i] == message)
                return static_cast<int>(i) + 1;
        return 0;
    }();
    // Number 4 lies inside the keyboard range but carries a mouse record, so it is excluded here
    // and counted as mouse below.
    const bool keyboard = number >= 3 && number <= 7 && number != 4;
    const bool mouse = number == 4 || (number >= 12 && number <= 14);
    if (!keyboard && !mouse)
        return false;
    CKestrelUSBDevice* device = CurrentDevice();
    CMacroControlUI* page = device ? device->MacroPage() : nullptr;
    if (!page || lParam == 0)
        return true;
    // wParam is cut to 32 bits and handed unchanged to every page handler.
    const auto wanted = static_cast<uint32_t>(wParam);
    if (keyboard) {
        // lParam is read as the address of a HookKeyRecord. The only check is the non-zero test
        // above.
        const auto& record = *reinterpret_cast<const HookKeyRecord*>(lParam);
        switch (number) {
        case 3:
            page->OnKbMacro(wanted, record);
            break;
        case 5:
            page->OnKbMacroSingle(wanted, record);
            break;
        case 6:
            page->OnKbMacroPrevious(wanted, record);
            break;
        // Number 7.
        default:
            page->OnKbMacroLater(wanted, record);
            break;
        }
        return true;
    }
    const auto& record = *reinterpret_cast<const HookMouseRecord*>(lParam);
    switch (number) {
    case 4:
        page->OnMsMacro(wanted, record);
        break;
    case 12:
        page->OnMsMacroSingle(wanted, record);
        break;
    case 13:
        page->OnMsMacroPrevious(wanted, record);
        break;
    // Number 14.
    default:
        page->OnMsMacroLater(wanted, record);
        break;
    }
    return true;
}

// Needs a selected macro. The page is started and the window locked before the hook; if the hook
// fails, both are rolled back in reverse order.
void CMainWnd::StartRecording(int hookMode, int timing)
{
    CKestrelUSBDevice* device = CurrentDevice();
    CMacroControlUI* page = device ? device->MacroPage() : nullptr;
    if (!page || page->GetSelectedMacro() < 0)
        return;
    // Stops and saves any recording that is running, on whichever device it runs, so at most one
    // recording is active.
    EndRecording();
    page->StartRecording(hookMode, static_cast<Timing>(timing), hook_.Now());
    LockForRecording(true);
    // A result of 0 from hook_.Start is failure. recordingDevice_ then stays null, so a later
    // EndRecording does nothing.
    if (hook_.Start(hookMode, GetHandle(), true, true) == 0) {
        page->StopRecording();
        LockForRecording(false);
        InformMessage("macro_hook_failed_text");
        return;
    }
    // Kept so that EndRecording stops and saves this device even if another device is selected
    // meanwhile.
    recordingDevice_ = device;
    page->ShowFocusHint(hook_.IsWindowOnly());
}

void CMainWnd::EndRecording()
{
    // recordingDevice_ is cleared before the hook stops, so a repeated call returns at once.
    CKestrelUSBDevice* device = recordingDevice_;
    if (!device)
        return;
    recordingDevice_ = nullptr;
    hook_.Stop();
    LockForRecording(false);
    // A device without a macro page still has its hook stopped and the window unlocked, but
    // nothing is saved.
    if (CMacroControlUI* page = device->MacroPage()) {
        page->StopRecording();
        SaveAndDownloadMacros(*device);
    }
}

void CMainWnd::LockForRecording(bool locked)
{
    // The selector's own rules for disabled entries come with its page set.
    for (CDeviceOptionUI* entry : selectorEntries_)
        entry->SetEnabled(!locked);
    // These controls may be missing; absent ones are skipped.
    for (const char* name : {"device_select_prev", "device_select_next"})
        if (ui::Control* control = manager_.FindControl(name))
            control->SetEnabled(!locked);
    // Only the profile list of the device that is current at the time of the call is locked or
    // unlocked.
    if (CKestrelUSBDevice* device = CurrentDevice())
        if (CDeviceProfileUI* list = device->ProfileList())
            list->SetEnabled(!locked);
}

// Nothing is written without a selected macro (an index below 0). Otherwise the macro is saved
// first and then downloaded.
void CMainWnd::SaveAndDownloadMacros(CKestrelUSBDevice& device)
{
    if (!device.MacroPage() || device.MacroPage()->GetSelectedMacro() < 0)
        return;
    SaveMacro(device);
    DownloadMacros(device);
}
