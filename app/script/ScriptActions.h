#pragma once

#include "app/script/ScriptLine.h"

#include <string>

namespace ui {
class Control;
} // namespace ui

// What a line found when it did not hold.
struct ScriptOutcome {
    bool ok = true;
    std::string found;

    static ScriptOutcome Fail(std::string found) { return {false, std::move(found)}; }
};

// The user's actions on a control, made through its window's input path (the
// paint manager's pointer and key events), so hit testing, visibility and
// the enabled state apply as they do for a user: a control the user cannot
// reach fails the action and gets no event. `label` names the control in
// what they report. For the UI thread.
class ScriptActions {
public:
    // A press and release at the control's centre.
    static ScriptOutcome Click(ui::Control& control, const std::string& label);
    // A press at the centre of `from`, the pointer moved in steps to the
    // centre of `to` with the button held, the release there.
    static ScriptOutcome Drag(ui::Control& from, const std::string& fromLabel, ui::Control& to,
                              const std::string& toLabel);
    // A slider dragged by its thumb to the value (when the track has no pixel
    // for it, the value is set while the thumb is held, so the release still
    // reports it); a progress bar set, with "valuechanged".
    static ScriptOutcome SetValue(ui::Control& control, const std::string& label, int value);
    // A click into the edit, its text replaced as the host's editor hands
    // typed text over (filters and length limit apply), the focus taken away.
    static ScriptOutcome TypeText(ui::Control& control, const std::string& label, const std::string& text);
    // A row of a list clicked, or of a combo: a click opens the drop-down, a
    // click on the row there chooses it.
    static ScriptOutcome ChooseItem(ui::Control& control, const std::string& label, int index);
    // The control given the focus, then the key pressed and released.
    static ScriptOutcome PressKey(ui::Control& control, const std::string& label, const ScriptKeyStroke& key);

    // Why the user cannot act on the control (hidden, disabled), or nothing.
    static ScriptOutcome Reachable(const ui::Control& control, const std::string& label);
};
