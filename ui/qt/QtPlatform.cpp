/*
 * Sets up Qt for the toolkit: the constructor routes Qt's messages to Trace, makes a QApplication
 * if none exists, creates the event loop and key filter, installs the platform and turns screen
 * changes into display-change broadcasts. The other methods hand work on to the loop, window
 * hosts, tray icon and file dialogs, or read screens and the cursor from Qt. The destructor undoes
 * the setup in reverse order.
 */
#include "ui/qt/QtPlatform.h"

#include "base/Trace.h"
#include "ui/WindowRegistry.h"
#include "ui/qt/QtEventLoop.h"
#include "ui/qt/QtFileDialogs.h"
#include "ui/qt/QtKeyWatchFilter.h"
#include "ui/qt/QtTrayIcon.h"
#include "ui/qt/QtWindowHost.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QScreen>
#include <cstdlib>

namespace ui {

namespace {

// Qt's own warnings go to the program's one diagnostic channel.
void QtMessageToTrace(QtMsgType, const QMessageLogContext&, const QString& message)
{
    Trace("qt: %s", message.toUtf8().constData());
}

} // namespace

QtPlatform::QtPlatform(int& argc, char** argv)
{
    // Installed before the application is made, so its start-up messages reach Trace too.
    qInstallMessageHandler(QtMessageToTrace);
    if (!QApplication::instance()) {
        // The last argument 0 keeps a value the environment already sets; it has to be set before
        // the QApplication exists, so only when this constructor makes one.
        setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    // Closing the last window does not end the program; only the loop's Quit does.
    QApplication::setQuitOnLastWindowClosed(false);
    loop_ = std::make_unique<QtEventLoop>();
    keyFilter_ = std::make_unique<QtKeyWatchFilter>();
    qApp->installEventFilter(keyFilter_.get());
    // Installed after the loop and filter exist, so Loop() works for anyone who finds the
    // platform.
    Platform::Install(this);
    // Monitors coming, going or changing size are the display-change message.
    auto displayChanged = [] { BroadcastMessage(Msg::DisplayChange, 0, 0); };
    // Screens are watched one by one; new ones are connected as they come and also count as a
    // change.
    auto watch = [displayChanged](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, qApp, displayChanged);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    QObject::connect(qApp, &QGuiApplication::screenAdded, qApp, [watch, displayChanged](QScreen* screen) {
        watch(screen);
        displayChanged();
    });
    QObject::connect(qApp, &QGuiApplication::screenRemoved, qApp, displayChanged);
}

QtPlatform::~QtPlatform()
{
    // Uninstalled only if no other platform was installed since.
    if (Platform::Current() == this)
        Platform::Install(nullptr);
    if (qApp)
        qApp->removeEventFilter(keyFilter_.get());
    keyFilter_.reset();
    loop_.reset();
    // The application goes last, after the Qt objects that the filter and the loop own.
    app_.reset();
}

EventLoop& QtPlatform::Loop() { return *loop_; }

std::unique_ptr<WindowHost> QtPlatform::CreateWindowHost(WindowImplBase& window, const WindowCreateInfo& info)
{
    return std::make_unique<QtWindowHost>(window, info, *loop_);
}

std::unique_ptr<TrayIcon> QtPlatform::CreateTrayIcon() { return std::make_unique<QtTrayIcon>(); }

FileDialogResult QtPlatform::PickOpenFile(WindowHandle owner, const std::vector<FileFilter>& filters)
{
    return QtFileDialogs::PickOpen(owner, filters);
}

FileDialogResult QtPlatform::PickSaveFile(WindowHandle owner, const std::vector<FileFilter>& filters)
{
    return QtFileDialogs::PickSave(owner, filters);
}

ScreenInfo QtPlatform::ScreenNearest(const Rect& rect)
{
    const QPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    QScreen* best = QGuiApplication::primaryScreen();
    long long bestDistance = -1;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        // Distance from the rect's centre to each screen's rectangle, 0 when inside, squared in
        // long long. Example: centre x 2000 and a screen spanning 0..1919 give dx 81 and distance
        // 6561. On a tie the first screen is kept.
        const long long dx = centre.x() < g.left() ? g.left() - centre.x() : centre.x() > g.right() ? centre.x() - g.right() : 0;
        const long long dy = centre.y() < g.top() ? g.top() - centre.y() : centre.y() > g.bottom() ? centre.y() - g.bottom() : 0;
        const long long distance = dx * dx + dy * dy;
        if (bestDistance < 0 || distance < bestDistance) {
            best = screen;
            bestDistance = distance;
        }
    }
    // With no screens and no primary screen, a 1024x768 screen at 96 DPI is assumed.
    if (!best)
        return {{0, 0, 1024, 768}, {0, 0, 1024, 768}, 96};
    const QRect g = best->geometry();
    const QRect a = best->availableGeometry();
    // Qt rects become rects whose right and bottom lie one past the edge: a 1920-wide screen at x
    // 0 gives right 1920.
    return {{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()},
            {a.x(), a.y(), a.x() + a.width(), a.y() + a.height()},
            static_cast<int>(best->logicalDotsPerInch())};
}

void QtPlatform::SetProgramIcon(const std::string& imagePath)
{
    QApplication::setWindowIcon(QIcon(QString::fromStdString(imagePath)));
}

Point QtPlatform::CursorPos()
{
    const QPoint pos = QCursor::pos();
    return {pos.x(), pos.y()};
}

} // namespace ui
