/*
 * Turns a caption button's name into the matching system command dispatched to its window; for any
 * other name nothing is sent and false comes back.
 */
#include "app/CaptionButtons.h"

#include "ui/WindowImplBase.h"

bool HandleCaptionButton(ui::WindowImplBase& window, const std::string& name)
{
    if (name == "minbtn")
        window.DispatchMessage(ui::Msg::SysCommand, ui::SysCommand::Minimize, 0);
    else if (name == "maxbtn")
        window.DispatchMessage(ui::Msg::SysCommand, ui::SysCommand::Maximize, 0);
    else if (name == "restorebtn")
        window.DispatchMessage(ui::Msg::SysCommand, ui::SysCommand::Restore, 0);
    else
        return false;
    return true;
}
