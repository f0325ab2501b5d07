/*
 * Starts the built program as a child process and checks it from outside, through its exit status,
 * the picture it writes, the lines it traces to a debug file and the lines it writes to its error
 * output. Most tests first make a PrivateBus, then start a ProgramProcess with arguments and an
 * environment from the ProgramTest fixture. They then wait for a trace line or for the process to
 * end. Several tests start a second or third copy to check that only the first one keeps running,
 * whether a session bus is reachable or not. Installation builds a throwaway copy of the program
 * whose skin files are links, so that single skin files can be removed or broken. Parameterised
 * suites cover broken skins, termination signals and malformed command lines.
 */
#include "app/dbus/DBusNames.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sstream>

namespace {

using namespace programtest;
using namespace std::chrono_literals;

// The lines of `text` that hold `part`.
size_t LinesWith(const std::string& text, const std::string& part)
{
    std::istringstream lines(text);
    size_t count = 0;
    // The comparison's bool adds 1 for each matching line, however often part occurs in it. A line
    // holding part twice still counts once, which is what lets the tests demand exactly one error
    // line.
    for (std::string line; std::getline(lines, line);)
        count += line.find(part) != std::string::npos;
    return count;
}

TEST_F(ProgramTest, DemoScreenshotIsWrittenAndTheProgramEnds)
{
    // The bus is declared before the process, so it is destroyed after it, since locals are
    // destroyed in reverse order.
    PrivateBus bus;
    ProgramProcess program;
    const std::string picture = temp / "out.png";
    // Nothing else stops this run, so the quit-after option has to end it. The test expects exit
    // status 0 well inside the five-minute wait, and a picture of exactly the offscreen working
    // size.
    ASSERT_TRUE(program.Start({"--demo", "--screenshot", picture, "--quit-after", "3000"}, Environment()));
    EXPECT_EQ(program.Wait(5min), 0);
    // The offscreen screen is small: the working size at DPI 96.
    EXPECT_EQ(PngSize(picture), std::make_pair(1000u, 640u));
}

// Run from the build tree, each interface face is drawn in its Noto font
// (the Thai and Traditional Chinese files beside the program, the others
// the system's).
TEST_F(ProgramTest, EveryInterfaceFaceFindsItsNotoFont)
{
    PrivateBus bus;
    ProgramProcess program;
    const std::string trace = temp / "trace.txt";
    // Environment(trace) names the file the program traces into. The test reads that file only
    // after the process has exited.
    ASSERT_TRUE(program.Start({"--screenshot", temp / "out.png", "--quit-after", "500"}, Environment(trace)));
    EXPECT_EQ(program.Wait(5min), 0);
    const std::string text = ReadText(trace);
    // Each expected line is searched with its "font: " prefix and its trailing newline, so the
    // face name must make up the whole rest of a trace line. On failure the first 2000 characters
    // of the trace are printed.
    for (const char* drawn : {"\"Noto Sans Thai\" is drawn in Noto Sans Thai\n",
                              "\"汉仪菱心体简\" is drawn in Noto Sans CJK SC\n",
                              "\"Noto Sans CJK TC Regular\" is drawn in Noto Sans CJK TC\n",
                              "\"Verdana Unicode MS\" is drawn in Noto Sans\n"})
        EXPECT_NE(text.find(std::string("font: ") + drawn), std::string::npos) << drawn << text.substr(0, 2000);
}

TEST_F(ProgramTest, ScreenshotThatCannotBeWrittenFails)
{
    PrivateBus bus;
    ProgramProcess program;
    // The folder "missing" is never created under temp, so writing the picture fails and the test
    // expects exit status 1.
    ASSERT_TRUE(program.Start({"--screenshot", temp / "missing/out.png", "--quit-after", "500"}, Environment()));
    EXPECT_EQ(program.Wait(5min), 1);
}

TEST_F(ProgramTest, SecondCopyShowsTheFirstAndGameMessagesReachIt)
{
    PrivateBus bus;
    // A QCoreApplication must exist before the test's own bus connection is used. Its argc is a
    // variable and its name a writable array because QCoreApplication keeps references to both.
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // Connects to the private bus under the connection name "test". This lets the test see who
    // owns the service name and call the first copy directly.
    QDBusConnection connection = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "test");
    ASSERT_TRUE(connection.isConnected());

    const std::string trace = temp / "first.log";
    ProgramProcess first;
    ASSERT_TRUE(first.Start({}, Environment(trace)));
    // Both conditions are required before the second copy starts. Owning the name alone does not
    // show that the first copy's window is up yet.
    ASSERT_TRUE(WaitFor([&] {
        return connection.interface()->isServiceRegistered(DBusNames::kService).value() &&
               ReadText(trace).find("shown and raised") != std::string::npos;
    })) << "the first copy owns the name and has finished its first scan";

    ProgramProcess second;
    ASSERT_TRUE(second.Start({}, Environment(temp / "second.log")));
    // The second copy is expected to exit 0 by itself while the first keeps running.
    EXPECT_EQ(second.Wait(5min), 0);
    EXPECT_TRUE(first.Running());
    ASSERT_TRUE(WaitFor([&] {
        const std::string text = ReadText(trace);
        const size_t asked = text.find("bus message Veltrane Software (0, 1)");
        // The "shown and raised" line is searched from the bus message onward. Only a showing that
        // follows the activation counts, not the one from startup.
        return asked != std::string::npos && text.find("shown and raised", asked) != std::string::npos;
    })) << "the second copy's activation showed the first";
    // The second log must never mention window initialisation, so the second copy built no window
    // before handing over.
    EXPECT_EQ(ReadText(temp / "second.log").find("windowinit"), std::string::npos) << "no window of its own";

    // Calls PostMessage on the first copy with a name and two 64-bit integers, blocking for up to
    // 120000 ms.
    QDBusMessage call = QDBusMessage::createMethodCall(DBusNames::kService, DBusNames::kPath,
                                                      DBusNames::kInterface, "PostMessage");
    call << QString("Game_Death") << qint64(3) << qint64(1);
    const QDBusMessage reply = connection.call(call, QDBus::Block, 120000);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // A reply alone does not prove the message was handled, so the first copy's trace must also
    // record the game event.
    EXPECT_TRUE(WaitFor([&] { return ReadText(trace).find("game event") != std::string::npos; }));
}

TEST_F(ProgramTest, SecondCopyAskedForAPictureFailsWithoutOne)
{
    PrivateBus bus;
    const std::string trace = temp / "first.log";
    ProgramProcess first;
    ASSERT_TRUE(first.Start({}, Environment(trace)));
    ASSERT_TRUE(WaitFor([&] { return ReadText(trace).find("shown and raised") != std::string::npos; }));

    ProgramProcess second;
    // errorFile sends the second copy's error output to a file, so the test can count its lines.
    second.errorFile = temp / "second.err";
    const std::string picture = temp / "second.png";
    // Asked for a screenshot while a first copy runs, the second copy is expected to exit 1, write
    // no picture and say so on exactly one line.
    ASSERT_TRUE(second.Start({"--screenshot", picture, "--quit-after", "500"}, Environment()));
    EXPECT_EQ(second.Wait(5min), 1);
    EXPECT_FALSE(std::filesystem::exists(picture));
    EXPECT_EQ(LinesWith(ReadText(temp / "second.err"), "veltrane: another copy is running"), 1u);
    EXPECT_TRUE(first.Running());
}

TEST_F(ProgramTest, WithoutASessionBusALockFileKeepsOneCopy)
{
    auto env = Environment(temp / "first.log");
    // The address points at a socket path under temp that is never created, so the session bus
    // cannot be reached.
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (temp / "no-bus");
    ProgramProcess first;
    ASSERT_TRUE(first.Start({}, env));
    // Past the lock and the window: both copies cannot be starting at once.
    ASSERT_TRUE(WaitFor([&] { return ReadText(temp / "first.log").find("shown and raised") != std::string::npos; }));
    // The variable is removed from the shared env, so the later copies do not trace into the first
    // copy's log.
    env.erase("VELTRANE_DEBUG_FILE");
    ProgramProcess second;
    ASSERT_TRUE(second.Start({}, env));
    EXPECT_EQ(second.Wait(5min), 0);
    ProgramProcess third;
    // Exit status 1 for the third copy separates a copy that was asked for a picture from the
    // second copy's plain 0.
    ASSERT_TRUE(third.Start({"--screenshot", temp / "third.png", "--quit-after", "500"}, env));
    EXPECT_EQ(third.Wait(5min), 1) << "a picture was asked for and not taken";
    EXPECT_TRUE(first.Running());
}

TEST_F(ProgramTest, ABusThatRefusesTheNameLeavesTheLockFileToKeepOneCopy)
{
    // The bus is built with a Policy naming the service. The test expects the first copy to run
    // anyway and leave its lock file in temp.
    PrivateBus bus(PrivateBus::Policy{DBusNames::kService});
    const std::string trace = temp / "first.log";
    ProgramProcess first;
    ASSERT_TRUE(first.Start({}, Environment(trace)));
    ASSERT_TRUE(WaitFor([&] { return ReadText(trace).find("shown and raised") != std::string::npos; }))
        << "the first copy runs and shows its window";
    EXPECT_TRUE(std::ifstream(temp / "veltrane.lock").good());

    ProgramProcess second;
    ASSERT_TRUE(second.Start({}, Environment(temp / "second.log")));
    // The second copy is given only 30 seconds to exit with 0.
    EXPECT_EQ(second.Wait(30s), 0);
    EXPECT_EQ(ReadText(temp / "second.log").find("windowinit"), std::string::npos) << "no window of its own";
    EXPECT_TRUE(first.Running());
}

TEST_F(ProgramTest, StartsWithTheSystemFontsWhenTheFontFolderIsMissing)
{
    // A copy of the program with its skin and default documents beside it,
    // but no "Font/" folder.
    const std::filesystem::path folder = temp / "program";
    std::filesystem::create_directories(folder);
    // The program is copied rather than linked into the new folder, and the test runs this copy,
    // not the build tree's.
    std::filesystem::copy_file(ProgramProcess::Path(), folder / "veltrane");
    // Only skin and DefaultData are linked beside the copy, each resolved to its real path first.
    // The font folder is left out on purpose.
    for (const char* name : {"skin", "DefaultData"})
        std::filesystem::create_directory_symlink(std::filesystem::canonical(ProgramFolder() + name), folder / name);

    PrivateBus bus;
    ProgramProcess program;
    program.UseExecutable(folder / "veltrane");
    const std::string picture = temp / "out.png";
    ASSERT_TRUE(program.Start({"--demo", "--screenshot", picture, "--quit-after", "3000"}, Environment()));
    EXPECT_EQ(program.Wait(60s), 0);
    const QImage image(QString::fromStdString(picture));
    ASSERT_FALSE(image.isNull());
    // The title "Veltrane Software" is drawn with a system face: its label
    // (after the 16-pixel inset and the 32-pixel logo) holds more than the
    // bar's own colour.
    std::set<QRgb> colours;
    // The box starts at x = 56, past the 16-pixel inset and the 32-pixel logo (48), and spans 176
    // by 32 pixels. A bar of one colour gives a single entry in the set, so more than 8 colours
    // shows text was drawn.
    for (int y = 16; y < 48; ++y)
        for (int x = 56; x < 56 + 176; ++x)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8u);
}

// A copy of the program with the shipped folders beside it; its skin is the
// shipped one linked file by file, so a test can take a file away or break it.
class Installation {
public:
    // folder_ ends in '/', so every path in the class is built by plain string concatenation.
    explicit Installation(const TempFolder& temp) : folder_(temp / "install/")
    {
        namespace fs = std::filesystem;
        fs::create_directories(folder_);
        std::error_code linked;
        // The error_code overload reports failure instead of throwing, for example when temp is on
        // another file system. In that case the program is copied instead.
        fs::create_hard_link(ProgramProcess::Path(), folder_ + "veltrane", linked);
        if (linked)
            fs::copy_file(ProgramProcess::Path(), folder_ + "veltrane");
        // Each shipped folder is linked only if the build tree has it.
        for (const char* shipped : {"DefaultData", "Font"})
            if (fs::exists(ProgramFolder() + shipped))
                fs::create_directory_symlink(fs::canonical(ProgramFolder() + shipped), folder_ + shipped);
        const fs::path skin = fs::canonical(SkinFolder());
        fs::create_directories(folder_ + "skin");
        // Mirrors the skin tree: folders are created for real and every file becomes a symlink to
        // the shipped one. Replace can then delete one link without touching the shipped file.
        for (const auto& entry : fs::recursive_directory_iterator(skin)) {
            const fs::path target = folder_ + "skin/" + fs::relative(entry.path(), skin).string();
            if (entry.is_directory())
                fs::create_directories(target);
            else
                fs::create_symlink(entry.path(), target);
        }
    }

    std::string Executable() const { return folder_ + "veltrane"; }
    // Takes a file of the skin away, or puts `text` in its place.
    void Replace(const std::string& skinFile, const std::optional<std::string>& text) const
    {
        const std::string path = folder_ + "skin/" + skinFile;
        // remove deletes the link itself, not its target. With no text the file stays absent;
        // otherwise a regular file holding exactly text takes its place.
        std::filesystem::remove(path);
        if (text)
            std::ofstream(path, std::ios::binary) << *text;
    }

private:
    std::string folder_;
};

// One broken skin: the file under skin/ to change, the text to put there (nullopt removes it) and
// the fragment the single error line must contain.
struct BrokenSkinCase {
    const char* name;
    const char* file;
    std::optional<std::string> text;
    const char* said;
};

class BrokenInstallation : public ProgramTest, public ::testing::WithParamInterface<BrokenSkinCase> {};

// Without its resource index or main layout the program could show only a
// blank window: it says why in one line and fails.
TEST_P(BrokenInstallation, SaysSoInOneLineAndFails)
{
    Installation installation(temp);
    installation.Replace(GetParam().file, GetParam().text);
    PrivateBus bus;
    ProgramProcess program;
    program.UseExecutable(installation.Executable());
    program.errorFile = temp / "errors.txt";
    // quit-after 3000 only bounds the run. The test expects the program to fail on its own with
    // exit status 1.
    ASSERT_TRUE(program.Start({"--quit-after", "3000"}, Environment()));
    EXPECT_EQ(program.Wait(5min), 1);
    const std::string errors = ReadText(temp / "errors.txt");
    // Exactly one line carries the program's prefix, and it must be the line holding the expected
    // fragment.
    EXPECT_EQ(LinesWith(errors, "veltrane: "), 1u) << errors;
    EXPECT_EQ(LinesWith(errors, GetParam().said), 1u) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Skin, BrokenInstallation,
    ::testing::Values(BrokenSkinCase{"MissingResourceIndex", "res.xml", std::nullopt, "res.xml is missing or broken"},
                      BrokenSkinCase{"UnparsableResourceIndex", "res.xml", "<Resources>", "res.xml is missing or broken"},
                      BrokenSkinCase{"MissingMainLayout", "main.xml", std::nullopt, "main.xml) is missing or broken"},
                      BrokenSkinCase{"UnparsableMainLayout", "main.xml", "<Window><VerticalLayout>",
                                     "main.xml) is missing or broken"}),
    CaseName());

// A device whose pages cannot be built is not shown; the user hears why once.
TEST_F(ProgramTest, DevicePagesThatCannotBeBuiltAreSaidOnce)
{
    Installation installation(temp);
    // The device layout is replaced by a single unclosed element.
    installation.Replace("XML/DeviceXml/mousedevice.xml", "<VerticalLayout>");
    PrivateBus bus;
    ProgramProcess program;
    program.UseExecutable(installation.Executable());
    program.errorFile = temp / "errors.txt";
    // There is no quit-after, so the program keeps running and the test kills it once the message
    // has appeared.
    ASSERT_TRUE(program.Start({"--demo"}, Environment()));
    // The message gives the path with backslashes, unlike the forward slashes passed to Replace.
    const std::string said =
        "veltrane: the pages of mouse cannot be shown; XML\\DeviceXml\\mousedevice.xml is missing or broken";
    ASSERT_TRUE(WaitFor([&] { return LinesWith(ReadText(temp / "errors.txt"), said) > 0; }));
    EXPECT_TRUE(program.Running()) << "the program goes on without the device";
    program.Kill();
    // The errors are read again after Kill, so anything written between the wait and the kill is
    // counted too. One prefixed line in total shows the message was neither repeated nor joined by
    // another.
    const std::string errors = ReadText(temp / "errors.txt");
    EXPECT_EQ(LinesWith(errors, said), 1u) << errors;
    EXPECT_EQ(LinesWith(errors, "veltrane: "), 1u) << errors;
}

// number is the signal sent. traced is the name the program must write in its "received, shutting
// down" trace line.
struct SignalCase {
    const char* name;
    int number;
    const char* traced;
};

class ProgramSignals : public ProgramTest, public ::testing::WithParamInterface<SignalCase> {};

// The signal runs the tray menu's shutdown: the detection and device threads
// stop, the lighting is handed back and the program ends normally.
TEST_P(ProgramSignals, EndTheProgramThroughItsShutdown)
{
    PrivateBus bus;
    const std::string trace = temp / "trace.log";
    ProgramProcess program;
    ASSERT_TRUE(program.Start({"--demo"}, Environment(trace)));
    ASSERT_TRUE(WaitFor([&] { return ReadText(trace).find("shown and raised") != std::string::npos; }));
    // The signal is sent only after the window has been shown, so it reaches a fully started
    // program.
    ASSERT_TRUE(program.Signal(GetParam().number));
    EXPECT_EQ(program.Wait(5min), 0);
    const std::string text = ReadText(trace);
    const size_t start = text.find(std::string("program: ") + GetParam().traced + " received, shutting down");
    ASSERT_NE(start, std::string::npos) << text;
    // Each marker is searched from the previous one, so the trace must show them in order: signal
    // received, window shutdown, then the end with status 0.
    const size_t closing = text.find("main window: shutting down", start);
    ASSERT_NE(closing, std::string::npos) << text;
    // The device and worker threads stop in the window's shutdown, before
    // the program ends.
    const size_t end = text.find("program: ended with 0", closing);
    ASSERT_NE(end, std::string::npos) << text;
    for (const char* line : {"抓取设备线程设定退出", "MS 设备同步线程设定退出", "main window: worker threads stopped"}) {
        const size_t at = text.find(line, closing);
        // Each thread line must lie after the window's shutdown and before the program's end.
        EXPECT_TRUE(at != std::string::npos && at < end) << "missing in the shutdown: " << line << "\n" << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Program, ProgramSignals,
                         ::testing::Values(SignalCase{"sigterm", SIGTERM, "SIGTERM"},
                                           SignalCase{"sigint", SIGINT, "SIGINT"}),
                         CaseName());

// exitCode is 0 for version and help and 2 for every malformed command line.
struct ArgumentsCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
};

// This suite does not use the ProgramTest fixture, so it has no temp folder or private bus. The
// environment sets only Qt's offscreen platform.
class ProgramArguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ProgramArguments, EndWithoutAWindow)
{
    ProgramProcess program;
    ASSERT_TRUE(program.Start(GetParam().args, {{"QT_QPA_PLATFORM", "offscreen"}}));
    EXPECT_EQ(program.Wait(5min), GetParam().exitCode);
}

// The script cases cover a missing value, an unreadable path, a folder, and a script given
// together with quit-after.
INSTANTIATE_TEST_SUITE_P(Program, ProgramArguments,
                         ::testing::Values(ArgumentsCase{"version", {"--version"}, 0},
                                           ArgumentsCase{"help", {"--help"}, 0},
                                           ArgumentsCase{"unknown", {"--frobnicate"}, 2},
                                           ArgumentsCase{"quit_after_without_number", {"--quit-after"}, 2},
                                           ArgumentsCase{"quit_after_not_a_number", {"--quit-after", "soon"}, 2},
                                           ArgumentsCase{"screenshot_without_file", {"--screenshot"}, 2},
                                           ArgumentsCase{"script_without_file", {"--script"}, 2},
                                           ArgumentsCase{"script_that_cannot_be_read", {"--script", "/nonexistent/x"}, 2},
                                           ArgumentsCase{"script_a_folder", {"--script", "."}, 2},
                                           ArgumentsCase{"script_with_quit_after",
                                                         {"--script", "x", "--quit-after", "100"}, 2}),
                         CaseName());

} // namespace
