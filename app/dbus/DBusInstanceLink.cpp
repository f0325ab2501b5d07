/*
 * Makes the program a single instance on the session bus and carries messages between processes.
 * ClaimInstance serves the object at the fixed path, then tries to own the well-known name; when
 * another process owns it, that owner's Activate is called and the claim is Second, and when the
 * bus cannot settle it the claim is Unavailable. Incoming calls reach handleMessage, which offers
 * them to the device interface first, then checks the name and signature of Activate, PostMessage
 * or CopyData and forwards them to the receiver window. Broadcast emits the Message signal and
 * SendToolReport calls the work tool's CopyData.
 */
#include "app/dbus/DBusInstanceLink.h"

#include "app/MessageNames.h"
#include "app/dbus/DBusNames.h"
#include "base/Trace.h"
#include "ui/WindowRegistry.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The colour block another program sends: six 32-bit integers.
constexpr size_t kExternalBlockBytes = 24;
// The only dwData CopyData takes; it is also the id the block carries on to the window.
constexpr uint64_t kExternalBlock = 2;

// How long a second copy waits for the first to answer its activation.
constexpr int kActivateTimeoutMs = 2000;
// The second round covers a name freed by a copy that ended between the failed registration and
// the Activate call, which then fails with ServiceUnknown.
constexpr int kClaimAttempts = 2;

// Returned by introspect for the object's path, followed by the device interface's text; its
// method names and signatures match the checks in handleMessage.
const char kIntrospection[] = R"(  <interface name="com.veltrane.Software">
    <method name="Activate"/>
    <method name="PostMessage">
      <arg name="name" type="s" direction="in"/>
      <arg name="wParam" type="x" direction="in"/>
      <arg name="lParam" type="x" direction="in"/>
    </method>
    <method name="CopyData">
      <arg name="dwData" type="t" direction="in"/>
      <arg name="block" type="ay" direction="in"/>
    </method>
    <signal name="Message">
      <arg name="name" type="s"/>
      <arg name="wParam" type="x"/>
      <arg name="lParam" type="x"/>
    </signal>
  </interface>
)";

} // namespace

// QDBusConnection is a shared handle, so the copy kept here talks over the same bus connection as
// the caller's.
DBusInstanceLink::DBusInstanceLink(QDBusConnection connection) : connection_(std::move(connection)) {}

DBusInstanceLink::~DBusInstanceLink()
{
    // serving_ is still true only when this copy registered the object and took the name;
    // releasing both lets a later copy claim them.
    if (serving_) {
        connection_.unregisterObject(DBusNames::kPath);
        connection_.interface()->unregisterService(DBusNames::kService);
    }
}

InstanceLink::Claim DBusInstanceLink::ClaimInstance()
{
    // A copy that owned the name and ended while this one looked leaves the
    // name free: one more try takes it.
    for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
        // The object is served before the name is taken, so a second copy
        // that finds the name can always reach it.
        serving_ = connection_.registerVirtualObject(DBusNames::kPath, this);
        // DontQueueService makes the bus answer at once instead of putting this process in line
        // for the name; DontAllowReplacement keeps a later copy from taking it away.
        const auto reply = connection_.interface()->registerService(
            DBusNames::kService, QDBusConnectionInterface::DontQueueService,
            QDBusConnectionInterface::DontAllowReplacement);
        // Any other answer, or an error, means the name is not ours, so the object is taken down
        // again before the owner is looked at.
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
            return Claim::First;
        if (serving_) {
            connection_.unregisterObject(DBusNames::kPath);
            serving_ = false;
        }
        if (!reply.isValid())
            Trace("the session bus refused the name %s: %s", DBusNames::kService, qPrintable(reply.error().message()));

        // Only a name that another process owns means another copy runs; a
        // bus whose policy refuses the name says nothing about other copies.
        const auto owner = connection_.interface()->serviceOwner(DBusNames::kService);
        // No owner, an empty owner or this connection's own unique name leaves no other copy to
        // activate, so the caller falls back to the lock file.
        if (!owner.isValid() || owner.value().isEmpty() || owner.value() == connection_.baseService())
            return Claim::Unavailable;
        QDBusMessage activate =
            QDBusMessage::createMethodCall(owner.value(), DBusNames::kPath, DBusNames::kInterface, "Activate");
        // Without auto-start the bus launches nothing for the name; only a process already running
        // receives the call.
        activate.setAutoStartService(false);
        // A timeout comes back as an error other than ServiceUnknown, so a first copy that hangs
        // still makes this one Second.
        const QDBusMessage answer = connection_.call(activate, QDBus::Block, kActivateTimeoutMs);
        if (answer.type() != QDBusMessage::ErrorMessage)
            return Claim::Second;
        Trace("activating the running copy failed: %s", qPrintable(answer.errorMessage()));
        // A copy that owns the name but does not answer still runs.
        if (answer.errorName() != QDBusError::errorString(QDBusError::ServiceUnknown))
            return Claim::Second;
    }
    // Both rounds found the owner gone at the moment of the call, so no other copy is taken to
    // run.
    return Claim::Unavailable;
}

void DBusInstanceLink::Broadcast(std::string_view messageName, int64_t wParam, int64_t lParam)
{
    QDBusMessage signal = QDBusMessage::createSignal(DBusNames::kPath, DBusNames::kInterface, "Message");
    // The name is converted with an explicit length, so a string_view without a terminating zero
    // reads correctly; s, x, x match the signal in the introspection text.
    signal << QString::fromUtf8(messageName.data(), static_cast<qsizetype>(messageName.size()))
           << qint64(wParam) << qint64(lParam);
    connection_.send(signal);
}

bool DBusInstanceLink::SendToolReport(uint64_t dwData, const std::vector<uint8_t>& block)
{
    // Only a tool already owning its name is called, and auto-start is off below; send returns
    // once the message is queued and waits for no reply.
    if (!connection_.interface()->isServiceRegistered(DBusNames::kWorkToolService))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        DBusNames::kWorkToolService, DBusNames::kWorkToolPath, DBusNames::kWorkToolInterface, "CopyData");
    call.setAutoStartService(false);
    call << quint64(dwData)
         << QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size()));
    return connection_.send(call);
}

QString DBusInstanceLink::introspect(const QString& path) const
{
    if (path != DBusNames::kPath)
        return {};
    // Any other path yields an empty description, matching handleMessage, which takes calls only
    // on kPath.
    return QString::fromLatin1(kIntrospection) + QString::fromLatin1(DBusDeviceInterface::kIntrospection);
}

bool DBusInstanceLink::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    // Returning false leaves signals, replies and calls on other paths to other handlers.
    if (message.type() != QDBusMessage::MethodCallMessage || message.path() != DBusNames::kPath)
        return false;
    // Device calls are tried first, so only what the device interface does not take is checked
    // against this interface.
    if (devices_.Handle(message, connection))
        return true;
    // A call without an interface name is taken as one for this interface.
    if (!message.interface().isEmpty() && message.interface() != DBusNames::kInterface)
        return false;

    const QString member = message.member();
    const QList<QVariant> args = message.arguments();
    QDBusMessage answer;
    if (member == "Activate" && args.isEmpty()) {
        // Activate is answered with a reply whatever Deliver returns.
        Deliver(MessageNames::kActivateInstance, 0, 1);
        answer = message.createReply();
    } else if (member == "PostMessage" && message.signature() == "sxx") {
        const QByteArray name = args[0].toString().toUtf8();
        if (Deliver(std::string_view(name.constData(), static_cast<size_t>(name.size())),
                    args[1].toLongLong(), args[2].toLongLong()))
            answer = message.createReply();
        else
            answer = message.createErrorReply("com.veltrane.Software.Error.UnknownMessage",
                                              "This program does not take that message");
    } else if (member == "CopyData" && message.signature() == "tay") {
        // A block with any other dwData, or one arriving before a receiver is set, gets the
        // UnknownBlock error.
        if (args[0].toULongLong() == kExternalBlock && DeliverCopyData(args[1].toByteArray()))
            answer = message.createReply();
        else
            answer = message.createErrorReply("com.veltrane.Software.Error.UnknownBlock",
                                              "This program takes only colour blocks (dwData 2)");
    } else {
        answer = message.createErrorReply(QDBusError::UnknownMethod, "No such method or signature");
    }
    // The answer goes back over the connection the call came in on.
    connection.send(answer);
    // true even after an error reply: the call was answered here.
    return true;
}

bool DBusInstanceLink::DeliverCopyData(const QByteArray& block)
{
    // receiver_ holds the id set by SetReceiver and is 0 before that.
    const ui::WindowHandle receiver{receiver_.load()};
    if (!receiver)
        return false;
    // A short block reads as zeros past its end; a longer one is cut.
    std::array<uint8_t, kExternalBlockBytes> data{};
    // A 16-byte block fills the first 16 bytes and leaves 8 zero; a 30-byte block has only its
    // first 24 copied.
    std::memcpy(data.data(), block.constData(), std::min(data.size(), static_cast<size_t>(block.size())));
    Trace("bus copy-data block (%lld bytes)", static_cast<long long>(block.size()));
    // The record points into this stack frame, which is why it must be sent at once and not
    // posted.
    const ui::CopyDataRecord record{kExternalBlock, static_cast<uint32_t>(data.size()), data.data()};
    ui::SendMessage(receiver, ui::Msg::CopyData, 0, reinterpret_cast<ui::LParam>(&record));
    return true;
}

bool DBusInstanceLink::Deliver(std::string_view name, int64_t wParam, int64_t lParam)
{
    const auto& accepted = MessageNames::kAcceptedFromOutside;
    // Any name outside kAcceptedFromOutside is refused, which makes PostMessage answer
    // UnknownMessage.
    if (std::find(accepted.begin(), accepted.end(), name) == accepted.end())
        return false;
    const ui::WindowHandle receiver{receiver_.load()};
    Trace("bus message %.*s (%lld, %lld)", static_cast<int>(name.size()), name.data(),
          static_cast<long long>(wParam), static_cast<long long>(lParam));
    // The name is turned into its registered message id; the 64-bit values are cast to the
    // platform's WParam and LParam, and the result is whether the post succeeded.
    return ui::PostMessage(receiver, ui::RegisterWindowMessage(name), static_cast<ui::WParam>(wParam),
                           static_cast<ui::LParam>(lParam));
}
