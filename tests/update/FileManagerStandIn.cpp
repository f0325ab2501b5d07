// A stand-in for the desktop's file manager on the session bus: owns
// org.freedesktop.FileManager1 and appends the items of every ShowItems call,
// one address a line, to the file named by its argument. Prints "ready" once
// it owns the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <cstdio>

namespace {

class FileManager : public QDBusVirtualObject {
public:
    explicit FileManager(QString log) : log_(std::move(log)) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != "org.freedesktop.FileManager1" || message.member() != "ShowItems")
            return false;
        QFile file(log_);
        if (file.open(QIODevice::Append))
            for (const QString& item : message.arguments().value(0).toStringList())
                file.write((item + "\n").toUtf8());
        file.close();
        connection.send(message.createReply());
        return true;
    }

private:
    QString log_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;
    QDBusConnection bus = QDBusConnection::sessionBus();
    FileManager manager(QString::fromLocal8Bit(argv[1]));
    if (!bus.registerVirtualObject("/org/freedesktop/FileManager1", &manager) ||
        !bus.registerService("org.freedesktop.FileManager1"))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}
