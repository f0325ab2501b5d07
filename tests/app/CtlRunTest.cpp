#include "base/JsonFile.h"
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
    // Starts a program of the build, or one from the PATH, with stdout and
    // stderr to the test's files `name`-out.txt and `name`-err.txt.
    pid_t Spawn(const std::string& file, const std::vector<std::string>& args, const std::string& name) const
    {
        const std::string outFile = temp / (name + "-out.txt");
        const std::string errFile = temp / (name + "-err.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv{const_cast<char*>(file.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawnp(&pid, file.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // The exit status of a program Spawn started, once it has ended.
    CtlResult Finish(pid_t pid, const std::string& name) const
    {
        CtlResult result;
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, 0) == pid)
            result.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = ReadText(temp / (name + "-out.txt"));
        result.err = ReadText(temp / (name + "-err.txt"));
        return result;
    }

    CtlResult Ctl(const std::vector<std::string>& args) const
    {
        return Finish(Spawn(ProgramFolder() + "veltrane-ctl", args, "ctl"), "ctl");
    }

    // Another program's "lighting on" (1) or "lighting off" (0) message,
    // which the window's status button shows.
    bool PostLightControl(int on) const
    {
        const std::vector<std::string> args{"call", "--session", "--dest", "com.veltrane.Software", "--object-path",
                                            "/com/veltrane/Software", "--method",
                                            "com.veltrane.Software.PostMessage",
                                            "{4695579F-999A-41d4-9FAF-EFFCE93EBF17}", "1", std::to_string(on)};
        return Finish(Spawn("gdbus", args, "gdbus"), "gdbus").exit == 0;
    }

    bool StartDemo(const std::vector<std::string>& args)
    {
        program.errorFile = temp / "stderr.txt";
        program.workingDirectory = temp.path();
        return program.Start(args, Environment(temp / "trace.txt"));
    }

    // Bytes of a simulated device's memory as hex text, as the demo last
    // kept them.
    std::string Memory(const std::string& area, int offset, int length, const std::string& device = "mouse") const
    {
        std::vector<std::string> args{"--sim",        "--state", temp / "state/Veltrane Software/demo/",
                                      "--device",     device,    "read-memory",
                                      area,           std::to_string(offset), std::to_string(length)};
        std::ostringstream out;
        std::ostringstream err;
        if (HidTool::Run(args, out, err) != 0)
            return err.str();
        const std::string text = out.str();
        const size_t data = text.find("data=");
        return data == std::string::npos ? text : text.substr(data + 5, static_cast<size_t>(2 * length));
    }

    // The light record of the mouse's first profile as saved.
    Json::Value SavedMouseLight() const
    {
        const std::string folder = temp / "data/Veltrane Software/mouse/";
        const Json::Value list = ReadJsonFile(folder + "ProfileList.ini");
        const std::string profile = folder + list["profilelist"][0]["profileUUID"].asString() + ".Json";
        return ReadJsonFile(profile)["Device"][0]["LightInfo"];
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

    // The lighting the page's mode list, sliders and colour edits would set;
    // what is not given stays as it is. The script sees the page show the
    // second change.
    const std::string colourBefore = Memory("settings", 5, 4);
    const CtlResult light = Ctl({"--json", "light", "mouse", "breathing", "--brightness", "2", "--speed", "1"});
    EXPECT_EQ(light.exit, 0) << light.err;
    EXPECT_EQ(light.out, "{\n  \"done\" : true\n}\n");
    // Mode code 2, brightness 2, 4 - speed.
    EXPECT_TRUE(WaitFor([&] { return Memory("settings", 1, 3) == "020203"; })) << Memory("settings", 1, 8);
    EXPECT_EQ(Memory("settings", 5, 4), colourBefore);
    const CtlResult colour = Ctl({"light", "mouse", "static", "12AB34"});
    EXPECT_EQ(colour.exit, 0) << colour.err;
    EXPECT_EQ(colour.out, "");
    // Static is code 3; multicolour off and the colour.
    EXPECT_TRUE(WaitFor([&] { return Memory("settings", 1, 3) == "030203" && Memory("settings", 5, 4) == "0012ab34"; }))
        << Memory("settings", 1, 8);
    const Json::Value saved = SavedMouseLight();
    EXPECT_EQ(saved["SelectItem"].asInt(), 3) << saved;
    EXPECT_EQ(saved["Light"].asInt(), 2);
    EXPECT_EQ(saved["Speed"].asInt(), 1);
    EXPECT_EQ(saved["MultiColor"].asInt(), 0);
    EXPECT_EQ(saved["Red"].asInt(), 0x12);
    EXPECT_EQ(saved["Green"].asInt(), 0xab);
    EXPECT_EQ(saved["Blue"].asInt(), 0x34);

    // The keyboard's report rate lives in its settings record.
    const CtlResult keyboardRate = Ctl({"rate", "keyboard", "500"});
    EXPECT_EQ(keyboardRate.exit, 0) << keyboardRate.err;
    EXPECT_TRUE(WaitFor([&] { return Memory("settings", 22, 1, "keyboard") == "02"; }))
        << Memory("settings", 22, 1, "keyboard");
    const Json::Value keyboard = ParseJson(Ctl({"--json", "settings", "keyboard"}).out);
    EXPECT_EQ(keyboard["report_rate"].asInt(), 500) << keyboard;
    EXPECT_FALSE(keyboard.isMember("dpi_stages"));

    const CtlResult settings = Ctl({"settings", "mouse"});
    EXPECT_EQ(settings.exit, 0);
    EXPECT_NE(settings.out.find("profile: profile1\n"), std::string::npos) << settings.out;
    EXPECT_NE(settings.out.find("dpi stages: 1200 *1600 2400 3200 4800\n"), std::string::npos) << settings.out;
    EXPECT_NE(settings.out.find("report rate: 250 Hz\n"), std::string::npos) << settings.out;
    EXPECT_NE(settings.out.find("lighting: mode static, colour 12AB34, brightness 2, speed 1\n"), std::string::npos)
        << settings.out;
    EXPECT_NE(settings.out.find("light modes: wave spectrum breathing static blink ripple reactive breathing_four "
                                "blink_four off\n"),
              std::string::npos)
        << settings.out;
    // The shell's completion asks the running program for device ids and
    // light modes.
    auto complete = [&](const std::string& words, int current) {
        const std::string script = "PATH=\"" + ProgramFolder() + ":$PATH\"; source \"" VELTRANE_SOURCE_DIR
                                   "/packaging/bash-completion/veltrane-ctl\"; COMP_WORDS=(" + words +
                                   "); COMP_CWORD=" + std::to_string(current) +
                                   "; _veltrane_ctl; echo \"${COMPREPLY[*]}\"";
        return Finish(Spawn("bash", {"-c", script}, "completion"), "completion").out;
    };
    EXPECT_EQ(complete("veltrane-ctl light mo", 2), "mouse mousepad\n");
    EXPECT_EQ(complete("veltrane-ctl light mouse --brightness 2 br", 5), "breathing breathing_four\n");
    EXPECT_EQ(complete("veltrane-ctl light mouse static --s", 4), "--speed\n");
    const Json::Value document = ParseJson(Ctl({"--json", "settings", "mouse"}).out);
    EXPECT_EQ(document["dpi_stages"][0]["dpi"].asInt(), 1200);
    EXPECT_EQ(document["report_rate"].asInt(), 250);
    EXPECT_EQ(document["lighting"]["mode"].asString(), "static");
    EXPECT_EQ(document["lighting"]["colour"].asString(), "12AB34");
    EXPECT_EQ(document["lighting"]["modes"].size(), 10u);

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
        {{"rate", "keyboard", "2000"}, 1, "is not 125, 250, 500 or 1000"},
        {{"rate", "headset", "500"}, 1, "headset has no report rate"},
        {{"light", "mouse", "disco"}, 1, "light mode \"disco\" is not one of wave, spectrum,"},
        {{"light", "mouse", "custom"}, 1, "light mode \"custom\" is not one of"},
        {{"light", "mouse", "blink", "12AB3"}, 1, "colour \"12AB3\" is not RRGGBB"},
        {{"light", "mouse", "blink", "#12AB34"}, 1, "is not RRGGBB"},
        {{"light", "mouse", "blink", "12AB3G"}, 1, "is not RRGGBB"},
        {{"light", "mouse", "blink", "--brightness", "5"}, 1, "brightness 5 is not 0 to 4"},
        {{"light", "mouse", "blink", "--speed", "-2"}, 1, "speed -2 is not 0 to 4"},
        {{"light", "mouse"}, 2, "usage: veltrane-ctl"},
        {{"light", "mouse", "blink", "--speed"}, 2, "--speed needs a value"},
        {{"light", "mouse", "blink", "--speed", "fast"}, 2, "usage: veltrane-ctl"},
        {{"rate", "mouse", "500", "--brightness", "2"}, 2, "go with light"},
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
    EXPECT_EQ(Memory("settings", 1, 3), "030203");
    EXPECT_EQ(Memory("settings", 5, 4), "0012ab34");
    EXPECT_EQ(Memory("settings", 22, 1, "keyboard"), "02");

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

TEST_F(CtlRun, CallsWaitWhileTheAboutBoxIsOpenAndThenRunInTurn)
{
    ASSERT_TRUE(
        StartDemo({"--demo", "--script", std::string(VELTRANE_SOURCE_DIR) + "/tests/app/scripts/ctl-wait.script"}));
    // Every device has arrived (an arrival raises the window, which would
    // close the box).
    ASSERT_TRUE(WaitFor([&] {
        const std::string devices = Ctl({"devices"}).out;
        return (std::count(devices.begin(), devices.end(), '\n') == 4 &&
                devices.find("absent") == std::string::npos) ||
               !program.Running();
    }));
    ASSERT_TRUE(program.Running()) << ReadText(temp / "stderr.txt");
    // The script opens the about box once the window says "Lighting off".
    ASSERT_TRUE(PostLightControl(0));
    ASSERT_TRUE(WaitFor([&] { return PngSize(temp / "ctl-about.png").first > 0 || !program.Running(); }));
    ASSERT_TRUE(program.Running()) << ReadText(temp / "stderr.txt");

    const std::string stageBefore = Memory("settings", 14, 6);
    const pid_t accepted = Spawn(ProgramFolder() + "veltrane-ctl", {"dpi", "mouse", "1", "1000"}, "accepted");
    const pid_t refused = Spawn(ProgramFolder() + "veltrane-ctl", {"dpi", "mouse", "1", "50"}, "refused");
    ASSERT_GT(accepted, 0);
    ASSERT_GT(refused, 0);
    const std::string waits = "device interface: SetDpiStage waits its turn";
    auto waiting = [&] {
        const std::string trace = ReadText(temp / "trace.txt");
        int count = 0;
        for (size_t at = trace.find(waits); at != std::string::npos; at = trace.find(waits, at + 1))
            ++count;
        return count;
    };
    EXPECT_TRUE(WaitFor([&] { return waiting() == 2 || !program.Running(); })) << waiting();
    // Neither has been answered, and nothing was written.
    EXPECT_EQ(waitpid(accepted, nullptr, WNOHANG), 0);
    EXPECT_EQ(waitpid(refused, nullptr, WNOHANG), 0);
    EXPECT_EQ(Memory("settings", 14, 6), stageBefore);

    // "Lighting on" closes the box; the calls then run in the order they came.
    ASSERT_TRUE(PostLightControl(1));
    const CtlResult first = Finish(accepted, "accepted");
    EXPECT_EQ(first.exit, 0) << first.err;
    const CtlResult second = Finish(refused, "refused");
    EXPECT_EQ(second.exit, 1);
    EXPECT_EQ(second.err, "veltrane-ctl: DPI 50 is not 100 to 16100\n");
    // 1000 DPI is 9 sensor steps.
    EXPECT_TRUE(WaitFor([&] { return Memory("settings", 14, 6) == "010009000900"; })) << Memory("settings", 14, 6);
    // The script saw the page show the stage after the box had closed.
    EXPECT_EQ(program.Wait(5min), 0) << ReadText(temp / "stderr.txt");
}

} // namespace
