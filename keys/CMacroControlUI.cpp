/*
 * Implements the macro page's list operations and its event rows. A list operation re-reads the
 * list file through ListToEdit, changes the entry it finds by Guid, and writes the whole list
 * back. Show then rebuilds the name rows and selects one, and LoadSelectedMacro fills the event
 * rows from that macro's file. Each event row keeps its event as compact JSON in its user data,
 * next to a name label, an action label and a delay edit named "macro_delay". SaveSelectedMacro
 * reads those rows back, normalises their delays and writes the macro file. FindControls runs
 * once, on first need, and the methods check for null before using a control.
 */
#include "keys/CMacroControlUI.h"

#include "base/JsonRead.h"
#include "base/TimestampId.h"
#include "keys/KeyAssignmentTypes.h"
#include "keys/KeyCodeTable.h"
#include "keys/MacroEvent.h"
#include "keys/MacroFile.h"
#include "keys/MacroNaming.h"
#include "keys/MacroRowData.h"
#include "profiles/ProfileNaming.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/List.h"
#include "ui/ListContainerElement.h"
#include "ui/ListLabelElement.h"

#include <cstdio>
#include <sys/stat.h>

namespace {

using MacroRowData::CompactJson;
using MacroRowData::FindNamed;
using MacroRowData::ParseEvent;

// Height of each row's delay edit. It is 5 less than kRowHeight, so InsertEventRow pads the edit
// down by (30 - 25) / 2 = 2 to centre it.
constexpr int kDelayHeight = 25;
// As the page's column headers.
constexpr int kColumnGap = 8;
// The most characters the delay edit accepts.
constexpr int kDelayChars = 6;
constexpr uint32_t kDelayBackground = 0x00444444;

// The language key naming an event, and whether it is a key event.
std::string_view EventName(const MacroEvent& event, bool& keyEvent)
{
    // keyEvent is set before the switch, so every return path sets it; InsertEventRow uses it to
    // pick the keyboard or mouse label style.
    keyEvent = event.type == MacroEventType::kKey || event.type == MacroEventType::kModifier;
    switch (event.type) {
    case MacroEventType::kKey: {
        const int row = KeyCodeTable::FindByAssignment(AssignmentType::kKey, 0, event.button, KeyCodeTable::kModifierRows);
        // When the table has no matching row, the empty name key is returned and the label is left
        // blank.
        return row >= 0 ? KeyCodeTable::kRows[static_cast<size_t>(row)].nameKey : std::string_view();
    }
    case MacroEventType::kModifier:
        // Modifier events are matched by param1 against the first kModifierRows table rows only;
        // the first match wins.
        for (int row = 0; row < KeyCodeTable::kModifierRows; ++row)
            if (KeyCodeTable::kRows[static_cast<size_t>(row)].param1 == event.button)
                return KeyCodeTable::kRows[static_cast<size_t>(row)].nameKey;
        return {};
    case MacroEventType::kMouseButton:
        // Only these five single button values have names; any other value, such as a combined
        // 0x03, gives the empty name.
        switch (event.button) {
        case 0x01:
            return "mouse_key_left";
        case 0x02:
            return "mouse_key_right";
        case 0x04:
            return "mouse_key_middle";
        case 0x08:
            return "mouse_key_back";
        case 0x10:
            return "mouse_key_forward";
        default:
            return {};
        }
    case MacroEventType::kMoveX:
        // For moves, down picks the direction: kMoveX with down is left, without it right; kMoveY
        // with down is up, without it down.
        return event.down ? "mouse_move_to_left_text" : "mouse_move_to_right_text";
    case MacroEventType::kMoveY:
        return event.down ? "mouse_move_to_up_text" : "mouse_move_to_down_text";
    default:
        return {};
    }
}

bool IsMove(const MacroEvent& event)
{
    // A move row shows its distance (kept in button) in the action label instead of a down or up
    // style.
    return event.type == MacroEventType::kMoveX || event.type == MacroEventType::kMoveY;
}

} // namespace

std::string_view CMacroControlUI::GetClass() const
{
    return "MacroControlUI";
}

bool CMacroControlUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "MacroControl") || ui::HorizontalLayout::IsClass(name);
}

void CMacroControlUI::FindControls()
{
    // found_ is set before the lookups, so a control the layout lacks stays null and is never
    // searched for again.
    if (found_)
        return;
    found_ = true;
    nameList_ = FindNamed<ui::List>(this, "macro_name_list");
    nameEdit_ = FindNamed<ui::Edit>(this, "macro_edit_macroname");
    actionList_ = FindNamed<ui::List>(this, "macro_action_list");
    emptyHint_ = FindNamed<ui::Control>(this, "macro_empty_hint");
    noActionsHint_ = FindNamed<ui::Control>(this, "macro_no_actions_hint");
    // Only controls that exist go into editing_, so EnableEditing toggles at most these five.
    for (std::string_view name : {"macro_action_layout", "mouse_move_layout", "macro_btn_export", "macro_btn_name_sub",
                                  "macro_btn_name_edit"})
        if (ui::Control* control = FindNamed<ui::Control>(this, name))
            editing_.push_back(control);
}

// The list.

void CMacroControlUI::LoadMacroList()
{
    if (folder_.empty())
        return;
    FindControls();
    // A list file that is missing or does not parse shows as an empty list. Show then selects
    // nothing, and LoadSelectedMacro disables editing.
    const MacroListDocument list = MacroListDocument::Read(ListPath()).value_or(MacroListDocument());
    Show(list, list.Count() > 0 ? list.Entries().front().guid : std::string());
}

std::vector<std::string> CMacroControlUI::GetMacroNames() const
{
    return ShownList().Names();
}

int CMacroControlUI::GetMacroCount() const
{
    return nameList_ ? nameList_->GetCount() : 0;
}

int CMacroControlUI::GetSelectedMacro() const
{
    return nameList_ ? nameList_->GetCurSel() : -1;
}

std::string CMacroControlUI::GetSelectedGuid() const
{
    const int selected = GetSelectedMacro();
    // A row's user data holds its macro's Guid.
    return selected >= 0 ? nameList_->GetItemAt(selected)->GetUserData() : std::string();
}

std::string CMacroControlUI::SelectedMacroPath() const
{
    const int selected = GetSelectedMacro();
    return selected >= 0 ? MacroListDocument::MacroPath(folder_, GetSelectedGuid()) : std::string();
}

MacroListDocument CMacroControlUI::ShownList() const
{
    // Rebuilds a list from the rows, with the raw text as the name and the user data as the Guid.
    MacroListDocument list;
    for (int i = 0; i < GetMacroCount(); ++i) {
        const ui::Control* row = nameList_->GetItemAt(i);
        list.Append({row->GetRawText(), row->GetUserData()});
    }
    return list;
}

MacroListDocument CMacroControlUI::ListToEdit(const std::string& guid) const
{
    std::optional<MacroListDocument> stored = MacroListDocument::Read(ListPath());
    // The file is used only when it parses and, for a non-empty guid, still contains it; otherwise
    // the shown rows stand in for it.
    if (stored && (guid.empty() || stored->Find(guid) >= 0))
        return std::move(*stored);
    return ShownList();
}

void CMacroControlUI::Show(const MacroListDocument& list, const std::string& guid)
{
    FindControls();
    if (!nameList_)
        return;
    nameList_->SelectItem(-1, false, false);
    nameList_->RemoveAll();
    for (const MacroListDocument::Entry& entry : list.Entries()) {
        auto* row = new ui::ListLabelElement;
        row->SetText(entry.name);
        row->SetUserData(entry.guid);
        row->SetFixedHeight(kRowHeight);
        nameList_->Add(row);
    }
    if (emptyHint_)
        emptyHint_->SetVisible(list.Count() == 0);
    // A guid the list lacks gives -1 from Find, so no row is selected and LoadSelectedMacro clears
    // the events.
    const int selected = guid.empty() ? -1 : list.Find(guid);
    nameList_->SelectItem(selected, false, false);
    LoadSelectedMacro();
}

std::string CMacroControlUI::NewGuid(const MacroListDocument& list) const
{
    // Ids come from the clock; one that names a file or an entry already is
    // passed over.
    for (;;) {
        std::string guid = NewTimestampId();
        struct stat info{};
        // stat failing means no file exists at that path. Each pass draws a new clock id until one
        // is neither listed nor on disk.
        if (list.Find(guid) < 0 && stat(MacroListDocument::MacroPath(folder_, guid).c_str(), &info) != 0)
            return guid;
    }
}

std::string CMacroControlUI::AddMacro()
{
    FindControls();
    MacroListDocument list = ListToEdit({});
    // The shown rows and the file list are both checked, so either one being full refuses the add.
    if (GetMacroCount() >= MacroListDocument::kMaxMacros || list.Count() >= MacroListDocument::kMaxMacros)
        return {};
    const std::string name = NewMacroName(list.Names());
    const std::string guid = NewGuid(list);
    list.Append({name, guid});
    // If the write fails, the rows are left unchanged and the empty text is returned.
    if (!list.Write(ListPath()))
        return {};
    Show(list, guid);
    return name;
}

int CMacroControlUI::DeleteSelectedMacro()
{
    const int row = GetSelectedMacro();
    if (row < 0)
        return -1;
    const std::string guid = GetSelectedGuid();
    MacroListDocument list = ListToEdit(guid);
    // The answer is the entry's position in the file's list, which is what DeleteSelectedMacro
    // returns; it can differ from the row.
    const int index = list.Find(guid, row);
    if (index < 0)
        return -1;
    list.Remove(static_cast<size_t>(index));
    // The list first: a macro file goes only once no list names it.
    if (!list.Write(ListPath()))
        return -1;
    const std::string path = MacroListDocument::MacroPath(folder_, guid);
    // The file stays while another entry still names this Guid.
    if (!path.empty() && !list.NamesFile(guid))
        std::remove(path.c_str());
    Show(list, list.Count() > 0 ? list.Entries().front().guid : std::string());
    return index;
}

std::string CMacroControlUI::GetEditedName() const
{
    return nameEdit_ ? nameEdit_->GetText() : std::string();
}

CMacroControlUI::RenameResult CMacroControlUI::RenameSelectedMacro(const std::string& name, int& index)
{
    index = GetSelectedMacro();
    if (index < 0)
        return RenameResult::NoSelection;
    // A blank name is rejected before the duplicate check.
    if (IsBlankProfileName(name))
        return RenameResult::Blank;
    // Strips ASCII whitespace at both ends; text that is all whitespace becomes empty. For
    // example, "  Macro 1 " compares as "Macro 1".
    const auto trimmed = [](std::string_view text) {
        const size_t first = text.find_first_not_of(" \t\r\n\f\v");
        const size_t last = text.find_last_not_of(" \t\r\n\f\v");
        return first == std::string_view::npos ? std::string_view() : text.substr(first, last - first + 1);
    };
    // The selected macro's own name is included in the check, so a new name that SameProfileName
    // matches to its current one answers NameInUse.
    for (const std::string& each : GetMacroNames())
        if (SameProfileName(trimmed(each), trimmed(name)))
            return RenameResult::NameInUse;
    const std::string guid = GetSelectedGuid();
    MacroListDocument list = ListToEdit(guid);
    const int entry = list.Find(guid, index);
    if (entry < 0)
        return RenameResult::NoSelection;
    list.SetName(static_cast<size_t>(entry), name);
    // A failed write also answers NoSelection, the same as an entry that is missing.
    if (!list.Write(ListPath()))
        return RenameResult::NoSelection;
    // The events on show may hold changes not saved yet: only the names follow.
    if (list.Count() == static_cast<size_t>(GetMacroCount())) {
        // When the counts match, names are copied by position and the event rows are left
        // untouched.
        for (size_t i = 0; i < list.Count(); ++i)
            nameList_->GetItemAt(static_cast<int>(i))->SetText(list.Entries()[i].name);
        index = entry;
    } else {
        // When the counts differ, the rows are rebuilt and the selected macro reloads from its
        // file, dropping any unsaved row edits.
        Show(list, guid);
        index = GetSelectedMacro();
    }
    return RenameResult::Done;
}

std::string CMacroControlUI::ImportMacro(const std::string& path)
{
    FindControls();
    MacroListDocument list = ListToEdit({});
    if (GetMacroCount() >= MacroListDocument::kMaxMacros || list.Count() >= MacroListDocument::kMaxMacros)
        return {};
    const std::string name = ImportMacroName(path, list.Names());
    const std::string guid = NewGuid(list);
    const std::string target = MacroListDocument::MacroPath(folder_, guid);
    // The file is copied before the entry is added. If the list write then fails, the copy is
    // removed, so no file is left that no entry names.
    if (!MacroFile::Copy(path, target))
        return {};
    list.Append({name, guid});
    if (!list.Write(ListPath())) {
        std::remove(target.c_str());
        return {};
    }
    Show(list, guid);
    return name;
}

bool CMacroControlUI::ExportSelectedMacro(const std::string& path) const
{
    return MacroFile::Copy(SelectedMacroPath(), path);
}

// The events.

void CMacroControlUI::EnableEditing(bool enabled)
{
    for (ui::Control* control : editing_)
        control->SetEnabled(enabled);
}

void CMacroControlUI::LoadSelectedMacro()
{
    FindControls();
    // The event rows are cleared even when no macro ends up selected.
    if (actionList_) {
        actionList_->SelectItem(-1, false, false);
        actionList_->RemoveAll();
    }
    const int selected = GetSelectedMacro();
    EnableEditing(selected >= 0);
    if (nameEdit_)
        nameEdit_->SetText(selected >= 0 ? nameList_->GetItemAt(selected)->GetRawText() : std::string());
    const Json::Value events =
        selected >= 0 ? MacroFile::ReadEvents(SelectedMacroPath()) : Json::Value(Json::arrayValue);
    for (Json::ArrayIndex i = 0; i < events.size(); ++i)
        AddEventRow(events[i]);
    if (noActionsHint_)
        noActionsHint_->SetVisible(selected >= 0 && events.empty());
}

void CMacroControlUI::AddEventRow(const Json::Value& event)
{
    // Appends at the end, using the delay text of the event's stored delay.
    InsertEventRow(GetEventCount(), event, MacroEvent::DelayText(MacroEvent::DelayOf(event)));
}

void CMacroControlUI::InsertEventRow(int index, const Json::Value& event, const std::string& delayText)
{
    if (!actionList_)
        return;
    const MacroEvent parsed = MacroEvent::FromJson(event);
    bool keyEvent = false;
    const std::string_view name = EventName(parsed, keyEvent);

    auto* row = new ui::ListContainerElement;
    row->SetName("macro_action");
    row->SetFixedHeight(kRowHeight);
    row->SetChildPadding(kColumnGap);
    // The raw event is stored, not the parsed one; SaveSelectedMacro and GetEvent read it back
    // from here.
    row->SetUserData(CompactJson(event));
    // Its context menu records before or after it, replaces it, inserts clicks.
    row->SetContextMenuUsed(true);
    auto* nameLabel = new ui::Label;
    auto* actionLabel = new ui::Label;
    auto* delay = new ui::Edit;
    // SaveSelectedMacro finds this edit by this name.
    delay->SetName("macro_delay");
    row->Add(nameLabel);
    row->Add(actionLabel);
    row->Add(delay);
    actionList_->AddAt(row, index);

    // Styles are the page's: applied once the row is in the window.
    nameLabel->SetAttribute("style", keyEvent ? "macro_label_keyboard_style" : "macro_label_mouse_style");
    nameLabel->SetResourceText(true);
    nameLabel->SetText(std::string(name));
    // A move shows its distance as text; other events show a down or up style instead of text.
    if (IsMove(parsed)) {
        actionLabel->SetAttribute("style", "macro_label_text_style");
        actionLabel->SetText(std::to_string(parsed.button));
    } else {
        actionLabel->SetAttribute("style", parsed.down ? "macro_label_down_style" : "macro_label_up_style");
    }
    delay->SetAttribute("style", "macro_label_text_style");
    delay->SetBkColor(kDelayBackground);
    delay->SetFixedHeight(kDelayHeight);
    // The row is taller than the field: it sits in the middle.
    delay->SetPadding({0, (kRowHeight - kDelayHeight) / 2, 0, 0});
    delay->SetMaxChar(kDelayChars);
    // Together with the length limit, the edit takes short digit strings only; SaveSelectedMacro
    // still parses whatever it holds.
    delay->SetNumberOnly(true);
    delay->SetText(delayText);
}

int CMacroControlUI::GetEventCount() const
{
    return actionList_ ? actionList_->GetCount() : 0;
}

int CMacroControlUI::SaveSelectedMacro()
{
    const std::string path = SelectedMacroPath();
    // Both checks are needed: SelectedMacroPath is empty with no selection, and MacroPath may also
    // answer empty.
    if (GetSelectedMacro() < 0 || path.empty())
        return -1;
    Json::Value events(Json::arrayValue);
    for (int i = 0; i < GetEventCount(); ++i) {
        ui::Control* row = actionList_->GetItemAt(i);
        auto* delay = FindNamed<ui::Edit>(row, "macro_delay");
        Json::Value event = ParseEvent(row->GetUserData());
        // A row without its event is left out; the rows after it still count.
        if (!event.isObject())
            continue;
        // The delay is parsed and written back as DelayText, so the edit, the stored event and the
        // file all hold the same normalised text.
        const uint16_t value = MacroEvent::ParseDelay(delay ? delay->GetText() : std::string());
        event["Delay"] = MacroEvent::DelayText(value);
        if (delay)
            delay->SetText(MacroEvent::DelayText(value));
        // The row's user data is refreshed, so GetEvent sees the saved delay.
        row->SetUserData(CompactJson(event));
        events.append(std::move(event));
    }
    const ui::Control* selected = nameList_->GetItemAt(GetSelectedMacro());
    // The file records the macro's name and Guid alongside its events.
    if (!MacroFile::Write(path, selected->GetRawText(), selected->GetUserData(), events))
        return -1;
    // The count leaves out skipped rows, so it can be less than GetEventCount.
    return static_cast<int>(events.size());
}
