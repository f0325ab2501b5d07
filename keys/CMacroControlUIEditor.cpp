// The macro page's recorder and editor: events from the input hook's
// messages, inserted buttons and moves, reordering and deleting.
#include "keys/BoundedNumber.h"
#include "keys/CMacroControlUI.h"
#include "keys/KeyCodeTable.h"
#include "keys/MacroEvent.h"
#include "keys/MacroRowData.h"
#include "ui/Container.h"
#include "ui/Edit.h"
#include "ui/List.h"
#include "ui/Option.h"
#include "ui/PaintManager.h"
#include "ui/UiEvent.h"
#include "ui/WindowImplBase.h"

#include <algorithm>
#include <array>

namespace {

using MacroRowData::CompactJson;
using MacroRowData::FindNamed;
using MacroRowData::ParseEvent;

// Recording modes. StartRecording stores one of them in recordingMode_, and each hook entry point
// passes its own, so only the handler that matches the started mode records anything.
// StopRecording's zero matches none of them.
constexpr int kAppend = 4;
constexpr int kBefore = 8;
constexpr int kAfter = 16;
constexpr int kReplace = 32;
// Cap for a move distance. It is also the largest value of the uint8_t Button field that
// InsertMove casts the distance into.
constexpr int kMaxDistance = 255;

// The mouse events the page makes: message (or move axis), button mask and
// event code (the type, with bit 7 for "down").
struct MouseEventRow {
    uint32_t code;
    uint8_t mask;
    uint8_t eventCode;
};

// Rows come in press/release pairs, so a press row plus one is its release. kInsertItems,
// InsertMouseEvent and the X button lookup in OnMouse all rely on this order. OnMouse scans only
// rows 0 to 5 for plain button messages.
constexpr std::array<MouseEventRow, 15> kMouseEvents{{
    {0x201, 0x01, 0x81}, {0x202, 0x01, 0x01}, // left
    {0x204, 0x02, 0x81}, {0x205, 0x02, 0x01}, // right
    {0x207, 0x04, 0x81}, {0x208, 0x04, 0x01}, // middle
    {0x20B, 0x10, 0x81}, {0x20C, 0x10, 0x01}, // forward
    {0x20B, 0x08, 0x81}, {0x20C, 0x08, 0x01}, // back
    {4, 0, 0x84},        {4, 0, 0x04},        // move left, right
    {5, 0, 0x85},        {5, 0, 0x05},        // move up, down
    {0x20A, 0, 0x00},                         // the pointer
}};

// Builds the stored form of one event without its Delay field, which Record and
// InsertAfterSelection add.
Json::Value EventJson(bool down, uint8_t button, uint8_t type)
{
    Json::Value event(Json::objectValue);
    event["Action"] = down ? "down" : "up";
    event["Button"] = button;
    event["Type"] = type;
    return event;
}

Json::Value MouseEvent(size_t row, uint8_t button)
{
    const MouseEventRow& mouse = kMouseEvents[row];
    // The table's event code is split here: bit 7 chooses down or up, and the low seven bits are
    // the type. For example, 0x81 gives a down event of type 1 and 0x04 an up event of type 4. The
    // button comes from the caller, so move rows carry a distance in that field instead of a mask.
    return EventJson((mouse.eventCode & 0x80) != 0, button, static_cast<uint8_t>(mouse.eventCode & 0x7F));
}

// The menu's insert items: the rows of their press and release.
struct InsertItem {
    std::string_view button;
    size_t pressRow;
};
// pressRow indexes kMouseEvents, and the release is always pressRow + 1.
constexpr std::array<InsertItem, 5> kInsertItems{{
    {"left", 0}, {"right", 2}, {"middle", 4}, {"forward", 6}, {"back", 8},
}};

struct MoveButton {
    std::string_view button;
    std::string_view edit;
    size_t row;
};
// Each move button reads its distance from the named edit. The event's action and type come from
// the given kMouseEvents row, and its Button field carries the distance.
constexpr std::array<MoveButton, 4> kMoveButtons{{
    {"macro_inset_moveleftkey_btn", "mouse_x_left_edit", 10},
    {"macro_inset_moverightkey_btn", "mouse_x_right_edit", 11},
    {"macro_inset_moveupkey_btn", "mouse_y_up_edit", 12},
    {"macro_inset_movedownkey_btn", "mouse_y_down_edit", 13},
}};

// A number from an edit held to 0..maximum; the edit then shows it.
int TakeNumber(ui::Edit* edit, int maximum)
{
    // With no edit the number is 0.
    if (!edit)
        return 0;
    // The edit is rewritten with the held value so it shows the number actually used, and the
    // caret then goes to the end of the new text.
    const int value = ParseBoundedNumber(edit->GetText(), maximum);
    edit->SetText(std::to_string(value));
    edit->SetCaret(edit->GetText().size());
    return value;
}

} // namespace

// The recorder.

CMacroControlUI::Timing CMacroControlUI::ButtonTiming() const
{
    const auto* constant = FindNamed<ui::Option>(const_cast<CMacroControlUI*>(this), "macro_check_time");
    // Fixed delays only when the constant-time option exists and is selected; otherwise delays are
    // recorded.
    return constant && constant->IsSelected() ? Timing::Constant : Timing::Record;
}

void CMacroControlUI::StartRecording(int hookMode, Timing timing, uint64_t now)
{
    // fixedTime_ is refreshed from its edit only for constant timing. lastTick_ starts at the
    // current time, so with recorded timing the first event's gap is measured from the start of
    // recording.
    FindControls();
    timing_ = timing;
    lastTick_ = now;
    if (timing == Timing::Constant)
        fixedTime_ = static_cast<uint16_t>(
            TakeNumber(FindNamed<ui::Edit>(this, "macro_fixed_time_edit"), MacroEvent::kMaxDelay));
    recordingMode_ = hookMode;
    // Forgetting any held key stops a release from an earlier session from matching a key pressed
    // now.
    keyHeld_ = false;
    SetRecordingLook(true);
}

void CMacroControlUI::StopRecording()
{
    // Zero matches none of the mode constants, so OnKey and OnMouse drop every hook event from
    // here on.
    recordingMode_ = 0;
    keyHeld_ = false;
    SetRecordingLook(false);
    ShowFocusHint(false);
}

// While recording, the macro tabs and the action list ignore the mouse (their children too, for
// containers), and the start and stop buttons swap visibility. A call with false undoes every one
// of these changes.
void CMacroControlUI::SetRecordingLook(bool recording)
{
    for (std::string_view name : {"macro_name_tab", "macro_action_list"}) {
        if (ui::Control* control = FindNamed<ui::Control>(this, name)) {
            control->SetMouseEnabled(!recording);
            if (auto* container = dynamic_cast<ui::Container*>(control))
                container->SetMouseChildEnabled(!recording);
        }
    }
    // Edits would move the rows the recording goes into, and a click on them
    // would be recorded.
    for (std::string_view name : {"macro_tab_macroaction_edit", "macro_tab_macrodelay_edit", "mouse_move_layout",
                                  "macro_btn_cancel", "macro_btn_save"})
        if (ui::Control* control = FindNamed<ui::Control>(this, name))
            control->SetEnabled(!recording);
    if (ui::Control* start = FindNamed<ui::Control>(this, "macro_btn_starredio"))
        start->SetVisible(!recording);
    if (ui::Control* stop = FindNamed<ui::Control>(this, "macro_btn_stopredio"))
        stop->SetVisible(recording);
}

void CMacroControlUI::ShowFocusHint(bool show)
{
    if (ui::Control* hint = FindNamed<ui::Control>(this, "macro_record_focus_hint"))
        hint->SetVisible(show);
}

// Each keyboard and mouse entry point passes its own mode. OnKey and OnMouse drop the event unless
// recording was started with that same mode.
bool CMacroControlUI::OnKbMacro(uint32_t keyMessage, const HookKeyRecord& record)
{
    return OnKey(kAppend, keyMessage, record);
}

bool CMacroControlUI::OnKbMacroPrevious(uint32_t keyMessage, const HookKeyRecord& record)
{
    return OnKey(kBefore, keyMessage, record);
}

bool CMacroControlUI::OnKbMacroLater(uint32_t keyMessage, const HookKeyRecord& record)
{
    return OnKey(kAfter, keyMessage, record);
}

bool CMacroControlUI::OnKbMacroSingle(uint32_t keyMessage, const HookKeyRecord& record)
{
    return OnKey(kReplace, keyMessage, record);
}

bool CMacroControlUI::OnMsMacro(uint32_t mouseMessage, const HookMouseRecord& record)
{
    return OnMouse(kAppend, mouseMessage, record);
}

bool CMacroControlUI::OnMsMacroPrevious(uint32_t mouseMessage, const HookMouseRecord& record)
{
    return OnMouse(kBefore, mouseMessage, record);
}

bool CMacroControlUI::OnMsMacroLater(uint32_t mouseMessage, const HookMouseRecord& record)
{
    return OnMouse(kAfter, mouseMessage, record);
}

bool CMacroControlUI::OnMsMacroSingle(uint32_t mouseMessage, const HookMouseRecord& record)
{
    return OnMouse(kReplace, mouseMessage, record);
}

bool CMacroControlUI::OnKey(int mode, uint32_t keyMessage, const HookKeyRecord& record)
{
    if (recordingMode_ != mode)
        return false;
    const bool press = KeyMessage::IsPress(keyMessage);
    // same is true only for the key currently held, compared by scan code and extended flag.
    const bool same = keyHeld_ && heldScanCode_ == record.scanCode && heldExtended_ == record.Extended();
    // A held key repeats its press: the first one counts.
    if (press && (same || record.autoRepeat))
        return false;
    // A new press becomes the held key, and only that key's release clears it, so releasing some
    // other key leaves it in place.
    if (press) {
        keyHeld_ = true;
        heldScanCode_ = record.scanCode;
        heldExtended_ = record.Extended();
    } else if (same) {
        keyHeld_ = false;
    }
    // Scan codes of 0 or above 0xFF cannot be looked up and are dropped, as are table rows at or
    // past kCapturableRows.
    const int row = record.scanCode == 0 || record.scanCode > 0xFF
                        ? -1
                        : KeyCodeTable::FindByScanCode(static_cast<uint8_t>(record.scanCode), record.Extended());
    if (row < 0 || row >= KeyCodeTable::kCapturableRows)
        return false;
    const KeyCodeRow& key = KeyCodeTable::kRows[static_cast<size_t>(row)];
    // A row with a nonzero param2 is a plain key coded by param2; otherwise it is a modifier coded
    // by param1.
    const uint8_t type = key.param2 != 0 ? MacroEventType::kKey : MacroEventType::kModifier;
    const uint8_t button = key.param2 != 0 ? key.param2 : key.param1;
    // The press and the release both reach this point, so the selected event is rewritten twice
    // with the same values; the tick is not used.
    if (mode == kReplace)
        return ReplaceSelected(type, button);
    return Record(EventJson(press, button, type), record.tick);
}

bool CMacroControlUI::OnMouse(int mode, uint32_t mouseMessage, const HookMouseRecord& record)
{
    if (recordingMode_ != mode)
        return false;
    // The click that stops the recording is no part of it.
    if ((mouseMessage == MouseMessage::kLeftDown || mouseMessage == MouseMessage::kLeftUp) && InStopButton(record.pt))
        return false;
    const MouseEventRow* found = nullptr;
    // Back maps to rows 8 and 9, forward to rows 6 and 7, plus one for the release. Any other X
    // button number is dropped.
    if (mouseMessage == MouseMessage::kXDown || mouseMessage == MouseMessage::kXUp) {
        const uint32_t x = record.XButton();
        if (x != MouseMessage::kXButtonBack && x != MouseMessage::kXButtonForward)
            return false;
        found = &kMouseEvents[(x == MouseMessage::kXButtonBack ? 8 : 6) + (mouseMessage == MouseMessage::kXUp ? 1 : 0)];
    } else {
        // Other messages are matched only against the left, right and middle rows, so any message
        // other than those six finds nothing and is dropped.
        for (size_t i = 0; i < 6; ++i)
            if (kMouseEvents[i].code == mouseMessage)
                found = &kMouseEvents[i];
    }
    if (!found)
        return false;
    const uint8_t type = static_cast<uint8_t>(found->eventCode & 0x7F);
    if (mode == kReplace)
        return ReplaceSelected(type, found->mask);
    return Record(EventJson((found->eventCode & 0x80) != 0, found->mask, type), record.tick);
}

// The button's position is in client coordinates. Its top-left corner is converted to screen
// space, and the hook's screen point is tested against a box of the button's size, with the right
// and bottom edges excluded. Without the button, its manager or its window the result is false, so
// the click is recorded.
bool CMacroControlUI::InStopButton(ui::Point screen) const
{
    const ui::Control* stop = FindNamed<ui::Control>(const_cast<CMacroControlUI*>(this), "macro_btn_stopredio");
    const ui::PaintManager* manager = stop ? stop->GetManager() : nullptr;
    const ui::WindowImplBase* window = manager ? manager->GetWindow() : nullptr;
    if (!window)
        return false;
    const ui::Rect& rc = stop->GetPos();
    const ui::Point topLeft = window->ClientToScreen({rc.left, rc.top});
    return screen.x >= topLeft.x && screen.x < topLeft.x + rc.Width() && screen.y >= topLeft.y &&
           screen.y < topLeft.y + rc.Height();
}

bool CMacroControlUI::Record(Json::Value event, uint64_t tick)
{
    // A missing list or a list already holding kMaxEvents rows drops the event.
    if (!actionList_ || GetEventCount() >= kMaxEvents)
        return false;
    uint16_t delay = 0;
    // Constant timing gives each gap the fixed time. Recorded timing measures from the previous
    // event's tick, counts a clock that runs backward as zero and caps the gap at kMaxDelay. For
    // example, ticks 1000 then 1350 give 350.
    if (timing_ == Timing::Constant) {
        delay = fixedTime_;
    } else if (timing_ == Timing::Record) {
        delay = static_cast<uint16_t>(std::min<uint64_t>(tick >= lastTick_ ? tick - lastTick_ : 0, MacroEvent::kMaxDelay));
        lastTick_ = tick;
    }
    const int selected = GetSelectedEvent();
    int at = GetEventCount();
    // Before and After need a selected row to place against; Append always goes to the end.
    if (recordingMode_ == kBefore || recordingMode_ == kAfter) {
        if (selected < 0)
            return false;
        at = recordingMode_ == kBefore ? selected : selected + 1;
    }
    // The new row's own delay is the fixed time or zero. A recorded gap is known only when the
    // next event arrives, and SetRowDelay then writes it onto this row.
    const uint16_t ownDelay = timing_ == Timing::Constant ? fixedTime_ : 0;
    event["Delay"] = MacroEvent::DelayText(ownDelay);
    SelectEvent(-1);
    InsertEventRow(at, event, MacroEvent::DelayText(ownDelay));
    // Say row 3 is selected. Append keeps row 3 selected. Before inserts at 3 and selects the old
    // row, now at 4, so later events keep landing before it. After inserts at 4 and selects the
    // new row, so the next event goes to 5.
    if (recordingMode_ == kAppend)
        SelectEvent(selected);
    else if (recordingMode_ == kBefore)
        SelectEvent(at + 1);
    else if (recordingMode_ == kAfter)
        SelectEvent(at);
    // The delay after the event before is the time up to this one.
    if (at > 0)
        SetRowDelay(at - 1, delay);
    if (noActionsHint_)
        noActionsHint_->SetVisible(false);
    ScrollLater();
    return true;
}

bool CMacroControlUI::ReplaceSelected(uint8_t type, uint8_t button)
{
    // A replacement adds nothing, so a full list takes it too.
    const int selected = GetSelectedEvent();
    // With no selection GetEvent returns a null value, which fails the check and changes nothing.
    Json::Value event = GetEvent(selected);
    if (!event.isObject())
        return false;
    event["Type"] = type;
    event["Button"] = button;
    // The delay is carried over from the row's cell text, not from the event's stored Delay.
    const std::string delayText = GetDelayText(selected);
    SelectEvent(-1);
    actionList_->RemoveAt(selected);
    InsertEventRow(selected, event, delayText);
    SelectEvent(selected);
    return true;
}

void CMacroControlUI::SetRowDelay(int index, uint16_t delay)
{
    // Both the stored JSON and the visible delay cell are written. A row whose data does not parse
    // to an object still gets its cell updated.
    ui::Control* row = actionList_ ? actionList_->GetItemAt(index) : nullptr;
    if (!row)
        return;
    Json::Value event = ParseEvent(row->GetUserData());
    if (event.isObject()) {
        event["Delay"] = MacroEvent::DelayText(delay);
        row->SetUserData(CompactJson(event));
    }
    if (auto* cell = FindNamed<ui::Edit>(row, "macro_delay"))
        cell->SetText(MacroEvent::DelayText(delay));
}

void CMacroControlUI::ScrollLater()
{
    // The scroll is deferred to a timer that DoEvent handles.
    if (ui::PaintManager* manager = GetManager())
        manager->SetTimer(this, kScrollTimer, kScrollDelayMs);
}

void CMacroControlUI::DoEvent(ui::UiEvent& event)
{
    // The timer is killed on its first tick, so each ScrollLater scrolls once. The view goes to
    // the selection, or to the last row when nothing is selected. All other events go to the base
    // layout.
    if (event.type == ui::EventType::Timer && event.wParam == kScrollTimer) {
        if (ui::PaintManager* manager = GetManager())
            manager->KillTimer(this, kScrollTimer);
        const int selected = GetSelectedEvent();
        const int shown = selected >= 0 ? selected : GetEventCount() - 1;
        if (actionList_ && shown >= 0)
            actionList_->EnsureVisible(actionList_->GetItemAt(shown));
        return;
    }
    ui::HorizontalLayout::DoEvent(event);
}

// The editor.

int CMacroControlUI::GetSelectedEvent() const
{
    // -1 when there is no list, the same value as no selection.
    return actionList_ ? actionList_->GetCurSel() : -1;
}

void CMacroControlUI::SelectEvent(int index)
{
    // The list keeps the selected position, not the row, when rows come and
    // go: the selection is made again.
    if (!actionList_)
        return;
    actionList_->SelectItem(-1, false, false);
    actionList_->SelectItem(index, false, false);
}

Json::Value CMacroControlUI::GetEvent(int index) const
{
    // A null value for a negative index, a missing list or a missing row; callers test isObject.
    const ui::Control* row = actionList_ && index >= 0 ? actionList_->GetItemAt(index) : nullptr;
    return row ? ParseEvent(row->GetUserData()) : Json::Value();
}

std::string CMacroControlUI::GetDelayText(int index) const
{
    // An empty string when the row or its delay cell is missing.
    ui::Control* row = actionList_ && index >= 0 ? actionList_->GetItemAt(index) : nullptr;
    const auto* cell = row ? FindNamed<ui::Edit>(row, "macro_delay") : nullptr;
    return cell ? cell->GetText() : std::string();
}

bool CMacroControlUI::MoveSelectedEvent(Move move)
{
    const int selected = GetSelectedEvent();
    const int count = GetEventCount();
    if (selected < 0)
        return false;
    int to = selected;
    switch (move) {
    case Move::Up:
        to = selected - 1;
        break;
    case Move::Down:
        to = selected + 1;
        break;
    case Move::Top:
        to = 0;
        break;
    case Move::Bottom:
        to = count - 1;
        break;
    }
    // Targets outside the list, or equal to the current row, leave everything unchanged. For
    // example, Up on row 0 gives -1, and Bottom on the last row gives the row itself.
    if (to < 0 || to >= count || to == selected)
        return false;
    // The moved row is made again from its stored event.
    const Json::Value event = GetEvent(selected);
    SelectEvent(-1);
    actionList_->RemoveAt(selected);
    // Unlike ReplaceSelected, the delay text is rebuilt from the event's stored Delay.
    InsertEventRow(to, event, MacroEvent::DelayText(MacroEvent::DelayOf(event)));
    SelectEvent(to);
    ScrollLater();
    return true;
}

bool CMacroControlUI::DeleteSelectedEvent()
{
    const int selected = GetSelectedEvent();
    if (selected < 0)
        return false;
    SelectEvent(-1);
    actionList_->RemoveAt(selected);
    // The selection goes to the row that took the deleted one's place, or to the new last row.
    // Deleting the only row gives min(0, -1), which leaves nothing selected.
    SelectEvent(std::min(selected, GetEventCount() - 1));
    return true;
}

bool CMacroControlUI::DeleteAllEvents()
{
    if (!actionList_ || GetEventCount() == 0)
        return false;
    actionList_->SelectItem(-1, false, false);
    actionList_->RemoveAll();
    if (noActionsHint_)
        noActionsHint_->SetVisible(GetSelectedMacro() >= 0);
    return true;
}

// Inserted events always get the fixed time as their delay, whatever the timing mode. The new row
// becomes the selection, so repeated inserts go in order after it. With an empty list and no
// selection, min(1, 0) puts the event at 0.
bool CMacroControlUI::InsertAfterSelection(const Json::Value& event)
{
    if (!actionList_ || GetEventCount() >= kMaxEvents)
        return false;
    const int selected = GetSelectedEvent();
    // Without a selection the event goes after the first row.
    const int at = selected >= 0 ? selected + 1 : std::min(1, GetEventCount());
    Json::Value withDelay = event;
    withDelay["Delay"] = MacroEvent::DelayText(fixedTime_);
    SelectEvent(-1);
    InsertEventRow(at, withDelay, MacroEvent::DelayText(fixedTime_));
    SelectEvent(at);
    if (noActionsHint_)
        noActionsHint_->SetVisible(false);
    ScrollLater();
    return true;
}

bool CMacroControlUI::InsertMouseEvent(std::string_view menuItem)
{
    FindControls();
    // Menu item names have the form button_action, for example right_click. The part before the
    // first underscore must match a kInsertItems entry, and the rest must be down, up or click.
    const size_t split = menuItem.find('_');
    if (split == std::string_view::npos || GetSelectedMacro() < 0)
        return false;
    const std::string_view button = menuItem.substr(0, split);
    const std::string_view action = menuItem.substr(split + 1);
    const auto item = std::find_if(kInsertItems.begin(), kInsertItems.end(),
                                   [&](const InsertItem& each) { return each.button == button; });
    if (item == kInsertItems.end() || (action != "down" && action != "up" && action != "click"))
        return false;
    const uint8_t mask = kMouseEvents[item->pressRow].mask;
    if (action == "click") {
        // Both or neither: a press without its release would hold the button.
        if (GetEventCount() + 2 > kMaxEvents)
            return false;
        // The first insert selects the press, so the release lands directly after it.
        InsertAfterSelection(MouseEvent(item->pressRow, mask));
        return InsertAfterSelection(MouseEvent(item->pressRow + 1, mask));
    }
    return InsertAfterSelection(MouseEvent(item->pressRow + (action == "up" ? 1 : 0), mask));
}

bool CMacroControlUI::InsertMove(std::string_view buttonName)
{
    FindControls();
    const auto move = std::find_if(kMoveButtons.begin(), kMoveButtons.end(),
                                   [&](const MoveButton& each) { return each.button == buttonName; });
    if (move == kMoveButtons.end() || GetSelectedMacro() < 0)
        return false;
    // The edit is held to 0..255 and shows the corrected number, which is stored as the event's
    // Button.
    const int distance = TakeNumber(FindNamed<ui::Edit>(this, move->edit), kMaxDistance);
    return InsertAfterSelection(MouseEvent(move->row, static_cast<uint8_t>(distance)));
}
