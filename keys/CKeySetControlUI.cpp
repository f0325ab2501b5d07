/*
 * The key assignment panel. InitControls first finds its child controls by name, and every later
 * method checks each pointer for null before use. A KeyAssignment record, current_ or default_, is
 * shown by choosing the function row, its tab and that function's fields. BuildAssignment reads
 * the controls back into current_, starting from what current_ already holds. TakeCapturedKey
 * turns key presses from the hook into a key function with an optional modifier. heldScanCode_ and
 * heldFlags_ remember the key still held, so that its repeats are ignored.
 */
#include "keys/CKeySetControlUI.h"

#include "keys/KeyAssignmentTypes.h"
#include "keys/KeyCodeTable.h"
#include "keys/KeyFunctionTables.h"
#include "ui/Combo.h"
#include "ui/Edit.h"
#include "ui/ListLabelElement.h"
#include "ui/Option.h"
#include "ui/TabLayout.h"

#include <charconv>
#include <string>

namespace {

// Null when no control has the name, or when the one found is not a T.
template <class T>
T* FindNamed(ui::Control* root, std::string_view name)
{
    return dynamic_cast<T*>(root->FindIf([name](ui::Control* control) { return control->GetName() == name; }));
}

// A row's function index, from its user data; -1 when it has none.
int FunctionOf(const ui::Control* row)
{
    const std::string& data = row->GetUserData();
    int value = -1;
    const auto [end, error] = std::from_chars(data.data(), data.data() + data.size(), value);
    // The whole user data must be a number: "3" gives 3, while "3a" or an empty string gives -1.
    return error == std::errc() && end == data.data() + data.size() ? value : -1;
}

} // namespace

std::string_view CKeySetControlUI::GetClass() const
{
    return "KeySetControlUI";
}

// Answers true for its own class name and for every name its horizontal layout base accepts.
bool CKeySetControlUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "KeySetControl") || ui::HorizontalLayout::IsClass(name);
}

void CKeySetControlUI::InitControls()
{
    found_ = true;
    layout_ = FindNamed<ui::Control>(this, "keyset_layout");
    hint_ = FindNamed<ui::Control>(this, "keyset_hint");
    functionCombo_ = FindNamed<ui::Combo>(this, "keyset_function_combo");
    functionTabs_ = FindNamed<ui::TabLayout>(this, "function_switch_tablayout");
    mouseKeyCombo_ = FindNamed<ui::Combo>(this, "keyset_mousekey_combo");
    swingCombo_ = FindNamed<ui::Combo>(this, "keyset_mouseswing_combo");
    swingCount_ = FindNamed<ui::Edit>(this, "keyset_mouseswing_num_edit");
    swingDelay_ = FindNamed<ui::Edit>(this, "keyset_mouseswing_delay_edit");
    swingSpeed_ = FindNamed<ui::Edit>(this, "keyset_mouseswing_speed_edit");
    wheelCombo_ = FindNamed<ui::Combo>(this, "keyset_mousewheel_combo");
    wheelCount_ = FindNamed<ui::Edit>(this, "keyset_mousewheel_num_edit");
    wheelDelay_ = FindNamed<ui::Edit>(this, "keyset_mousewheel_delay_edit");
    wheelSpeed_ = FindNamed<ui::Edit>(this, "keyset_mousewheel_speed_edit");
    dpiCombo_ = FindNamed<ui::Combo>(this, "keyset_mousedpi_combo");
    fireInterval_ = FindNamed<ui::Edit>(this, "keyset_mousefire_interval_edit");
    fireShots_ = FindNamed<ui::Edit>(this, "keyset_mousefire_num_edit");
    keyText_ = FindNamed<ui::Edit>(this, "keyset_keyboard_text_edit");
    // The modifier options are named key_ComBox_check_0 up to kModifierOptions - 1. Option 0 is
    // the "no modifier" choice.
    for (int i = 0; i < kModifierOptions; ++i)
        modifiers_[static_cast<size_t>(i)] = FindNamed<ui::Option>(this, "key_ComBox_check_" + std::to_string(i));
    mediaCombo_ = FindNamed<ui::Combo>(this, "keyset_media_combo");
    systemCombo_ = FindNamed<ui::Combo>(this, "keyset_system_combo");
    macroCombo_ = FindNamed<ui::Combo>(this, "keyset_macro_combo");
    macroModeCombo_ = FindNamed<ui::Combo>(this, "keyset_macro_over_combo");
    macroCycleLayout_ = FindNamed<ui::Control>(this, "keyset_macro_cycle_layout");
    macroCycles_ = FindNamed<ui::Edit>(this, "keyset_macro_cycle_edit");
    recoilCombo_ = FindNamed<ui::Combo>(this, "keyset_gunkey_combo");
    officeCombo_ = FindNamed<ui::Combo>(this, "keyset_combokey_combo");
    defaultButton_ = FindNamed<ui::Control>(this, "key_butt_keydefalut");
    saveButton_ = FindNamed<ui::Control>(this, "key_butt_keysave");
    cancelButton_ = FindNamed<ui::Control>(this, "key_butt_keycancel");
    macroSaveButton_ = FindNamed<ui::Control>(this, "key_butt_prosave");
    textLookup_ = FindNamed<ui::Control>(this, "text_test");
}

void CKeySetControlUI::SetDeviceKind(int kind)
{
    deviceKind_ = kind;
    if (!functionCombo_)
        return;
    // Keyboards hide the DPI and recoil rows. ShowFunction skips hidden rows, so a record of those
    // kinds shows the hint instead.
    const bool keyboard = kind == kKindKeyboard;
    for (int i = 0; i < functionCombo_->GetCount(); ++i) {
        ui::Control* row = functionCombo_->GetItemAt(i);
        const int function = FunctionOf(row);
        if (function == KeySetFunction::kDpi || function == KeySetFunction::kRecoilKey)
            row->SetVisible(!keyboard);
    }
}

// Macro names.

void CKeySetControlUI::SetMacroNames(const std::vector<std::string>& names)
{
    if (!macroCombo_)
        return;
    // Selection is cleared before emptying and again after filling, so no macro is left chosen.
    macroCombo_->SelectItem(-1, false, false);
    macroCombo_->RemoveAll();
    for (const std::string& name : names) {
        auto* row = new ui::ListLabelElement;
        row->SetText(name);
        row->SetFixedHeight(kMacroRowHeight);
        macroCombo_->Add(row);
    }
    macroCombo_->SelectItem(-1, false, false);
}

void CKeySetControlUI::RemoveMacroName(int index)
{
    if (macroCombo_ && index >= 0 && index < macroCombo_->GetCount())
        macroCombo_->RemoveAt(index);
}

void CKeySetControlUI::RenameMacroName(int index, const std::string& name)
{
    // An empty name or an index with no row changes nothing.
    if (macroCombo_ && index >= 0 && !name.empty())
        if (ui::Control* row = macroCombo_->GetItemAt(index))
            row->SetText(name);
}

// Showing.

void CKeySetControlUI::SetAssignment(const KeyAssignmentEntry& entry)
{
    current_ = entry.current;
    default_ = entry.standard;
    // Forgets any key held during an earlier edit, so that key's next press counts.
    heldScanCode_ = 0;
    ShowRecord(current_);
}

void CKeySetControlUI::ClearAssignment()
{
    current_ = default_ = {};
    heldScanCode_ = 0;
    ShowFunction(-1);
}

void CKeySetControlUI::ShowDefault()
{
    ShowRecord(default_);
}

void CKeySetControlUI::ShowCurrent()
{
    ShowRecord(current_);
}

// Only the type and both params change; keyIndex stays as it was.
void CKeySetControlUI::SetCapturedKey(const KeyAssignment& bytes)
{
    current_.type = bytes.type;
    current_.param1 = bytes.param1;
    current_.param2 = bytes.param2;
}

bool CKeySetControlUI::IsEditing() const
{
    return layout_ && layout_->IsOwnVisible();
}

void CKeySetControlUI::ShowRecord(const KeyAssignment& record)
{
    // A record equal to the default shows the default function whatever its type. Unknown types
    // leave the function at -1, which shows the hint.
    const bool isDefault =
        record.type == default_.type && record.param1 == default_.param1 && record.param2 == default_.param2;
    int function = -1;
    if (isDefault) {
        function = KeySetFunction::kDefault;
    } else {
        switch (record.type) {
        case AssignmentType::kNone:
            function = KeySetFunction::kDefault;
            break;
        case AssignmentType::kMouseButton:
            function = KeySetFunction::kMouseButton;
            ChooseRow(mouseKeyCombo_, KeyFunctionTables::Find(KeyFunctionTables::kMouseButtons, record));
            break;
        case AssignmentType::kSwing:
        case AssignmentType::kWheel:
            function = record.type == AssignmentType::kSwing ? KeySetFunction::kSwing : KeySetFunction::kWheel;
            ShowSwingOrWheel(record, record.type == AssignmentType::kWheel);
            break;
        case AssignmentType::kDpi:
            function = KeySetFunction::kDpi;
            ChooseRow(dpiCombo_, KeyFunctionTables::Find(KeyFunctionTables::kDpiFunctions, record));
            break;
        case AssignmentType::kFire:
            function = KeySetFunction::kFire;
            SetNumber(fireInterval_, record.param1);
            SetNumber(fireShots_, record.param2);
            break;
        case AssignmentType::kKey:
            function = ShowKeyRecord(record);
            break;
        case AssignmentType::kMedia:
            function = KeySetFunction::kMedia;
            ChooseRow(mediaCombo_, KeyFunctionTables::Find(KeyFunctionTables::kMediaKeys, record));
            break;
        case AssignmentType::kSystem:
            function = KeySetFunction::kSystem;
            ChooseRow(systemCombo_, KeyFunctionTables::Find(KeyFunctionTables::kSystemKeys, record));
            break;
        case AssignmentType::kMacro:
        case AssignmentType::kMacroCycled:
            function = KeySetFunction::kMacro;
            ShowMacro(record);
            break;
        case AssignmentType::kRecoilKey:
            function = KeySetFunction::kRecoilKey;
            ChooseRow(recoilCombo_, record.param1);
            break;
        case AssignmentType::kOfficePage:
            function = KeySetFunction::kOfficeShortcut;
            ChooseRow(officeCombo_, -1);
            break;
        default:
            break;
        }
    }
    ShowFunction(function);
}

// Picks the first visible function row whose user data equals index. The tab is then selected by
// that same index, so the tabs must follow the function numbers. With no such row, the editor
// layout is hidden and the hint is shown.
void CKeySetControlUI::ShowFunction(int index)
{
    int row = -1;
    if (functionCombo_ && index >= 0)
        for (int i = 0; i < functionCombo_->GetCount() && row < 0; ++i) {
            ui::Control* item = functionCombo_->GetItemAt(i);
            if (FunctionOf(item) == index && item->IsOwnVisible())
                row = i;
        }
    if (layout_)
        layout_->SetVisible(row >= 0);
    if (hint_)
        hint_->SetVisible(row < 0);
    if (row < 0)
        return;
    functionCombo_->SelectItem(row, false, false);
    if (functionTabs_)
        functionTabs_->SelectItem(index, false);
}

int CKeySetControlUI::ShowKeyRecord(const KeyAssignment& record)
{
    // A param1 of 0 means a plain key looked up by param2.
    if (record.param1 == 0) {
        const int row = KeyCodeTable::FindByAssignment(AssignmentType::kKey, 0, record.param2);
        if (row >= 0) {
            SelectModifier(0);
            SetKeyText(KeyCodeTable::kRows[static_cast<size_t>(row)].nameKey);
        } else {
            // Nothing to show: the record says no key at all from now on.
            SelectModifier(-1);
            SetKeyText({});
            current_.param1 = 0;
            current_.param2 = 0;
        }
        return KeySetFunction::kKeyboardKey;
    }
    // A single modifier bit maps back to options 1 to 4. For example, option 3 is built as param1
    // 4 and shown again as the option of the row whose param1 is 4. Any param1 above 8 is read as
    // an office shortcut.
    if (record.param1 <= 8) {
        // The left-hand modifiers are the first four rows, in option order.
        int option = 0;
        for (int row = 0; row < 4; ++row)
            if (KeyCodeTable::kRows[static_cast<size_t>(row)].param1 == record.param1)
                option = row + 1;
        SelectModifier(option);
        const int key = KeyCodeTable::FindByAssignment(AssignmentType::kKey, 0, record.param2, KeyCodeTable::kModifierRows);
        SetKeyText(key >= 0 ? KeyCodeTable::kRows[static_cast<size_t>(key)].nameKey : std::string_view());
        return KeySetFunction::kKeyboardKey;
    }
    ChooseRow(officeCombo_, KeyFunctionTables::Find(KeyFunctionTables::kOfficeShortcuts, record));
    return KeySetFunction::kOfficeShortcut;
}

void CKeySetControlUI::ShowSwingOrWheel(const KeyAssignment& record, bool wheel)
{
    // param1 holds the delay in its high nibble and the speed in its low nibble. Bit 7 of param2
    // selects the second direction row, and its low seven bits hold the count. For the wheel, that
    // count is shown as 128 minus itself, so a stored 0xFD (count 125) shows 3.
    const bool highBit = (record.param2 & 0x80) != 0;
    const int count = record.param2 & 0x7F;
    SetNumber(wheel ? wheelDelay_ : swingDelay_, record.param1 >> 4);
    SetNumber(wheel ? wheelSpeed_ : swingSpeed_, record.param1 & 0x0F);
    SetNumber(wheel ? wheelCount_ : swingCount_, wheel && highBit ? 128 - count : count);
    ChooseRow(wheel ? wheelCombo_ : swingCombo_, highBit ? 1 : 0);
}

void CKeySetControlUI::ShowMacro(const KeyAssignment& record)
{
    const int macros = macroCombo_ ? macroCombo_->GetCount() : 0;
    // A macro index past the list shows no macro and no mode, and hides the cycle field.
    const bool known = record.param1 < macros;
    const bool cycled = record.type == AssignmentType::kMacroCycled;
    ChooseRow(macroCombo_, known ? record.param1 : -1);
    if (cycled) {
        ChooseRow(macroModeCombo_, known ? kMacroCycleItem : -1);
        SetNumber(macroCycles_, record.param2);
    } else {
        ChooseRow(macroModeCombo_, known ? record.param2 : -1);
    }
    if (macroCycleLayout_)
        macroCycleLayout_->SetVisible(cycled && known);
}

// Building.

KeyAssignmentEntry CKeySetControlUI::BuildAssignment()
{
    // Starting from current_ keeps keyIndex, and for a keyboard key keeps the param2 that
    // TakeCapturedKey set. If no row is chosen for a table function, a macro or the recoil key,
    // the record is left as it was.
    KeyAssignment record = current_;
    const int function = GetChosenFunction();
    switch (function) {
    case KeySetFunction::kMouseButton:
    case KeySetFunction::kDpi:
    case KeySetFunction::kMedia:
    case KeySetFunction::kSystem:
    case KeySetFunction::kOfficeShortcut:
        BuildFromTable(function, record);
        break;
    case KeySetFunction::kSwing:
    case KeySetFunction::kWheel:
        BuildSwingOrWheel(record, function == KeySetFunction::kWheel);
        break;
    case KeySetFunction::kFire:
        record.type = AssignmentType::kFire;
        record.param1 = static_cast<uint8_t>(ReadNumber(fireInterval_));
        record.param2 = static_cast<uint8_t>(ReadNumber(fireShots_));
        break;
    case KeySetFunction::kKeyboardKey: {
        record.type = AssignmentType::kKey;
        const int option = GetSelectedModifier();
        // Options 1 to 4 give bits 1, 2, 4 and 8. Option 0 or no option gives 0.
        record.param1 = option >= 1 ? static_cast<uint8_t>(1u << (option - 1)) : 0;
        if (!keyText_ || keyText_->GetText().empty())
            record.param2 = 0;
        break;
    }
    case KeySetFunction::kMacro:
        BuildMacro(record);
        break;
    case KeySetFunction::kRecoilKey: {
        const int row = ChosenRow(recoilCombo_);
        if (row >= 0) {
            record.type = AssignmentType::kRecoilKey;
            record.param1 = static_cast<uint8_t>(row);
            record.param2 = 0;
        }
        break;
    }
    // The default function, or no choice at all, restores the default record.
    default:
        record.type = default_.type;
        record.param1 = default_.param1;
        record.param2 = default_.param2;
        break;
    }
    current_ = record;
    return {current_, default_};
}

bool CKeySetControlUI::BuildFromTable(int function, KeyAssignment& record) const
{
    const ui::Combo* combo = nullptr;
    switch (function) {
    case KeySetFunction::kMouseButton:
        combo = mouseKeyCombo_;
        break;
    case KeySetFunction::kDpi:
        combo = dpiCombo_;
        break;
    case KeySetFunction::kMedia:
        combo = mediaCombo_;
        break;
    case KeySetFunction::kSystem:
        combo = systemCombo_;
        break;
    // Every function not listed, in practice the office shortcut, uses the office combo.
    default:
        combo = officeCombo_;
        break;
    }
    const auto table = KeyFunctionTables::ForFunction(function);
    const int row = ChosenRow(combo);
    // Nothing chosen yet: the key keeps what it does.
    if (row < 0 || static_cast<size_t>(row) >= table.size())
        return false;
    const KeyAssignment& chosen = table[static_cast<size_t>(row)].record;
    record.type = chosen.type;
    record.param1 = chosen.param1;
    record.param2 = chosen.param2;
    return true;
}

void CKeySetControlUI::BuildSwingOrWheel(KeyAssignment& record, bool wheel) const
{
    record.type = wheel ? AssignmentType::kWheel : AssignmentType::kSwing;
    const int delay = ReadNumber(wheel ? wheelDelay_ : swingDelay_);
    const int speed = ReadNumber(wheel ? wheelSpeed_ : swingSpeed_);
    // Only the low four bits of each value are kept, so a delay of 17 is stored as 1.
    record.param1 = static_cast<uint8_t>((delay & 0x0F) << 4 | (speed & 0x0F));
    const int count = ReadNumber(wheel ? wheelCount_ : swingCount_);
    switch (ChosenRow(wheel ? wheelCombo_ : swingCombo_)) {
    case 0:
        record.param2 = static_cast<uint8_t>(count & 0x7F);
        break;
    case 1:
        // Right for a swing; down for the wheel, as a negative count.
        record.param2 = wheel ? static_cast<uint8_t>((128 - count) | 0x80) : static_cast<uint8_t>(count | 0x80);
        break;
    default:
        break;
    }
}

bool CKeySetControlUI::BuildMacro(KeyAssignment& record) const
{
    const int chosen = ChosenRow(macroCombo_);
    const int count = macroCombo_ ? macroCombo_->GetCount() : 0;
    // With no valid macro chosen, the record is left untouched, including its type.
    if (chosen < 0 || chosen >= count)
        return false;
    record.param1 = static_cast<uint8_t>(chosen);
    const int mode = ChosenRow(macroModeCombo_);
    if (mode == kMacroCycleItem) {
        record.type = AssignmentType::kMacroCycled;
        record.param2 = static_cast<uint8_t>(ReadNumber(macroCycles_));
    } else {
        record.type = AssignmentType::kMacro;
        record.param2 = static_cast<uint8_t>(mode);
    }
    return true;
}

// The user's choices.

int CKeySetControlUI::GetChosenFunction() const
{
    const int row = ChosenRow(functionCombo_);
    return row < 0 ? -1 : FunctionOf(functionCombo_->GetItemAt(row));
}

void CKeySetControlUI::OnFunctionChosen()
{
    const int function = GetChosenFunction();
    if (function < 0)
        return;
    if (functionTabs_)
        functionTabs_->SelectItem(function, false);
    // Choosing the keyboard function clears the key and the modifier, so the next captured key
    // starts fresh.
    if (function == KeySetFunction::kKeyboardKey) {
        SetKeyText({});
        SelectModifier(-1);
    }
    // An empty number field counts as 0: it shows so.
    for (ui::Edit* edit : {swingCount_, swingDelay_, swingSpeed_, wheelCount_, wheelDelay_, wheelSpeed_, fireInterval_,
                           fireShots_, macroCycles_})
        if (edit && edit->GetText().empty())
            SetNumber(edit, 0);
}

void CKeySetControlUI::OnMacroModeChosen()
{
    if (macroCycleLayout_)
        macroCycleLayout_->SetVisible(ChosenRow(macroModeCombo_) == kMacroCycleItem);
}

bool CKeySetControlUI::TakeCapturedKey(uint32_t keyMessage, const HookKeyRecord& record)
{
    // Only the extended bit is compared, so the left and right copies of a key are told apart.
    const uint32_t side = record.flags & KeyHookFlag::kExtended;
    if (!KeyMessage::IsPress(keyMessage)) {
        // A release clears the held key only when it matches in scan code and side, and it is
        // never taken.
        if (record.scanCode == heldScanCode_ && side == heldFlags_)
            heldScanCode_ = 0;
        return false;
    }
    // A held key repeats its press: the first one counts.
    if (record.autoRepeat || (record.scanCode != 0 && record.scanCode == heldScanCode_ && side == heldFlags_))
        return false;
    // Marked as held before the checks below, so even an unusable key's repeats are ignored.
    heldScanCode_ = record.scanCode;
    heldFlags_ = side;
    const int row = KeyCodeTable::FindByScanCode(static_cast<uint8_t>(record.scanCode), record.Extended());
    if (record.scanCode == 0 || record.scanCode > 0xFF || row < 0)
        return false;
    const KeyCodeRow& key = KeyCodeTable::kRows[static_cast<size_t>(row)];
    if (key.type != AssignmentType::kKey)
        return false;
    uint8_t modifier = 0;
    if (row < KeyCodeTable::kModifierRows) {
        // Left and right give the same option: Ctrl, Shift, Alt, Win.
        SelectModifier((row + 1) % 5 + (row + 1) / 5);
        modifier = BuildAssignment().current.param1;
        SetKeyText({});
    } else {
        // With no option chosen yet, the key goes without a modifier and the "none" option is
        // selected.
        if (GetSelectedModifier() < 0)
            SelectModifier(0);
        else
            modifier = BuildAssignment().current.param1;
        SetKeyText(key.nameKey);
    }
    SetCapturedKey({current_.keyIndex, key.type, modifier, key.param2, 0});
    return true;
}

// Controls.

void CKeySetControlUI::SelectModifier(int option)
{
    for (ui::Option* each : modifiers_)
        if (each)
            each->Selected(false, false);
    // An option of -1, or one out of range, leaves every option cleared.
    if (option >= 0 && option < kModifierOptions && modifiers_[static_cast<size_t>(option)])
        modifiers_[static_cast<size_t>(option)]->Selected(true, false);
}

int CKeySetControlUI::GetSelectedModifier() const
{
    for (int i = 0; i < kModifierOptions; ++i)
        if (modifiers_[static_cast<size_t>(i)] && modifiers_[static_cast<size_t>(i)]->IsSelected())
            return i;
    return -1;
}

// Goes through the hidden label to turn a name key into shown text. An empty key clears the field.
void CKeySetControlUI::SetKeyText(std::string_view nameKey)
{
    if (!keyText_)
        return;
    std::string shown(nameKey);
    // The hidden label looks the name up in the current language.
    if (textLookup_ && !shown.empty()) {
        textLookup_->SetText(shown);
        shown = textLookup_->GetText();
    }
    keyText_->SetText(shown);
}

void CKeySetControlUI::EnableButtons(bool enabled)
{
    // The default button is never enabled or disabled here.
    for (ui::Control* button : {saveButton_, cancelButton_, macroSaveButton_})
        if (button)
            button->SetEnabled(enabled);
}

int CKeySetControlUI::ReadNumber(ui::Edit* edit) const
{
    if (!edit)
        return 0;
    const std::string text = edit->GetText();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // Leading digits are read, so "12a" gives 12 and "-3" gives -3. No number, or one too large
    // for int, gives 0.
    return error == std::errc() ? value : 0;
}

void CKeySetControlUI::SetNumber(ui::Edit* edit, int value)
{
    if (edit)
        edit->SetText(std::to_string(value));
}

int CKeySetControlUI::ChosenRow(const ui::Combo* combo)
{
    return combo ? combo->GetCurSel() : -1;
}

void CKeySetControlUI::ChooseRow(ui::Combo* combo, int row)
{
    if (!combo)
        return;
    // An out-of-range row clears the selection instead.
    if (row < 0 || row >= combo->GetCount())
        row = -1;
    combo->SelectItem(row, false, false);
}
