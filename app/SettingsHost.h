#pragma once

#include "ui/WindowHandle.h"

#include <string>

// What the settings window asks of the program around it (the main window)
// once an update is downloaded.
class SettingsHost {
public:
    enum class ToolStart { NoTool, NoDevice, Started, Failed };

    virtual ~SettingsHost() = default;
    // Shows the file in the desktop's file manager; the program never runs
    // or opens it.
    virtual void ShowDownloadedFile(const std::string& file) = 0;
    // Starts the configured firmware tool with `file` for the device of
    // update catalogue row `row`. While it runs the program leaves that
    // device alone; when it ends, UpdateMessages::kToolEnded (wParam the row)
    // goes to `notify`.
    virtual ToolStart StartFirmwareTool(int row, const std::string& file, ui::WindowHandle notify) = 0;
};
