/*
 * Carries out a script's user actions on skinned controls by sending the paint manager the pointer
 * and key events a user would make. Each action first checks that the control can be reached (in a
 * shown window, visible and enabled). Pointer actions also check that the pointer at the control's
 * centre hits the control or a child of it, and fail with a readable reason otherwise. TypeText
 * and ChooseItem are built on Click, and layout is updated before positions are read. Key strokes
 * go first to any key watcher as physical codes and reach the normal key handlers only when
 * nothing took them.
 */
#include "app/script/ScriptActions.h"

#include "app/script/ScriptControlLocator.h"
#include "keys/LinuxKeyCodes.h"
#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/Edit.h"
#include "ui/ListItem.h"
#include "ui/PaintManager.h"
#include "ui/Progress.h"
#include "ui/Slider.h"

#include <array>
#include <utility>

namespace {

// The left-hand modifiers as virtual keys, in the order they go down.
constexpr std::array<std::pair<uint32_t, uint16_t>, 3> kModifierKeys = {
    {{ui::Modifier::Control, 0xA2}, {ui::Modifier::Shift, 0xA0}, {ui::Modifier::Alt, 0xA4}}};

// Presses (or releases, in reverse order) the stroke's modifiers and key as
// the host reports them (the Linux key code plus 8); true when the key was
// taken. Nothing is offered while nothing watches, nor for a key the Linux
// table does not have.
bool OfferPhysicalKey(ui::PaintManager& manager, const ScriptKeyStroke& key, bool pressed)
{
    // Without a row in the Linux table the key has no physical code to offer; without watchers
    // there is nobody to offer it to.
    const LinuxKeyRow* row = LinuxKeyCodes::FindByVirtualKey(static_cast<uint16_t>(key.key));
    if (!row || !manager.HasKeyWatchers())
        return false;
    const auto offer = [&](const LinuxKeyRow* each) {
        // offer returns false for a missing row, so a modifier absent from the table is simply not
        // pressed.
        return each && manager.OnPhysicalKey({each->code + LinuxKeyCodes::kX11Offset, pressed, false});
    };
    bool taken = false;
    if (pressed) {
        // Modifiers go down in the order Control, Shift, Alt before the key; their results are
        // ignored and only the key's result decides taken.
        for (const auto& [modifier, virtualKey] : kModifierKeys)
            if (key.modifiers & modifier)
                offer(LinuxKeyCodes::FindByVirtualKey(virtualKey));
        taken = offer(row);
    } else {
        // The release mirrors the press: the key comes up first, then Alt, Shift and Control.
        taken = offer(row);
        for (auto each = kModifierKeys.rbegin(); each != kModifierKeys.rend(); ++each)
            if (key.modifiers & each->first)
                offer(LinuxKeyCodes::FindByVirtualKey(each->second));
    }
    return taken;
}

// Integer halves round toward zero, so a rect from 0 to 5 has its centre at 2.
ui::Point Centre(const ui::Rect& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

std::string Describe(const ui::Control* control)
{
    if (!control)
        return "nothing";
    // An unnamed control is described by its class, so failure texts always name something.
    return control->GetName().empty() ? std::string(control->GetClass()) : control->GetName();
}

bool IsInside(const ui::Control* inner, const ui::Control* outer)
{
    // Walks up the parents from inner, so the control itself or any of its descendants counts; a
    // null hit is inside nothing.
    for (; inner; inner = inner->GetParent())
        if (inner == outer)
            return true;
    return false;
}

// Where a press meant for the control lands: the point, or why the user
// cannot press the control there.
ScriptOutcome CheckPointer(ui::Control& control, const std::string& label, ui::Point pt)
{
    ui::PaintManager& manager = *control.GetManager();
    const ui::Size client = manager.GetClientSize();
    // Right and bottom edges are outside: a client 100 wide takes x from 0 to 99.
    if (pt.x < 0 || pt.y < 0 || pt.x >= client.cx || pt.y >= client.cy)
        return ScriptOutcome::Fail(label + " lies outside its window");
    // The control found at the point would get the press; if it is neither the target nor inside
    // it, something covers the target.
    ui::Control* hit = manager.FindControl(pt);
    if (!IsInside(hit, &control))
        return ScriptOutcome::Fail("the pointer at " + label + "'s centre (" + std::to_string(pt.x) + ", " +
                                   std::to_string(pt.y) + ") reaches " + Describe(hit));
    return {};
}

ScriptOutcome ReachableAt(ui::Control& control, const std::string& label, ui::Point& centre)
{
    ScriptOutcome reachable = ScriptActions::Reachable(control, label);
    if (!reachable.ok)
        return reachable;
    // Layout is brought up to date so that GetPos gives where the control is drawn now.
    control.GetManager()->UpdateLayout();
    // A zero-size control has no point a user could press.
    if (control.GetPos().IsEmpty())
        return ScriptOutcome::Fail(label + " takes no room on its window");
    centre = Centre(control.GetPos());
    return CheckPointer(control, label, centre);
}

} // namespace

ScriptOutcome ScriptActions::Reachable(const ui::Control& control, const std::string& label)
{
    if (!control.GetManager() || !control.GetManager()->GetWindow())
        return ScriptOutcome::Fail(label + " is in no window");
    if (!control.IsVisible())
        return ScriptOutcome::Fail(label + " is hidden");
    if (!ScriptControlLocator::IsShown(control))
        return ScriptOutcome::Fail("the window of " + label + " is hidden");
    if (!control.IsEnabled())
        return ScriptOutcome::Fail(label + " is disabled");
    return {};
}

ScriptOutcome ScriptActions::Click(ui::Control& control, const std::string& label)
{
    ui::Point centre;
    ScriptOutcome reachable = ReachableAt(control, label, centre);
    if (!reachable.ok)
        return reachable;
    ui::PaintManager& manager = *control.GetManager();
    // The move comes before the press so hover state is set as a real pointer would set it; down
    // and up at one point make the click.
    manager.OnPointerMove(centre);
    manager.OnButtonDown(centre);
    manager.OnButtonUp(centre);
    return {};
}

ScriptOutcome ScriptActions::Drag(ui::Control& from, const std::string& fromLabel, ui::Control& to,
                                  const std::string& toLabel)
{
    ui::Point start;
    ScriptOutcome reachable = ReachableAt(from, fromLabel, start);
    if (!reachable.ok)
        return reachable;
    ui::Point end;
    reachable = ReachableAt(to, toLabel, end);
    if (!reachable.ok)
        return reachable;
    // The events go to a single manager, so both ends must share it.
    if (to.GetManager() != from.GetManager())
        return ScriptOutcome::Fail(fromLabel + " and " + toLabel + " are in different windows");
    ui::PaintManager& manager = *from.GetManager();
    manager.OnPointerMove(start);
    manager.OnButtonDown(start);
    // Steps as a hand's movement sends them, so what follows the pointer
    // (a selection frame) passes every control on the way.
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step)
        manager.OnPointerMove({start.x + (end.x - start.x) * step / kSteps, start.y + (end.y - start.y) * step / kSteps});
    manager.OnButtonUp(end);
    return {};
}

ScriptOutcome ScriptActions::SetValue(ui::Control& control, const std::string& label, int value)
{
    auto* progress = dynamic_cast<ui::Progress*>(&control);
    if (!progress)
        return ScriptOutcome::Fail(label + " is no slider or progress bar");
    const int least = progress->GetMinValue();
    const int most = progress->GetMaxValue();
    // The range is checked before reachability, so an out-of-range value fails even on a hidden
    // control.
    if (value < least || value > most)
        return ScriptOutcome::Fail(label + " takes values from " + std::to_string(least) + " to " +
                                   std::to_string(most));
    auto* slider = dynamic_cast<ui::Slider*>(progress);
    // A plain progress bar has no thumb to drag, so its value is set directly and valuechanged is
    // sent for the listeners.
    if (!slider) {
        ScriptOutcome reachable = Reachable(control, label);
        if (!reachable.ok)
            return reachable;
        progress->SetValue(value);
        control.GetManager()->SendNotify(progress, "valuechanged");
        return {};
    }
    const int step = slider->GetChangeStep();
    // Values must lie on the step grid from the minimum, except the maximum itself: with min 0,
    // max 100 and step 30, the values 60 and 100 pass and 50 fails.
    if ((value - least) % step != 0 && value != most)
        return ScriptOutcome::Fail(label + " moves in steps of " + std::to_string(step) + " from " +
                                   std::to_string(least));
    ScriptOutcome reachable = Reachable(control, label);
    if (!reachable.ok)
        return reachable;
    ui::PaintManager& manager = *control.GetManager();
    manager.UpdateLayout();
    const ui::Point from = Centre(slider->GetThumbRect());
    // The press lands on the thumb, so what lies over the thumb, not over the slider's centre, is
    // checked.
    ScriptOutcome pressable = CheckPointer(control, label, from);
    if (!pressable.ok)
        return pressable;
    // ThumbRectAt gives where the thumb sits at the value, so the drag ends at its centre.
    const ui::Point to = Centre(slider->ThumbRectAt(value));
    manager.OnPointerMove(from);
    manager.OnButtonDown(from);
    manager.OnPointerMove(to);
    // When the drag leaves the slider on another value, the asked value is set before the button
    // comes up.
    if (slider->GetValue() != value)
        slider->SetValue(value);
    manager.OnButtonUp(to);
    return {};
}

ScriptOutcome ScriptActions::TypeText(ui::Control& control, const std::string& label, const std::string& text)
{
    auto* edit = dynamic_cast<ui::Edit*>(&control);
    if (!edit)
        return ScriptOutcome::Fail(label + " is no edit");
    if (edit->IsReadOnly())
        return ScriptOutcome::Fail(label + " is read-only");
    // The click gives the edit the focus as a user's click would; an edit that does not take it
    // fails below.
    ScriptOutcome clicked = Click(control, label);
    if (!clicked.ok)
        return clicked;
    ui::PaintManager& manager = *control.GetManager();
    if (manager.GetFocus() != edit)
        return ScriptOutcome::Fail(label + " did not take the focus when clicked");
    // The text goes in through SetTextFromHost, EditTextChanged reports it to the manager, and the
    // focus is then cleared.
    edit->SetTextFromHost(text);
    manager.EditTextChanged(edit);
    manager.SetFocus(nullptr);
    return {};
}

ScriptOutcome ScriptActions::ChooseItem(ui::Control& control, const std::string& label, int index)
{
    auto* owner = dynamic_cast<ui::ListOwner*>(&control);
    auto* rows = dynamic_cast<ui::Container*>(&control);
    // Both casts must succeed: ListOwner marks a combo or list, and Container gives the rows by
    // index.
    if (!owner || !rows)
        return ScriptOutcome::Fail(label + " is no combo or list");
    const std::string rowLabel = "row " + std::to_string(index) + " of " + label;
    ui::Control* row = rows->GetItemAt(index);
    // The index counts the container's children; a child that is not a list item is not chosen.
    if (!row || !ui::AsListItem(row))
        return ScriptOutcome::Fail(label + " has no row " + std::to_string(index) + " (it has " +
                                   std::to_string(rows->GetCount()) + " rows)");
    // IsOwnVisible looks at the row itself; the window's state is checked by the final Click.
    if (!row->IsOwnVisible())
        return ScriptOutcome::Fail(rowLabel + " is hidden");
    // A combo is clicked first and must then have a drop-down open before a row can be clicked.
    if (auto* combo = dynamic_cast<ui::Combo*>(&control)) {
        ScriptOutcome opened = Click(control, label);
        if (!opened.ok)
            return opened;
        if (!combo->GetDropDown())
            return ScriptOutcome::Fail(label + " opened no drop-down when clicked");
    }
    // The row is scrolled into view, as the user would scroll to it.
    if (auto* parent = dynamic_cast<ui::Container*>(row->GetParent())) {
        row->GetManager()->UpdateLayout();
        // EnsureVisible needs current positions, hence the layout update just before it.
        parent->EnsureVisible(row);
    }
    return Click(*row, rowLabel);
}

ScriptOutcome ScriptActions::PressKey(ui::Control& control, const std::string& label, const ScriptKeyStroke& key)
{
    ScriptOutcome reachable = Reachable(control, label);
    if (!reachable.ok)
        return reachable;
    ui::PaintManager& manager = *control.GetManager();
    // Keys go to the focused control, so the focus is moved to it first; a control that refuses it
    // fails.
    manager.SetFocus(&control);
    if (manager.GetFocus() != &control)
        return ScriptOutcome::Fail(label + " does not take the focus");
    // While something watches the window's keys (a key capture), the stroke
    // goes to it first as the keyboard sends it; what it takes goes no further.
    const bool taken = OfferPhysicalKey(manager, key, true);
    if (!taken) {
        // The character follows the key down, as a keyboard's typed character follows its press.
        manager.OnKeyDown(key.key, key.modifiers);
        if (!key.text.empty())
            manager.OnChar(key.text);
    }
    // The release is offered whether or not the press was taken, so a watcher never sees a key
    // left down.
    OfferPhysicalKey(manager, key, false);
    // OnKeyUp is sent only to match an OnKeyDown that was sent.
    if (!taken)
        manager.OnKeyUp(key.key, key.modifiers);
    // Typed into the edit itself: the host's editor over it shows the same.
    if (auto* edit = dynamic_cast<ui::Edit*>(manager.GetFocus()))
        manager.EditTextChanged(edit);
    return {};
}
