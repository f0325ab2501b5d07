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
#include <set>

namespace {

using namespace programtest;
using namespace std::chrono_literals;

TEST_F(ProgramTest, DemoScreenshotIsWrittenAndTheProgramEnds)
{
    PrivateBus bus;
    ProgramProcess program;
    const std::string picture = temp / "out.png";
    ASSERT_TRUE(program.Start({"--demo", "--screenshot", picture, "--quit-after", "3000"}, Environment()));
    EXPECT_EQ(program.Wait(60s), 0);
    // The offscreen screen is small: the working size at DPI 96.
    EXPECT_EQ(PngSize(picture), std::make_pair(1000u, 640u));
}

TEST_F(ProgramTest, ScreenshotThatCannotBeWrittenFails)
{
    PrivateBus bus;
    ProgramProcess program;
    ASSERT_TRUE(program.Start({"--screenshot", temp / "missing/out.png", "--quit-after", "500"}, Environment()));
    EXPECT_EQ(program.Wait(60s), 1);
}

TEST_F(ProgramTest, SecondCopyShowsTheFirstAndGameMessagesReachIt)
{
    PrivateBus bus;
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QDBusConnection connection = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "test");
    ASSERT_TRUE(connection.isConnected());

    const std::string trace = temp / "first.log";
    ProgramProcess first;
    ASSERT_TRUE(first.Start({}, Environment(trace)));
    ASSERT_TRUE(WaitFor([&] {
        return connection.interface()->isServiceRegistered(DBusNames::kService).value() &&
               ReadText(trace).find("shown and raised") != std::string::npos;
    })) << "the first copy owns the name and has finished its first scan";

    ProgramProcess second;
    ASSERT_TRUE(second.Start({}, Environment(temp / "second.log")));
    EXPECT_EQ(second.Wait(30s), 0);
    EXPECT_TRUE(first.Running());
    ASSERT_TRUE(WaitFor([&] {
        const std::string text = ReadText(trace);
        const size_t asked = text.find("bus message Veltrane Software (0, 1)");
        return asked != std::string::npos && text.find("shown and raised", asked) != std::string::npos;
    })) << "the second copy's activation showed the first";
    EXPECT_EQ(ReadText(temp / "second.log").find("windowinit"), std::string::npos) << "no window of its own";

    QDBusMessage call = QDBusMessage::createMethodCall(DBusNames::kService, DBusNames::kPath,
                                                      DBusNames::kInterface, "PostMessage");
    call << QString("Game_Death") << qint64(3) << qint64(1);
    const QDBusMessage reply = connection.call(call, QDBus::Block, 5000);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(WaitFor([&] { return ReadText(trace).find("game event") != std::string::npos; }));
}

TEST_F(ProgramTest, WithoutASessionBusALockFileKeepsOneCopy)
{
    auto env = Environment();
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (temp / "no-bus");
    ProgramProcess first;
    ASSERT_TRUE(first.Start({}, env));
    ASSERT_TRUE(WaitFor([&] { return std::ifstream(temp / "veltrane.lock").good(); }));
    // The lock is taken before the window exists; give the first copy a
    // moment past that so both cannot be starting at once.
    std::this_thread::sleep_for(200ms);
    ProgramProcess second;
    ASSERT_TRUE(second.Start({}, env));
    EXPECT_EQ(second.Wait(30s), 0);
    EXPECT_TRUE(first.Running());
}

TEST_F(ProgramTest, ABusThatRefusesTheNameLeavesTheLockFileToKeepOneCopy)
{
    PrivateBus bus(PrivateBus::Policy{DBusNames::kService});
    const std::string trace = temp / "first.log";
    ProgramProcess first;
    ASSERT_TRUE(first.Start({}, Environment(trace)));
    ASSERT_TRUE(WaitFor([&] { return ReadText(trace).find("shown and raised") != std::string::npos; }))
        << "the first copy runs and shows its window";
    EXPECT_TRUE(std::ifstream(temp / "veltrane.lock").good());

    ProgramProcess second;
    ASSERT_TRUE(second.Start({}, Environment(temp / "second.log")));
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
    std::filesystem::copy_file(ProgramProcess::Path(), folder / "veltrane");
    for (const char* name : {"skin", "DefaultData"})
        std::filesystem::create_directory_symlink(std::filesystem::canonical(ProgramFolder() + name), folder / name);

    PrivateBus bus;
    ProgramProcess program;
    program.SetPath(folder / "veltrane");
    const std::string picture = temp / "out.png";
    ASSERT_TRUE(program.Start({"--demo", "--screenshot", picture, "--quit-after", "3000"}, Environment()));
    EXPECT_EQ(program.Wait(60s), 0);
    const QImage image(QString::fromStdString(picture));
    ASSERT_FALSE(image.isNull());
    // The title "Veltrane Software" is drawn with a system face: its label
    // (after the 16-pixel inset and the 32-pixel logo) holds more than the
    // bar's own colour.
    std::set<QRgb> colours;
    for (int y = 16; y < 48; ++y)
        for (int x = 56; x < 56 + 176; ++x)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8u);
}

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
    ASSERT_TRUE(program.Signal(GetParam().number));
    EXPECT_EQ(program.Wait(60s), 0);
    const std::string text = ReadText(trace);
    const size_t start = text.find(std::string("program: ") + GetParam().traced + " received, shutting down");
    ASSERT_NE(start, std::string::npos) << text;
    const size_t closing = text.find("main window: shutting down", start);
    ASSERT_NE(closing, std::string::npos) << text;
    // The device and worker threads stop in the window's shutdown, before
    // the program ends.
    const size_t end = text.find("program: ended with 0", closing);
    ASSERT_NE(end, std::string::npos) << text;
    for (const char* line : {"抓取设备线程设定退出", "MS 设备同步线程设定退出", "main window: worker threads stopped"}) {
        const size_t at = text.find(line, closing);
        EXPECT_TRUE(at != std::string::npos && at < end) << "missing in the shutdown: " << line << "\n" << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Program, ProgramSignals,
                         ::testing::Values(SignalCase{"sigterm", SIGTERM, "SIGTERM"},
                                           SignalCase{"sigint", SIGINT, "SIGINT"}),
                         CaseName());

struct ArgumentsCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
};

class ProgramArguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ProgramArguments, EndWithoutAWindow)
{
    ProgramProcess program;
    ASSERT_TRUE(program.Start(GetParam().args, {{"QT_QPA_PLATFORM", "offscreen"}}));
    EXPECT_EQ(program.Wait(30s), GetParam().exitCode);
}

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
