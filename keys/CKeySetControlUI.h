#pragma once

#include "device/driver/KeyAssignment.h"
#include "keys/HookRecords.h"
#include "ui/HorizontalLayout.h"
#include "ui/WindowHandle.h"

#include <array>
#include <string>
#include <vector>

namespace ui {
class Combo;
class Edit;
class Option;
class TabLayout;
} // namespace ui

// The key-set panel of a mouse or keyboard page: shows what the selected key
// does and lets the user choose another function with its parameters. Its
// inner layout is "XML\CustomControlXML\KeySetControl.xml"; the device page
// finds it by the name "KeySetControlItem".
//
// The panel keeps the current and the factory assignment of the key it
// shows. It never stores anything itself: the main window handles its
// notifications, has it build the record (BuildAssignment) and hands the
// result to the device, which keeps it in the profile and writes the key
// table. Choosing combo rows from the program never notifies; only the
// user's choices do. Controls are found once (InitControls); a control the
// layout leaves out leaves its part out. UI thread only.
class CKeySetControlUI : public ui::HorizontalLayout {
public:
    static constexpr int kKindKeyboard = 1;
    static constexpr int kKindMouse = 2;
    static constexpr int kModifierOptions = 5;
    // "keyset_macro_over_combo": items 0 to 3 pass a repeat mode to the
    // device, item 4 plays the macro a number of times.
    static constexpr int kMacroCycleItem = 4;
    static constexpr int kMacroRowHeight = 30;

    std::string_view GetClass() const override;
    bool IsClass(std::string_view name) const override;

    void InitControls();
    // 1 keyboard, 2 mouse: a keyboard is offered neither the DPI functions
    // nor the recoil keys.
    void SetDeviceKind(int kind);
    int GetDeviceKind() const { return deviceKind_; }
    void SetOwnerWindow(ui::WindowHandle window) { owner_ = window; }
    ui::WindowHandle GetOwnerWindow() const { return owner_; }

    // The device's macros in list order, one row each in the macro combo,
    // none selected afterwards.
    void SetMacroNames(const std::vector<std::string>& names);
    void RemoveMacroName(int index);
    void RenameMacroName(int index, const std::string& name);

    // Stores the key's current and factory assignment and shows the current.
    void SetAssignment(const KeyAssignmentEntry& entry);
    KeyAssignmentEntry GetAssignment() const { return {current_, default_}; }
    // No key is chosen: the editing area is hidden (its hint shown instead).
    void ClearAssignment();
    void ShowDefault();
    void ShowCurrent();
    // Overwrites type, param1 and param2 of the current record; the controls
    // stay as they are.
    void SetCapturedKey(const KeyAssignment& bytes);
    // The current record as the controls choose it, stored as current and
    // answered with the factory one.
    KeyAssignmentEntry BuildAssignment();

    // The modifier options "key_ComBox_check_" 0 (none), 1 Ctrl, 2 Shift,
    // 3 Alt, 4 Win; -1 for none of them.
    void SelectModifier(int option);
    int GetSelectedModifier() const;
    // Shows the translation of a name key in the key field.
    void SetKeyText(std::string_view nameKey);
    void EnableButtons(bool enabled);
    // Whether the editing area ("keyset_layout") is shown.
    bool IsEditing() const;

    // The user chose function row `item` of "keyset_function_combo": its
    // page of "function_switch_tablayout" is shown (the key function starts
    // empty). The caller then applies the change.
    void OnFunctionChosen();
    // The user chose a row of "keyset_macro_over_combo": the cycle count is
    // offered for its last row only.
    void OnMacroModeChosen();
    // A key event of the key capture. Presses of keys of the key table set
    // the key function: a modifier selects its option, another key becomes
    // the key, with the chosen modifier. Answers true when the current
    // record changed and the caller applies it; releases and held keys
    // repeating are left out.
    bool TakeCapturedKey(uint32_t keyMessage, const HookKeyRecord& record);

    // The function index of the chosen row of the function combo; -1 when
    // none is chosen.
    int GetChosenFunction() const;

private:
    void ShowRecord(const KeyAssignment& record);
    // Shows function `index` (its combo row and tab page), or hides the
    // editing area when the combo has no row for it.
    void ShowFunction(int index);
    int ShowKeyRecord(const KeyAssignment& record);
    void ShowSwingOrWheel(const KeyAssignment& record, bool wheel);
    void ShowMacro(const KeyAssignment& record);
    bool BuildFromTable(int function, KeyAssignment& record) const;
    bool BuildMacro(KeyAssignment& record) const;
    void BuildSwingOrWheel(KeyAssignment& record, bool wheel) const;
    int ReadNumber(ui::Edit* edit) const;
    void SetNumber(ui::Edit* edit, int value);
    static int ChosenRow(const ui::Combo* combo);
    static void ChooseRow(ui::Combo* combo, int row);

    int deviceKind_ = kKindMouse;
    ui::WindowHandle owner_;
    KeyAssignment current_;
    KeyAssignment default_;
    // The key last pressed in the capture, so a held key repeating is one
    // press; cleared by its release.
    uint32_t heldScanCode_ = 0;
    uint32_t heldFlags_ = 0;

    bool found_ = false;
    ui::Control* layout_ = nullptr;
    ui::Control* hint_ = nullptr;
    ui::Combo* functionCombo_ = nullptr;
    ui::TabLayout* functionTabs_ = nullptr;
    ui::Combo* mouseKeyCombo_ = nullptr;
    ui::Combo* swingCombo_ = nullptr;
    ui::Edit* swingCount_ = nullptr;
    ui::Edit* swingDelay_ = nullptr;
    ui::Edit* swingSpeed_ = nullptr;
    ui::Combo* wheelCombo_ = nullptr;
    ui::Edit* wheelCount_ = nullptr;
    ui::Edit* wheelDelay_ = nullptr;
    ui::Edit* wheelSpeed_ = nullptr;
    ui::Combo* dpiCombo_ = nullptr;
    ui::Edit* fireInterval_ = nullptr;
    ui::Edit* fireShots_ = nullptr;
    ui::Edit* keyText_ = nullptr;
    std::array<ui::Option*, kModifierOptions> modifiers_{};
    ui::Combo* mediaCombo_ = nullptr;
    ui::Combo* systemCombo_ = nullptr;
    ui::Combo* macroCombo_ = nullptr;
    ui::Combo* macroModeCombo_ = nullptr;
    ui::Control* macroCycleLayout_ = nullptr;
    ui::Edit* macroCycles_ = nullptr;
    ui::Combo* recoilCombo_ = nullptr;
    ui::Combo* officeCombo_ = nullptr;
    ui::Control* defaultButton_ = nullptr;
    ui::Control* saveButton_ = nullptr;
    ui::Control* cancelButton_ = nullptr;
    ui::Control* macroSaveButton_ = nullptr;
    ui::Control* textLookup_ = nullptr;
};
