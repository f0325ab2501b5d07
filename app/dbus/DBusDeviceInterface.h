#pragma once

#include "ui/WindowHandle.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QTimer>
#include <deque>

// The device interface the shell's client (veltrane-ctl) calls, on the
// program's object beside its messages:
//   ListDevices() -> a(ssss)             id, kind, route, state
//   ListProfiles(s device) -> (as, i)    the names and the selected one's index
//   SelectProfile(s device, s name)
//   GetSettings(s device) -> s           one JSON document
//   SetDpiStage(s device, i stage, i dpi)
//   SetReportRate(s device, i hz)
//   SetLighting(s device, s mode, s colour, i brightness, i speed)
//                                        colour "" and -1 keep the device's
// Each call is handed to the main window, which runs it as the page runs the
// same action; a call that arrives while a page operation runs waits its turn
// (its answer is sent once it has run). Refusals are named D-Bus errors
// (com.veltrane.Software.Error.NoSuchDevice, DeviceAbsent, NotSupported,
// NoSuchProfile, OutOfRange).
class DBusDeviceInterface : public QObject {
public:
    static constexpr const char* kInterface = "com.veltrane.Software.Devices";
    static const char kIntrospection[];

    void SetReceiver(ui::WindowHandle window) { receiver_ = window; }
    // Answers the call, now or once the window is free; false when the call
    // is none of this interface's.
    bool Handle(const QDBusMessage& message, const QDBusConnection& connection);

private:
    struct Waiting {
        QDBusMessage message;
        QDBusConnection connection;
    };
    // True when the call ran (and was answered).
    bool Run(const QDBusMessage& message, const QDBusConnection& connection);
    void RunWaiting();

    ui::WindowHandle receiver_;
    std::deque<Waiting> waiting_;
    QTimer retry_;
};
