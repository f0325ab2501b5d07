#pragma once

#include "device/catalogue/DetectionListener.h"
#include "ui/Messages.h"
#include "ui/WindowHandle.h"

// Turns what the detection thread finds into the main window's messages:
// 3090 and 3091 sent (the thread waits until the window has handled each),
// and the program's registered activation message posted after the first
// pass. A window that is gone simply hears nothing.
class DetectionMessenger : public DetectionListener {
public:
    DetectionMessenger(ui::WindowHandle mainWindow, ui::MessageId activationMessage)
        : mainWindow_(mainWindow), activationMessage_(activationMessage)
    {
    }

    void InterfaceArrived(size_t row) override;
    void InterfaceRemoved(size_t row) override;
    void FirstPassDone() override;

private:
    ui::WindowHandle mainWindow_;
    ui::MessageId activationMessage_;
};
