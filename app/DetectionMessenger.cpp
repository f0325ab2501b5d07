#include "app/DetectionMessenger.h"

#include "base/Trace.h"
#include "ui/WindowRegistry.h"

void DetectionMessenger::InterfaceArrived(size_t row)
{
    ui::SendMessage(mainWindow_, ui::Msg::DeviceArrived, row, 0);
}

void DetectionMessenger::InterfaceRemoved(size_t row)
{
    ui::SendMessage(mainWindow_, ui::Msg::DeviceRemoved, row, 0);
}

void DetectionMessenger::FirstPassDone()
{
    // Every device present at start has been announced; the activation
    // after this line is the last one start-up makes.
    Trace("detection: first pass done");
    ui::PostMessage(mainWindow_, activationMessage_, 0, 0);
}
