#include "app/DetectionMessenger.h"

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
    ui::PostMessage(mainWindow_, activationMessage_, 0, 0);
}
