#pragma once

#include "keys/MacroListDocument.h"
#include "ui/HorizontalLayout.h"

#include <json/value.h>
#include <string>
#include <vector>

namespace ui {
class Control;
class Edit;
class List;
} // namespace ui

// The macro page of a mouse or keyboard: the device's macro list
// ("macro.config" in its data folder) in "macro_name_list", the selected
// macro's events in "macro_action_list" (one row per event with its name, its
// action and an editable delay) and the list operations: add, delete,
// rename, import, export, load and save. Its inner layout is
// "XML\CustomControlXML\MacroControl.xml"; the device page finds it by the
// name "MacroControlItem".
//
// Every change of the list reads the list file again, finds the selected
// macro in it by its Guid, changes it and writes it back whole; a list file
// that no longer holds the macro, or does not parse, is rebuilt from the
// rows the page shows. The page never asks the user: the main window asks
// first and tells the key-set panel and the device what changed.
// Controls are found by name on first use; a missing one leaves its part
// out. UI thread only.
class CMacroControlUI : public ui::HorizontalLayout {
public:
    static constexpr int kRowHeight = 30;

    enum class RenameResult { NoSelection, Blank, NameInUse, Done };

    std::string_view GetClass() const override;
    bool IsClass(std::string_view name) const override;

    // The device's data folder, ending in '/'.
    void SetMacroFolder(std::string folder) { folder_ = std::move(folder); }
    const std::string& GetMacroFolder() const { return folder_; }
    std::string ListPath() const { return folder_ + MacroListDocument::kFileName; }

    // Fills the list from the list file and selects (and loads) its first
    // macro; nothing while no folder is set.
    void LoadMacroList();
    std::vector<std::string> GetMacroNames() const;
    int GetMacroCount() const;
    // The selected row; -1 also when the list is empty.
    int GetSelectedMacro() const;
    std::string GetSelectedGuid() const;

    // A new macro at the end of the list, selected; the empty text when the
    // list is full or could not be written.
    std::string AddMacro();
    // Removes the selected macro from the list file and then its file (when
    // no entry names it any more), selects the first macro; answers the
    // position the macro had in the list file (the index key assignments
    // carry), or -1 when nothing was removed.
    int DeleteSelectedMacro();
    // Renames the selected macro to `name` (kept as typed, compared trimmed
    // and without regard to case); `index` receives the selected row.
    RenameResult RenameSelectedMacro(const std::string& name, int& index);
    std::string GetEditedName() const;
    // A macro file the user chose becomes a new macro, selected and loaded;
    // the empty text when the list is full or nothing could be made.
    std::string ImportMacro(const std::string& path);
    // Copies the selected macro's file byte for byte to `path`.
    bool ExportSelectedMacro(const std::string& path) const;

    // Shows the selected macro's events; enables the editing controls.
    void LoadSelectedMacro();
    // Writes the rows into the selected macro's file. Answers the number of
    // events written, -1 when nothing was written.
    int SaveSelectedMacro();
    int GetEventCount() const;

    // The macro file of the selected macro ("" when it names none).
    std::string SelectedMacroPath() const;

private:
    void FindControls();
    // The list file as it is now, or the rows when it does not hold
    // `guid` (any list when guid is empty).
    MacroListDocument ListToEdit(const std::string& guid) const;
    MacroListDocument ShownList() const;
    // Makes the rows follow `list` and selects the row of `guid`, loading it.
    void Show(const MacroListDocument& list, const std::string& guid);
    void AddEventRow(const Json::Value& event);
    void EnableEditing(bool enabled);
    std::string NewGuid(const MacroListDocument& list) const;

    std::string folder_;
    bool found_ = false;
    ui::List* nameList_ = nullptr;
    ui::Edit* nameEdit_ = nullptr;
    ui::List* actionList_ = nullptr;
    ui::Control* emptyHint_ = nullptr;
    ui::Control* noActionsHint_ = nullptr;
    std::vector<ui::Control*> editing_;
};
