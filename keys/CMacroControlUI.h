#pragma once

#include "keys/HookRecords.h"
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
//
// The editor and recorder: events recorded from the input hook's messages
// in three timings, inserted mouse buttons and moves, moving and deleting
// events. The editing operations only change the rows: the main window
// saves and has the device written after each.
class CMacroControlUI : public ui::HorizontalLayout {
public:
    static constexpr int kRowHeight = 30;
    static constexpr int kMaxEvents = 250;
    static constexpr uint32_t kScrollTimer = 4101;
    static constexpr uint32_t kScrollDelayMs = 50;
    static constexpr uint16_t kDefaultFixedTime = 50;

    // How recorded events get their delays: the time between them, the
    // fixed time, or none.
    enum class Timing { Record = 1, Constant = 2, Ignore = 3 };
    enum class Move { Up, Down, Top, Bottom };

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

    // The recorder. The start button records with constant time when
    // "macro_check_time" is selected.
    Timing ButtonTiming() const;
    // Enters the recording state for hook mode 4, 8, 16 or 32; `now` is the
    // input hook's clock. Constant timing takes the fixed time from its edit.
    void StartRecording(int hookMode, Timing timing, uint64_t now);
    void StopRecording();
    bool IsRecording() const { return recordingMode_ != 0; }
    int RecordingMode() const { return recordingMode_; }
    Timing GetTiming() const { return timing_; }
    uint16_t GetFixedTime() const { return fixedTime_; }
    // Only the window's own input is recorded: the page says so.
    void ShowFocusHint(bool show);

    // The input hook's recording messages, one handler each; they answer
    // whether the rows changed.
    bool OnKbMacro(uint32_t keyMessage, const HookKeyRecord& record);
    bool OnKbMacroPrevious(uint32_t keyMessage, const HookKeyRecord& record);
    bool OnKbMacroLater(uint32_t keyMessage, const HookKeyRecord& record);
    bool OnKbMacroSingle(uint32_t keyMessage, const HookKeyRecord& record);
    bool OnMsMacro(uint32_t mouseMessage, const HookMouseRecord& record);
    bool OnMsMacroPrevious(uint32_t mouseMessage, const HookMouseRecord& record);
    bool OnMsMacroLater(uint32_t mouseMessage, const HookMouseRecord& record);
    bool OnMsMacroSingle(uint32_t mouseMessage, const HookMouseRecord& record);

    // Editing; each answers whether the rows changed.
    bool MoveSelectedEvent(Move move);
    bool DeleteSelectedEvent();
    bool DeleteAllEvents();
    // A menu item "left_down" ... "back_click": the press, the release or both.
    bool InsertMouseEvent(std::string_view menuItem);
    // "macro_inset_moveleftkey_btn" ... "macro_inset_movedownkey_btn": a move
    // by the distance in its edit.
    bool InsertMove(std::string_view buttonName);

    int GetSelectedEvent() const;
    void SelectEvent(int index);
    // The stored event of row `index` (null outside) and its delay cell.
    Json::Value GetEvent(int index) const;
    std::string GetDelayText(int index) const;

    void DoEvent(ui::UiEvent& event) override;

private:
    bool OnKey(int mode, uint32_t keyMessage, const HookKeyRecord& record);
    bool OnMouse(int mode, uint32_t mouseMessage, const HookMouseRecord& record);
    // Places a recorded event as the mode says; false when it is dropped.
    bool Record(Json::Value event, uint64_t tick);
    bool ReplaceSelected(uint8_t type, uint8_t button);
    bool InsertAfterSelection(const Json::Value& event);
    bool InStopButton(ui::Point screen) const;
    void InsertEventRow(int index, const Json::Value& event, const std::string& delayText);
    void SetRowDelay(int index, uint16_t delay);
    void ScrollLater();
    void SetRecordingLook(bool recording);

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

    int recordingMode_ = 0;
    Timing timing_ = Timing::Record;
    uint16_t fixedTime_ = kDefaultFixedTime;
    uint64_t lastTick_ = 0;
    // The key last pressed while recording, to drop its repeats.
    bool keyHeld_ = false;
    uint32_t heldScanCode_ = 0;
    bool heldExtended_ = false;
};
