/*
 * Defines the program's file-type filters, each a label and a pattern list, and two wrappers that
 * open the current platform's open and save dialogs with them.
 */
#include "app/dialogs/FileDialogs.h"

namespace FileDialogs {

ui::FileFilter ProfileFilter() { return {"Profile Files(*.json)", "*.json;"}; }

ui::FileFilter MacroFilter() { return {"Macro Files(*.mac)", "*.mac;"}; }

ui::FileFilter ShootFilter() { return {"Shoot Files(*.shoot)", "*.shoot;"}; }

std::vector<ui::FileFilter> BackgroundFilters() { return {{"(*.png)", "*.png"}, {"(*.*)", "*.*"}}; }

} // namespace FileDialogs

ui::FileDialogResult PickOpenFile(ui::WindowHandle owner, const std::vector<ui::FileFilter>& filters)
{
    ui::Platform* platform = ui::Platform::Current();
    // With no current platform the result is a default FileDialogResult, which counts as not
    // accepted.
    return platform ? platform->PickOpenFile(owner, filters) : ui::FileDialogResult{};
}

ui::FileDialogResult PickSaveFile(ui::WindowHandle owner, const std::vector<ui::FileFilter>& filters)
{
    ui::Platform* platform = ui::Platform::Current();
    return platform ? platform->PickSaveFile(owner, filters) : ui::FileDialogResult{};
}
