#pragma once

#include "ui/Platform.h"

#include <vector>

// The system's open and save dialogs with the program's file types. The
// first filter is selected when the dialog opens. During a scripted run the
// script's prepared answer is taken instead.
namespace FileDialogs {

// The file types the program imports and exports.
ui::FileFilter ProfileFilter();
ui::FileFilter MacroFilter();
ui::FileFilter ShootFilter();
// A background picture of the user's own: PNG first, then any file.
std::vector<ui::FileFilter> BackgroundFilters();

} // namespace FileDialogs

// Picks an existing file; not accepted when the user cancels (or there is no
// platform).
ui::FileDialogResult PickOpenFile(ui::WindowHandle owner, const std::vector<ui::FileFilter>& filters);
// Picks where to save: an existing file or a new name (the dialog adds the
// first filter's extension to a name typed without one and asks before an
// existing file is replaced).
ui::FileDialogResult PickSaveFile(ui::WindowHandle owner, const std::vector<ui::FileFilter>& filters);
