/*
 * Searches every registered window for controls with a given name and picks the one that a script
 * line means. AllNamed sets the window order, walks each window's control tree and gathers the
 * matches without repeats. Find chooses among those matches, either by ordinal or by what the user
 * sees. StillThere repeats the search to learn whether a control held from an earlier step is
 * still in a tree. The registry is asked afresh on every call, so windows opened or closed by the
 * previous line are taken into account.
 */
#include "app/script/ScriptControlLocator.h"

#include "ui/AttributeValue.h"
#include "ui/Control.h"
#include "ui/PaintManager.h"
#include "ui/WindowImplBase.h"
#include "ui/WindowRegistry.h"

#include <algorithm>

bool ScriptControlLocator::IsShown(const ui::Control& control)
{
    const ui::PaintManager* manager = control.GetManager();
    const ui::WindowImplBase* window = manager ? manager->GetWindow() : nullptr;
    // A control that has no paint manager, or whose manager has no window, counts as not shown.
    return control.IsVisible() && window && window->IsVisible();
}

std::vector<ui::Control*> ScriptControlLocator::AllNamed(const std::string& name) const
{
    // A modal window open over the others comes first (the newest first): it
    // is where the user works while it is open.
    const std::vector<ui::WindowHandle> all = ui::WindowRegistry::Instance().AllWindows();
    std::vector<ui::WindowHandle> order;
    // Walking the registry list from its end puts the most recent modal window first.
    for (auto handle = all.rbegin(); handle != all.rend(); ++handle)
        if (const ui::WindowImplBase* window = ui::WindowRegistry::Instance().Find(*handle);
            window && window->IsModal())
            order.push_back(*handle);
    // The main window comes next, ahead of any other non-modal window, whatever its place in the
    // registry.
    order.push_back(mainWindow_);
    // The remaining windows keep registry order, and any window already listed is skipped.
    for (ui::WindowHandle handle : all)
        if (std::find(order.begin(), order.end(), handle) == order.end())
            order.push_back(handle);
    std::vector<ui::Control*> found;
    for (ui::WindowHandle handle : order) {
        ui::WindowImplBase* window = ui::WindowRegistry::Instance().Find(handle);
        // Windows that the registry no longer finds, or that have no root control yet, are
        // skipped.
        if (!window || !window->GetPaintManager().GetRoot())
            continue;
        ui::PaintManager& manager = window->GetPaintManager();
        // The name match ignores case. Returning false keeps FindIf walking the whole tree, so
        // every match is gathered, not just the first one.
        manager.GetRoot()->FindIf([&](ui::Control* control) {
            // A combo's drop-down lends its rows: they are met twice.
            if (ui::EqualsNoCase(control->GetName(), name) &&
                std::find(found.begin(), found.end(), control) == found.end())
                found.push_back(control);
            return false;
        });
    }
    return found;
}

ScriptControlLocator::Match ScriptControlLocator::Find(const ScriptControlRef& ref) const
{
    const std::vector<ui::Control*> named = AllNamed(ref.name);
    if (named.empty())
        return {nullptr, "there is no control named " + ref.name};
    // The ordinal counts from 1 in the combined window and tree order. With three matches,
    // "name#4" fails with "there are only 3 controls named name", while "name#2" takes named[1].
    if (ref.ordinal > 0) {
        if (static_cast<size_t>(ref.ordinal) > named.size())
            return {nullptr, "there are only " + std::to_string(named.size()) + " controls named " + ref.name};
        return {named[static_cast<size_t>(ref.ordinal) - 1], {}};
    }
    // A modal window is what the user works in: the front-most one's
    // controls come before those of the windows it holds disabled.
    const std::vector<ui::WindowHandle> windows = ui::WindowRegistry::Instance().AllWindows();
    // The newest modal window is tried first. A match counts only if it belongs to that window's
    // paint manager and is shown.
    for (auto handle = windows.rbegin(); handle != windows.rend(); ++handle) {
        const ui::WindowImplBase* window = ui::WindowRegistry::Instance().Find(*handle);
        if (!window || !window->IsModal())
            continue;
        for (ui::Control* control : named)
            if (control->GetManager() == &window->GetPaintManager() && IsShown(*control))
                return {control, {}};
    }
    // With no shown match in any modal window, the first shown match in the overall order wins.
    for (ui::Control* control : named)
        if (IsShown(*control))
            return {control, {}};
    // When no match is shown, the first match is still returned, so the following check or action
    // has a control to report on.
    return {named.front(), {}};
}

bool ScriptControlLocator::StillThere(const ui::Control* control, const std::string& name) const
{
    const std::vector<ui::Control*> named = AllNamed(name);
    // A pointer comparison: true only when this very control is among the current matches for the
    // name.
    return std::find(named.begin(), named.end(), control) != named.end();
}
