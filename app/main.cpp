// The program: parses the command line, loads the fonts, makes sure it is
// the only copy for the user (on the session bus, or with a lock file when
// there is none), then runs the main window on the Qt host.

#include "app/ApplicationFonts.h"
#include "app/CMainWnd.h"
#include "app/CommandLine.h"
#include "app/InstanceLock.h"
#include "app/InterfaceFonts.h"
#include "app/MessageNames.h"
#include "app/ProgramRun.h"
#include "app/ShutdownSignals.h"
#include "app/dbus/DBusFileRevealer.h"
#include "app/dbus/DBusInstanceLink.h"
#include "app/dbus/SleepWatcher.h"
#include "app/script/ScriptParser.h"
#include "base/AppFolders.h"
#include "base/RegularFile.h"
#include "base/Trace.h"
#include "ui/Messages.h"
#include "ui/WindowRegistry.h"
#include "ui/qt/QtFonts.h"
#include "ui/qt/QtPlatform.h"
#include "ui/qt/QtScreenshot.h"

#include <QDBusConnection>
#include <QFont>
#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// Loads a font file; its faces also answer to "<family> Regular", the name
// the skin and the language table use for some of them.
int LoadFont(const std::string& path)
{
    int handle = -1;
    for (const std::string& family : ui::QtFonts::Load(path, &handle)) {
        const QString name = QString::fromStdString(family);
        QFont::insertSubstitution(name + " Regular", name);
    }
    return handle;
}

// Reads and parses the script before anything runs; nothing when it cannot
// be read or a line cannot be parsed (said on stderr).
std::optional<ScriptRun> LoadScript(const std::string& path)
{
    std::string text;
    if (!ReadRegularFile(path, text)) {
        std::fprintf(stderr, "veltrane: the script %s cannot be read\n", path.c_str());
        return std::nullopt;
    }
    ParsedScript parsed = ScriptParser::Parse(text);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "veltrane: %s:%d: %s\n  cannot parse: %s\n", path.c_str(), parsed.errorLine,
                     parsed.errorSource.c_str(), parsed.error.c_str());
        return std::nullopt;
    }
    ScriptRun run;
    run.name = path;
    run.lines = std::move(parsed.lines);
    run.screenshot = [](CMainWnd& window, const std::string& picture) {
        // While a modal window is open it is what the user sees and works in.
        ui::WindowImplBase* shown = &window;
        for (ui::WindowHandle handle : ui::WindowRegistry::Instance().AllWindows())
            if (ui::WindowImplBase* other = ui::WindowRegistry::Instance().Find(handle); other && other->IsModal())
                shown = other;
        return ui::QtScreenshot::SaveWindow(*shown, picture);
    };
    run.report = [](const std::string& failure) { std::fprintf(stderr, "veltrane: %s\n", failure.c_str()); };
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    ConfigureTrace();
    const CommandLine line = CommandLine::Parse(argc, argv);
    if (!line.error.empty()) {
        std::fprintf(stderr, "veltrane: %s\n\n%s", line.error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (line.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (line.version) {
        std::printf("Veltrane Software %s\n", VELTRANE_VERSION);
        return 0;
    }
    std::optional<ScriptRun> script;
    if (!line.scriptPath.empty()) {
        script = LoadScript(line.scriptPath);
        if (!script)
            return 2;
    }

    // Qt takes no arguments of ours; its own come from the environment.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    ui::QtPlatform platform(qtArgc, qtArgv);
    const ApplicationFonts fonts(ProgramFolder(), LoadFont, ui::QtFonts::Remove);
    for (const InterfaceFonts::FaceFamilies& row : InterfaceFonts::FaceSubstitutes())
        ui::QtFonts::SetSubstitutes(std::string(row.face), row.families);
    // Whether the faces found their Noto fonts (beside the program or the
    // system's); matching all four is start-up work only a trace asks for.
    if (TraceEnabled())
        for (const std::string& face : InterfaceFonts::AllFaces())
            Trace("font: \"%s\" is drawn in %s", face.c_str(), ui::QtFonts::DrawnFamily(face).c_str());

    const ui::MessageId activate = ui::RegisterWindowMessage(MessageNames::kActivateInstance);
    Trace("软件标示：%d", static_cast<int>(activate));
    if (activate < ui::Msg::RegisteredFirst || activate > ui::Msg::RegisteredLast)
        return 0;

    // The bus name first; when the bus is missing or cannot settle it (a
    // policy that refuses the name), the lock file. Only another copy that
    // holds one of them ends this one.
    // A second copy shows the first and ends; a script it was given is not
    // played and a picture asked of it is not taken, and either is a failure.
    auto secondCopy = [&line] {
        int code = 0;
        if (!line.scriptPath.empty()) {
            std::fprintf(stderr, "veltrane: another copy is running; %s was not played\n", line.scriptPath.c_str());
            code = 1;
        }
        if (!line.screenshotPath.empty()) {
            std::fprintf(stderr, "veltrane: another copy is running; %s is not written\n",
                         line.screenshotPath.c_str());
            code = 1;
        }
        return code;
    };
    std::unique_ptr<DBusInstanceLink> link;
    std::unique_ptr<InstanceLock> lock;
    InstanceLink::Claim claim = InstanceLink::Claim::Unavailable;
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        link = std::make_unique<DBusInstanceLink>(session);
        claim = link->ClaimInstance();
        if (claim == InstanceLink::Claim::Second)
            return secondCopy();
    }
    if (claim == InstanceLink::Claim::Unavailable) {
        lock = std::make_unique<InstanceLock>();
        if (lock->state() == InstanceLock::State::HeldElsewhere)
            return secondCopy();
    }

    // The same shutdown as the tray menu's "exit": the main window closes,
    // its threads stop and the loop ends.
    const ShutdownSignals shutdown([](int signalNumber) {
        Trace("program: %s received, shutting down", signalNumber == SIGINT ? "SIGINT" : "SIGTERM");
        if (const ui::WindowHandle window = CMainWnd::Published())
            ui::PostMessage(window, ui::Msg::Close, 0, 0);
        else
            ui::PostQuitMessage(0);
    });

    std::unique_ptr<SleepWatcher> sleep;
    DBusFileRevealer revealer(session);
    ProgramOptions options;
    options.revealer = &revealer;
    options.x11 = QGuiApplication::platformName() == "xcb";
    options.demo = line.demo;
    options.demoMouse = line.demoMouse;
    if (line.audioSource == "demo")
        options.audioSource = AudioSourceChoice::Demo;
    else if (line.audioSource == "off")
        options.audioSource = AudioSourceChoice::Off;
    // The demo's simulated keyboard shows music even where no server plays.
    options.audioFallbackToDemo = line.demo && line.audioSource.empty();
    options.quitAfterMs = line.quitAfterMs;
    options.script = std::move(script);
    options.link = link.get();
    options.mainWindowCreated = [&sleep](ui::WindowHandle window) {
        sleep = std::make_unique<SleepWatcher>(QDBusConnection::systemBus(), window);
    };
    if (!line.screenshotPath.empty())
        options.screenshot = [&line](CMainWnd& window) {
            if (ui::QtScreenshot::SaveWindow(window, line.screenshotPath))
                return true;
            std::fprintf(stderr, "veltrane: %s cannot be written\n", line.screenshotPath.c_str());
            return false;
        };
    const int code = RunProgram(options);
    sleep.reset();
    link.reset();
    Trace("program: ended with %d", code);
    return code;
}
