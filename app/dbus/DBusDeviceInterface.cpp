/*
 * Serves the device interface on D-Bus. Handle takes each call of the interface; Run matches its
 * member and signature against kMethods, fills a DeviceCommand and sends it synchronously to the
 * receiver window; Answer turns the filled command into the reply or a named error. A call the
 * window does not take is given a delayed reply and queued, and a timer retries the queue every
 * kRetryMs, in arrival order, until it drains.
 */
#include "app/dbus/DBusDeviceInterface.h"

#include "app/DeviceCommand.h"
#include "app/MessageNames.h"
#include "base/Trace.h"
#include "ui/WindowRegistry.h"

#include <QDBusArgument>
#include <QDBusMetaType>

// One row of ListDevices on the bus, a (ssss).
struct DBusDeviceRow {
    // The field order is the wire order of the (ssss) structure, and both operators below must
    // keep it.
    QString id, kind, route, state;
};
Q_DECLARE_METATYPE(DBusDeviceRow)

QDBusArgument& operator<<(QDBusArgument& argument, const DBusDeviceRow& row)
{
    argument.beginStructure();
    argument << row.id << row.kind << row.route << row.state;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusDeviceRow& row)
{
    argument.beginStructure();
    argument >> row.id >> row.kind >> row.route >> row.state;
    argument.endStructure();
    return argument;
}

namespace {

// How often a waiting call looks whether the window is free again.
constexpr int kRetryMs = 50;

struct Signature {
    const char* member;
    const char* signature;
    DeviceCommand::Operation operation;
};
// A call matches only with its exact signature, so, for instance, SetDpiStage with other argument
// types is answered as an unknown method. Each entry must agree with kIntrospection.
constexpr Signature kMethods[] = {
    {"ListDevices", "", DeviceCommand::Operation::ListDevices},
    {"ListProfiles", "s", DeviceCommand::Operation::ListProfiles},
    {"SelectProfile", "ss", DeviceCommand::Operation::SelectProfile},
    {"GetSettings", "s", DeviceCommand::Operation::GetSettings},
    {"SetDpiStage", "sii", DeviceCommand::Operation::SetDpiStage},
    {"SetReportRate", "si", DeviceCommand::Operation::SetReportRate},
    {"SetLighting", "sssii", DeviceCommand::Operation::SetLighting},
};

QString ErrorName(DeviceCommand::Failure failure)
{
    // None maps to an empty name; Answer never asks for it, since a call without a failure gets an
    // ordinary reply.
    switch (failure) {
    case DeviceCommand::Failure::NoSuchDevice:
        return "com.veltrane.Software.Error.NoSuchDevice";
    case DeviceCommand::Failure::DeviceAbsent:
        return "com.veltrane.Software.Error.DeviceAbsent";
    case DeviceCommand::Failure::NotSupported:
        return "com.veltrane.Software.Error.NotSupported";
    case DeviceCommand::Failure::NoSuchProfile:
        return "com.veltrane.Software.Error.NoSuchProfile";
    case DeviceCommand::Failure::OutOfRange:
        return "com.veltrane.Software.Error.OutOfRange";
    case DeviceCommand::Failure::None:
        break;
    }
    return {};
}

QDBusMessage Answer(const QDBusMessage& call, const DeviceCommand& command)
{
    // A failure takes precedence over the operation: the reply carries the failure's error name
    // and the command's reason text.
    if (command.failure != DeviceCommand::Failure::None)
        return call.createErrorReply(ErrorName(command.failure), QString::fromStdString(command.reason));
    QDBusMessage reply = call.createReply();
    switch (command.operation) {
    case DeviceCommand::Operation::ListDevices: {
        // The row's type first: the list's signature is built from it.
        static const bool registered = qDBusRegisterMetaType<DBusDeviceRow>().isValid() &&
                                       qDBusRegisterMetaType<QList<DBusDeviceRow>>().isValid();
        // Registration happens in the static's initialiser, so it runs on the first ListDevices
        // answer only; this line only marks the value as used.
        Q_UNUSED(registered);
        QList<DBusDeviceRow> rows;
        for (const auto& [id, kind, route, state] : command.devices)
            rows.append({QString::fromStdString(id), QString::fromStdString(kind), QString::fromStdString(route),
                         QString::fromStdString(state)});
        // Wrapped in a QVariant so the list goes out as a(ssss) through the registered types.
        reply << QVariant::fromValue(rows);
        break;
    }
    case DeviceCommand::Operation::ListProfiles: {
        QStringList names;
        for (const std::string& name : command.profiles)
            names << QString::fromStdString(name);
        // Two out arguments: the names as an as, then the selected index as an i.
        reply << names << command.selected;
        break;
    }
    case DeviceCommand::Operation::GetSettings:
        reply << QString::fromStdString(command.json);
        break;
    // The setting operations have no out arguments and get an empty reply.
    default:
        break;
    }
    return reply;
}

} // namespace

// The interface as it is introspected; its methods and argument types must match kMethods and what
// Answer appends.
const char DBusDeviceInterface::kIntrospection[] = R"xml(  <interface name="com.veltrane.Software.Devices">
    <method name="ListDevices">
      <arg name="devices" type="a(ssss)" direction="out"/>
    </method>
    <method name="ListProfiles">
      <arg name="device" type="s" direction="in"/>
      <arg name="names" type="as" direction="out"/>
      <arg name="selected" type="i" direction="out"/>
    </method>
    <method name="SelectProfile">
      <arg name="device" type="s" direction="in"/>
      <arg name="name" type="s" direction="in"/>
    </method>
    <method name="GetSettings">
      <arg name="device" type="s" direction="in"/>
      <arg name="json" type="s" direction="out"/>
    </method>
    <method name="SetDpiStage">
      <arg name="device" type="s" direction="in"/>
      <arg name="stage" type="i" direction="in"/>
      <arg name="dpi" type="i" direction="in"/>
    </method>
    <method name="SetReportRate">
      <arg name="device" type="s" direction="in"/>
      <arg name="hz" type="i" direction="in"/>
    </method>
    <method name="SetLighting">
      <arg name="device" type="s" direction="in"/>
      <arg name="mode" type="s" direction="in"/>
      <arg name="colour" type="s" direction="in"/>
      <arg name="brightness" type="i" direction="in"/>
      <arg name="speed" type="i" direction="in"/>
    </method>
  </interface>
)xml";

bool DBusDeviceInterface::Handle(const QDBusMessage& message, const QDBusConnection& connection)
{
    // Calls on other interfaces are left to the caller; the false tells it so.
    if (message.interface() != kInterface)
        return false;
    // Calls keep their order: a new one waits behind those already waiting.
    if (!waiting_.empty() || !Run(message, connection)) {
        Trace("device interface: %s waits its turn", qPrintable(message.member()));
        // A delayed reply keeps Qt from answering when the handler returns; the answer is sent
        // later, through the stored connection, once Run succeeds.
        message.setDelayedReply(true);
        waiting_.push_back({message, connection});
        // The timer is set up on the first wait; UniqueConnection keeps later set-ups from
        // connecting RunWaiting twice.
        if (!retry_.isActive()) {
            retry_.setInterval(kRetryMs);
            QObject::connect(&retry_, &QTimer::timeout, this, &DBusDeviceInterface::RunWaiting,
                             Qt::UniqueConnection);
            retry_.start();
        }
    }
    return true;
}

void DBusDeviceInterface::RunWaiting()
{
    // Stops at the first call the window still refuses and leaves it at the front, so later calls
    // never overtake it; the timer keeps running until the queue is empty.
    while (!waiting_.empty() && Run(waiting_.front().message, waiting_.front().connection))
        waiting_.pop_front();
    if (waiting_.empty())
        retry_.stop();
}

bool DBusDeviceInterface::Run(const QDBusMessage& message, const QDBusConnection& connection)
{
    const Signature* method = nullptr;
    // There is no break, so the last match would win, but the member names in kMethods are
    // distinct, so at most one entry matches.
    for (const Signature& each : kMethods)
        if (message.member() == each.member && message.signature() == each.signature)
            method = &each;
    QDBusConnection sender = connection;
    if (!method) {
        sender.send(message.createErrorReply(QDBusError::UnknownMethod, "No such method or signature"));
        // An unknown call is answered with an error and counts as run, so it never waits in the
        // queue.
        return true;
    }
    const QList<QVariant> args = message.arguments();
    DeviceCommand command;
    command.operation = method->operation;
    // The signature has been checked: the arguments are what it says.
    if (!args.isEmpty())
        command.device = args[0].toString().toStdString();
    switch (method->operation) {
    case DeviceCommand::Operation::SelectProfile:
        // The name field carries SelectProfile's profile name and SetLighting's mode.
        command.name = args[1].toString().toStdString();
        break;
    case DeviceCommand::Operation::SetLighting:
        command.name = args[1].toString().toStdString();
        command.colour = args[2].toString().toStdString();
        // Here first and second carry brightness and speed; for SetDpiStage they carry stage and
        // dpi, and for SetReportRate first alone carries the rate.
        command.first = args[3].toInt();
        command.second = args[4].toInt();
        break;
    case DeviceCommand::Operation::SetDpiStage:
        command.first = args[1].toInt();
        command.second = args[2].toInt();
        break;
    case DeviceCommand::Operation::SetReportRate:
        command.first = args[1].toInt();
        break;
    default:
        break;
    }
    // Before SetReceiver has been called, a call is refused at once rather than queued.
    if (!receiver_) {
        sender.send(message.createErrorReply(QDBusError::Failed, "The program's window is not up yet"));
        return true;
    }
    // Registered by name on every call; the same name gives the same number RegisteredMessages
    // holds.
    const ui::MessageId id = ui::RegisterWindowMessage(MessageNames::kDeviceCommand);
    // The window fills command in place during this synchronous send, so a pointer to the local
    // can be passed. An answer of 0 means the window did not take the call, and Handle or
    // RunWaiting keeps it queued.
    if (ui::SendMessage(receiver_, id, 0, reinterpret_cast<ui::LParam>(&command)) == 0)
        return false;
    // The reply is built from the command as the window left it.
    sender.send(Answer(message, command));
    return true;
}
