/*
 * Opens the desktop's keyboard or mouse settings by trying a fixed list of settings programs and
 * keeping the first one that starts. Candidates gives each command line as the program's name
 * followed by its arguments, and Open walks that list in order after pruning running_.
 */
#include "app/DesktopDeviceSettings.h"

#include "base/Trace.h"

#include <algorithm>

std::vector<std::vector<std::string>> DesktopDeviceSettings::Candidates(Page page)
{
    if (page == Page::Keyboard)
        return {{"gnome-control-center", "keyboard"},
                {"systemsettings", "kcm_keyboard"},
                {"cinnamon-settings", "keyboard"},
                {"xfce4-keyboard-settings"},
                {"mate-keyboard-properties"},
                {"lxqt-config-input"}};
    return {{"gnome-control-center", "mouse"},
            {"systemsettings", "kcm_mouse"},
            {"cinnamon-settings", "mouse"},
            {"xfce4-mouse-settings"},
            {"mate-mouse-properties"},
            {"lxqt-config-input"}};
}

bool DesktopDeviceSettings::Open(Page page)
{
    // Ended programs are dropped first, so running_ holds only those still running and does not
    // grow with each call.
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](ExternalProgram& each) { return each.HasEnded(); }),
                   running_.end());
    for (const std::vector<std::string>& command : Candidates(page)) {
        ExternalProgram program;
        if (program.Start(command, true)) {
            Trace("main window: %s started for the desktop's device settings", command[0].c_str());
            running_.push_back(std::move(program));
            return true;
        }
    }
    Trace("main window: no settings program of a known desktop is installed");
    return false;
}
