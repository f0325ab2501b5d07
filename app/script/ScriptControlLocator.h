#pragma once

#include "app/script/ScriptLine.h"
#include "ui/WindowHandle.h"

#include <string>
#include <vector>

namespace ui {
class Control;
} // namespace ui

// Finds the control a script line names in the program's windows: a modal
// window open over the others first (the newest first), then the main
// window, then the others in the order they were made, each tree in layout
// order. Several controls may share a name (each page set has its
// own "device_profile_combo"): "NAME#K" takes the K-th, plain NAME the first
// one the user sees in the front-most modal window, else the first one the
// user sees, or the first of all when none is seen. For the UI thread.
class ScriptControlLocator {
public:
    explicit ScriptControlLocator(ui::WindowHandle mainWindow) : mainWindow_(mainWindow) {}

    struct Match {
        ui::Control* control = nullptr;
        std::string problem; // why there is none
    };
    Match Find(const ScriptControlRef& ref) const;
    // Whether a control found before is still in a window under that name
    // (an action may have removed it).
    bool StillThere(const ui::Control* control, const std::string& name) const;

    // Whether the user sees the control: it and every parent are visible and
    // its window is shown (not hidden, not minimised).
    static bool IsShown(const ui::Control& control);

private:
    std::vector<ui::Control*> AllNamed(const std::string& name) const;

    ui::WindowHandle mainWindow_;
};
