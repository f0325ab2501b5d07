/*
 * Opens and closes a device object's command and notification interfaces, and picks the receiver
 * or direct interface from the entry's kind. Each open closes the chosen interface first and does
 * so under that channel's lock, so threads holding the shared channel never use a handle while it
 * is being replaced. Closing a notification route takes three steps in order: it signals the
 * listener, then closes the interface to end its pending read, then stops the thread.
 */
#include "device/driver/DeviceChannels.h"

#include "device/driver/ThreadStopTrace.h"

DeviceChannels::DeviceChannels()
    : command_(std::make_shared<DeviceProtocol>()), notifications_(std::make_shared<NotificationChannel>())
{
}

bool DeviceChannels::IsReceiverKind(int kind)
{
    return kind == kKindMouseReceiver || kind == kKindKeyboardReceiver;
}

bool DeviceChannels::OpenCommand(const DeviceIdentity& entry)
{
    const bool receiver = IsReceiverKind(entry.kind);
    bool opened = false;
    {
        std::lock_guard io(command_->IoLock());
        HidDevice& interface = receiver ? command_->ReceiverInterface() : command_->DirectInterface();
        // Only the chosen interface is closed before reopening, so it can move to a new path; the
        // other route's interface is left as it was.
        interface.Close();
        opened = interface.Open(entry.devicePath, true, true, true, false);
    }
    if (!opened)
        return false;
    // Route 2 is the receiver and 1 the direct interface. These are set only after a successful
    // open, so a failure keeps the previous state.
    command_->SetOpened(true);
    command_->SelectRoute(receiver ? 2 : 1);
    return true;
}

void DeviceChannels::CloseCommand()
{
    command_->SetOpened(false);
    std::lock_guard io(command_->IoLock());
    command_->DirectInterface().Close();
    command_->ReceiverInterface().Close();
}

bool DeviceChannels::SwitchCommand(const DeviceIdentity& entry)
{
    const bool toReceiver = IsReceiverKind(entry.kind);
    bool opened = false;
    {
        std::lock_guard io(command_->IoLock());
        command_->DirectInterface().Close();
        command_->ReceiverInterface().Close();
        HidDevice& interface = toReceiver ? command_->ReceiverInterface() : command_->DirectInterface();
        opened = interface.Open(entry.devicePath, true, true, true, false);
    }
    // Unlike OpenCommand, the open flag and route are written even on failure, which leaves a
    // closed channel routed to the entry's kind.
    command_->SetOpened(opened);
    command_->SelectRoute(toReceiver ? 2 : 1);
    return opened;
}

bool DeviceChannels::OpenNotification(const DeviceIdentity& entry, NotificationListener::Handler handler,
                                      std::string exitLine)
{
    const bool receiver = IsReceiverKind(entry.kind);
    bool opened = false;
    {
        std::lock_guard guard(notifications_->Lock(receiver));
        HidDevice& interface = notifications_->Interface(receiver);
        interface.Close();
        opened = interface.Open(entry.devicePath, true, true, true, false);
        // The flag is written under the same lock as the open, so it matches the interface's
        // state.
        notifications_->SetOpen(receiver, opened);
    }
    return opened && Listener(receiver).Start(notifications_, receiver, std::move(handler), std::move(exitLine));
}

void DeviceChannels::CloseNotification(int kind)
{
    const bool receiver = IsReceiverKind(kind);
    // Returns at once when the route is closed, so repeated calls or calls for a route that was
    // never opened do nothing.
    if (!notifications_->IsOpen(receiver))
        return;
    NotificationListener& listener = Listener(receiver);
    listener.Signal();
    {
        // Closing ends the listener's pending read.
        std::lock_guard guard(notifications_->Lock(receiver));
        notifications_->SetOpen(receiver, false);
        notifications_->Interface(receiver).Close();
    }
    TraceThreadStop(listener.Stop());
}
