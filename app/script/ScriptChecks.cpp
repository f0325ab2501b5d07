/*
 * Judges one control against the condition that an expect or wait-for line carries. It answers an
 * empty ScriptOutcome when the condition holds, and otherwise a failure saying what the control
 * shows instead. Check switches on the line's condition. Visibility goes through
 * ScriptControlLocator::IsShown. Value, selection, row count and chosen row need the control to be
 * of a matching ui type, found by dynamic_cast, and fail with a message when it is not. Nothing on
 * the control is changed, so the same check can be repeated while a wait-for polls.
 */
#include "app/script/ScriptChecks.h"

#include "app/script/ScriptControlLocator.h"
#include "ui/Container.h"
#include "ui/Control.h"
#include "ui/ListItem.h"
#include "ui/ListOwner.h"
#include "ui/Option.h"
#include "ui/Progress.h"

namespace {

// Wraps the text in double quotes so that an empty or blank-edged value stays visible in a
// message; Quoted("") gives just the two quote marks.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

ScriptOutcome ShownState(const ui::Control& control, const std::string& label, bool wanted)
{
    const bool shown = ScriptControlLocator::IsShown(control);
    if (shown == wanted)
        return {};
    // When the control is shown but should not be, the message blames the control itself.
    if (shown)
        return ScriptOutcome::Fail(label + " is visible");
    // When it is not shown but should be, the message tells the two causes apart: if the control's
    // own flag is visible, the fault is put on its window, which also covers a control that has no
    // paint manager or no window.
    return ScriptOutcome::Fail(control.IsVisible() ? "the window of " + label + " is hidden" : label + " is hidden");
}

} // namespace

ScriptOutcome ScriptChecks::Check(const ScriptLine& line, const ui::Control& control, const std::string& label)
{
    switch (line.condition) {
    case ScriptCondition::Visible:
        return ShownState(control, label, true);
    case ScriptCondition::Hidden:
        return ShownState(control, label, false);
    case ScriptCondition::Enabled:
        return control.IsEnabled() ? ScriptOutcome{} : ScriptOutcome::Fail(label + " is disabled");
    case ScriptCondition::Disabled:
        return control.IsEnabled() ? ScriptOutcome::Fail(label + " is enabled") : ScriptOutcome{};
    case ScriptCondition::Text: {
        // The failure message reports only the displayed text, never the raw id that a resource
        // text was looked up by.
        const std::string text = control.GetText();
        // A text from the language file also answers to its text id.
        const bool held = text == line.text || (control.IsResourceText() && control.GetRawText() == line.text);
        return held ? ScriptOutcome{} : ScriptOutcome::Fail("the text of " + label + " is " + Quoted(text));
    }
    case ScriptCondition::Tooltip: {
        const std::string text = control.GetToolTip();
        return text == line.text ? ScriptOutcome{}
                                 : ScriptOutcome::Fail("the tooltip of " + label + " is " + Quoted(text));
    }
    case ScriptCondition::TooltipTitle: {
        const std::string text = control.GetToolTipTitle();
        return text == line.text ? ScriptOutcome{}
                                 : ScriptOutcome::Fail("the tooltip title of " + label + " is " + Quoted(text));
    }
    case ScriptCondition::Value: {
        // Any control that is a ui::Progress, or is derived from it, can answer; any other control
        // fails before a value is read.
        const auto* progress = dynamic_cast<const ui::Progress*>(&control);
        if (!progress)
            return ScriptOutcome::Fail(label + " is no slider or progress bar");
        return progress->GetValue() == line.value
                   ? ScriptOutcome{}
                   : ScriptOutcome::Fail("the value of " + label + " is " + std::to_string(progress->GetValue()));
    }
    case ScriptCondition::Selected: {
        bool selected = false;
        // An option is tried first and a list row second; a control that is neither fails instead
        // of reading as unselected.
        if (const auto* option = dynamic_cast<const ui::Option*>(&control))
            selected = option->IsSelected();
        else if (const auto* row = dynamic_cast<const ui::ListItem*>(&control))
            selected = row->IsSelected();
        else
            return ScriptOutcome::Fail(label + " is no option, check box or row");
        return selected ? ScriptOutcome{} : ScriptOutcome::Fail(label + " is not selected");
    }
    case ScriptCondition::Rows: {
        const auto* list = dynamic_cast<const ui::Container*>(&control);
        // A row count is read only from a control that is both a ui::Container and a
        // ui::ListOwner, and its GetCount is compared with line.rows.
        if (!list || !dynamic_cast<const ui::ListOwner*>(&control))
            return ScriptOutcome::Fail(label + " is no list");
        return list->GetCount() == line.rows
                   ? ScriptOutcome{}
                   : ScriptOutcome::Fail(label + " has " + std::to_string(list->GetCount()) + " rows");
    }
    case ScriptCondition::Item: {
        const auto* owner = dynamic_cast<const ui::ListOwner*>(&control);
        if (!owner)
            return ScriptOutcome::Fail(label + " is no combo or list");
        // GetCurSel below zero means that no row is chosen. For expect-item 2, a result of -1
        // reports "no row of NAME is chosen", and a result of 0 reports "row 0 of NAME is chosen".
        const int current = owner->GetCurSel();
        if (current == line.value)
            return {};
        return ScriptOutcome::Fail(current < 0 ? "no row of " + label + " is chosen"
                                               : "row " + std::to_string(current) + " of " + label + " is chosen");
    }
    }
    // Reached only for a condition value outside the enumerators that the switch handles.
    return ScriptOutcome::Fail("an unknown condition");
}
