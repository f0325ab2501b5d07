/*
 * Shows a file to the user through the session bus: the file manager's ShowItems is asked, without
 * waiting, to select the file. When the bus is not connected, or the call comes back with an
 * error, the file's folder is opened with xdg-open instead. Both paths share OpenFolder, and a
 * start that fails there is only traced.
 */
#include "app/dbus/DBusFileRevealer.h"

#include "base/Trace.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

void OpenFolder(const QString& file)
{
    // absolutePath is the folder holding the file, so "/tmp/a.txt" gives "/tmp".
    const QString folder = QFileInfo(file).absolutePath();
    if (!QProcess::startDetached("xdg-open", {folder}))
        Trace("update: no file manager shows %s", qPrintable(file));
}

} // namespace

void DBusFileRevealer::Reveal(const std::string& file)
{
    const QString path = QString::fromStdString(file);
    if (!session_.isConnected()) {
        OpenFolder(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    // ShowItems takes a list of URIs and a startup id, and the id is sent empty; fromLocalFile
    // makes a file URL with spaces and similar characters percent-encoded.
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Answered later: the file manager may take its time to start.
    auto* watcher = new QDBusPendingCallWatcher(session_.asyncCall(call));
    // path is captured by value because Reveal has returned long before the answer arrives.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [path](QDBusPendingCallWatcher* done) {
        if (done->isError()) {
            Trace("update: the file manager did not answer (%s); opening the folder",
                  qPrintable(done->error().message()));
            OpenFolder(path);
        } else {
            Trace("update: %s shown in the file manager", qPrintable(path));
        }
        // The watcher was made with new and nothing else owns it, so it is freed here once the
        // handler is done.
        done->deleteLater();
    });
}
