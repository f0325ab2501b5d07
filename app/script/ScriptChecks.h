#pragma once

#include "app/script/ScriptActions.h"

// Whether a control is in the state an expectation or a wait-for names
// (shown, hidden, enabled, disabled, its text, value, selection, chosen
// row); when not, what it is instead. For the UI thread.
class ScriptChecks {
public:
    static ScriptOutcome Check(const ScriptLine& line, const ui::Control& control, const std::string& label);
};
