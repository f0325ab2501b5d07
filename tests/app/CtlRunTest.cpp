#include "tests/app/ProgramFixture.h"
#include "tests/support/PrivateBus.h"
#include "tools/hidtool/HidTool.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <json/json.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace {

using namespace programtest;
using namespace std::chrono_literals;

struct CtlResult {
    int exit = -1;
    std::string out;
    std::string err;
};

Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    Json::CharReaderBuilder reader;
    std::string errors;
    std::istringstream stream(text);
    EXPECT_TRUE(Json::parseFromStream(reader, stream, &value, &errors)) << text;
    return value;
}

// veltrane-ctl against the demo program on the test's private session bus;
// the simulated mouse's memory read back with the hid tool.
class CtlRun : public ProgramTest {
protected:
    CtlResult Ctl(const std::vector<std::string>& args) const
    {
        const std::string outFile = temp / "ctl-out.txt";
        const std::string errFile = temp / "ctl-err.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string path = ProgramFolder() + "veltrane-ctl";
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        CtlResult result;
        pid_t pid = 0;
        if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            result.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        result.out = ReadText(outFile);
        result.err = ReadText(errFile);
        return result;
    }

    bool StartDemo(const std::vector<std::string>& args)
    {
        program.errorFile = temp / "stderr.txt";
        program.workingDirectory = temp.path();
        return program.Start(args, Environment(temp / "trace.txt"));
    }

    // Bytes of the simulated device's memory as hex text, as the demo last
    // kept them.
    std::string Memory(const std::string& area, int offset, int length) const
    {
        std::vector<std::string> args{"--sim",        "--state", temp / "state/Veltrane Software/demo/",
                                      "--device",     "mouse",   "read-memory",
                                      area,           std::to_string(offset), std::to_string(length)};
        std::ostringstream out;
        std::ostringstream err;
        if (HidTool::Run(args, out, err) != 0)
            return err.str();
        const std::string text = out.str();
        const size_t data = text.find("data=");
        return data == std::string::npos ? text : text.substr(data + 5, static_cast<size_t>(2 * length));
    }

    PrivateBus bus;
    ProgramProcess program;
};

TEST_F(CtlRun, WithoutTheProgramEveryCommandSaysItIsNotRunning)
{
    for (const std::vector<std::string>& args : {std::vector<std::string>{"devices"}, {"--json", "settings", "mouse"},
                                                 {"dpi", "mouse", "1", "800"}}) {
        const CtlResult result = Ctl(args);
        EXPECT_EQ(result.exit, 1) << args[0];
        EXPECT_EQ(result.err, "veltrane-ctl: Veltrane Software is not running\n");
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(CtlRun, ChangesReachTheMouseAndShowInTheWindowAndRefusalsWriteNothing)
{
    ASSERT_TRUE(StartDemo({"--demo", "--script", std::string(VELTRANE_SOURCE_DIR) + "/tests/app/scripts/ctl.script"}));
    // The script adds the second profile once the mouse's page is up; a
    // device counts as connected once it has answered.
    const std::string allConnected = "mouse\tmouse\tcable\tconnected\n"
                                     "mousepad\tmousepad\tcable\tconnected\n"
                                     "keyboard\tkeyboard\tcable\tconnected\n"
                                     "headset\theadset\tcable\tconnected\n";
    ASSERT_TRUE(WaitFor([&] {
        return (Ctl({"profiles", "mouse"}).out == "* profile1\n  profile2\n" &&
                Ctl({"devices"}).out == allConnected) ||
               !program.Running();
    }));
    ASSERT_TRUE(program.Running()) << ReadText(temp / "stderr.txt");

    const CtlResult devices = Ctl({"devices"});
    EXPECT_EQ(devices.exit, 0);
    EXPECT_EQ(devices.out, allConnected);
    const Json::Value listed = ParseJson(Ctl({"--json", "devices"}).out);
    ASSERT_TRUE(listed.isArray());
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[2]["id"].asString(), "keyboard");
    EXPECT_EQ(listed[3]["id"].asString(), "headset");
    EXPECT_EQ(listed[0]["state"].asString(), "connected");
    const Json::Value profiles = ParseJson(Ctl({"profiles", "mouse", "--json"}).out);
    EXPECT_EQ(profiles["selected"].asString(), "profile1");
    EXPECT_EQ(profiles["profiles"].size(), 2u);

    // The rate first: once the page shows the new DPI, the rate before it ran.
    CtlResult rate = Ctl({"rate", "mouse", "250"});
    EXPECT_EQ(rate.exit, 0) << rate.err;
    EXPECT_EQ(rate.out, "");
    const CtlResult dpi = Ctl({"--json", "dpi", "mouse", "1", "1200"});
    EXPECT_EQ(dpi.exit, 0) << dpi.err;
    EXPECT_EQ(ParseJson(dpi.out)["done"].asBool(), true);
    // Profile 0's record: the report rate option at 11, stage 0 at 14 in
    // sensor steps (1200 DPI is 11 steps).
    EXPECT_TRUE(WaitFor([&] { return Memory("settings", 11, 1) == "01" && Memory("settings", 14, 6) == "01000b000b00"; }))
        << Memory("settings", 11, 9);

    const CtlResult settings = Ctl({"settings", "mouse"});
    EXPECT_EQ(settings.exit, 0);
    EXPECT_NE(settings.out.find("profile: profile1\n"), std::string::npos) << settings.out;
    EXPECT_NE(settings.out.find("dpi stages: 1200 *1600 2400 3200 4800\n"), std::string::npos) << settings.out;
    EXPECT_NE(settings.out.find("report rate: 250 Hz\n"), std::string::npos) << settings.out;
    const Json::Value document = ParseJson(Ctl({"--json", "settings", "mouse"}).out);
    EXPECT_EQ(document["dpi_stages"][0]["dpi"].asInt(), 1200);
    EXPECT_EQ(document["report_rate"].asInt(), 250);
    EXPECT_EQ(document["lighting"]["colour"].asString().size(), 6u);

    // Refused before anything is written: the page would hold 50 at the
    // sensor's lowest value, the shell is told instead.
    struct Refusal {
        std::vector<std::string> args;
        int exit;
        std::string reason; // a part of the line on stderr
    };
    const Refusal refusals[] = {
        {{"dpi", "mouse", "1", "50"}, 1, "DPI 50 is not 100 to 16100"},
        {{"dpi", "mouse", "1", "16200"}, 1, "DPI 16200 is not"},
        {{"dpi", "mouse", "6", "800"}, 1, "stage 6 is not 1 to 5"},
        {{"dpi", "mouse", "0", "800"}, 1, "stage 0 is not 1 to 5"},
        {{"rate", "mouse", "333"}, 1, "report rate 333 Hz"},
        {{"dpi", "keyboard", "1", "800"}, 1, "keyboard has no DPI stages"},
        {{"rate", "nothing", "500"}, 1, "no device nothing"},
        {{"profile", "mouse", "nope"}, 1, "no profile named \"nope\""},
        {{"dpi", "mouse", "one", "800"}, 2, "usage: veltrane-ctl"},
        {{"rate", "mouse"}, 2, "usage: veltrane-ctl"},
        {{"devices", "extra"}, 2, "usage: veltrane-ctl"},
        {{"--bogus", "devices"}, 2, "unknown option --bogus"},
        {{}, 2, "usage: veltrane-ctl"},
    };
    for (const Refusal& refusal : refusals) {
        const CtlResult result = Ctl(refusal.args);
        const std::string what = refusal.args.empty() ? "(nothing)" : refusal.args[0];
        EXPECT_EQ(result.exit, refusal.exit) << what << ": " << result.err;
        EXPECT_NE(result.err.find(refusal.reason), std::string::npos) << what << ": " << result.err;
        EXPECT_EQ(result.out, "") << what;
        if (refusal.exit == 1) {
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        }
    }
    EXPECT_EQ(Memory("settings", 11, 1), "01");
    EXPECT_EQ(Memory("settings", 14, 6), "01000b000b00");

    const CtlResult profile = Ctl({"profile", "mouse", "profile2"});
    EXPECT_EQ(profile.exit, 0) << profile.err;
    EXPECT_EQ(Ctl({"profiles", "mouse"}).out, "  profile1\n* profile2\n");
    // The script saw the DPI, the rate and the combo follow.
    EXPECT_EQ(program.Wait(5min), 0) << ReadText(temp / "stderr.txt");
    EXPECT_EQ(PngSize(temp / "ctl-profile.png"), std::make_pair(1000u, 640u));
}

TEST_F(CtlRun, AMouseThatIsSwitchedOffIsAbsentAndTakesNoChange)
{
    ASSERT_TRUE(StartDemo({"--demo-mouse", "receiver-off", "--quit-after", "600000"}));
    // The receiver is there, so the device list is; the mouse never answers.
    ASSERT_TRUE(WaitFor([&] { return Ctl({"devices"}).out.find("mousepad") != std::string::npos || !program.Running(); }));
    EXPECT_NE(Ctl({"devices"}).out.find("mouse\tmouse\treceiver\tabsent\n"), std::string::npos)
        << Ctl({"devices"}).out;
    const CtlResult dpi = Ctl({"dpi", "mouse", "1", "1200"});
    EXPECT_EQ(dpi.exit, 1);
    EXPECT_EQ(dpi.err, "veltrane-ctl: mouse is not connected\n");
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(5min), 0);
}

} // namespace
