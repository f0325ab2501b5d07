#include "base/JsonFile.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/PrivateBus.h"
#include "tools/hidtool/HidTool.h"

#include <gtest/gtest.h>
#include <fstream>
#include <sstream>

namespace {

using namespace programtest;
using namespace std::chrono_literals;

std::string Script(const std::string& name) { return std::string(VELTRANE_SOURCE_DIR) + "/tests/app/scripts/" + name; }

// veltrane --demo --script FILE offscreen on the mouse's page, the simulated
// mouse's memory read back with the hid tool.
class MouseScriptRun : public ProgramTest {
protected:
    std::optional<int> Run(const std::string& script, const std::string& route = "cable")
    {
        ProgramProcess program;
        program.errorFile = temp / "stderr.txt";
        program.workingDirectory = temp.path();
        if (!program.Start({"--demo-mouse", route, "--script", Script(script)}, Environment(temp / "trace.txt")))
            return std::nullopt;
        return program.Wait(120s);
    }
    // The whole demo set: the mouse and the keyboard.
    std::optional<int> RunDemo(const std::string& script)
    {
        ProgramProcess program;
        program.errorFile = temp / "stderr.txt";
        program.workingDirectory = temp.path();
        if (!program.Start({"--demo", "--script", Script(script)}, Environment(temp / "trace.txt")))
            return std::nullopt;
        return program.Wait(120s);
    }
    std::string Errors() const { return ReadText(temp / "stderr.txt"); }

    // The hid tool on the demo's mouse and its memory.
    std::string Tool(const std::vector<std::string>& command) const
    {
        std::vector<std::string> args{"--sim", "--state", temp / "state/Veltrane Software/demo/"};
        args.insert(args.end(), command.begin(), command.end());
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(HidTool::Run(args, out, err), 0) << err.str();
        return out.str();
    }

    // Bytes of the mouse's memory as hex text.
    std::string Memory(const std::string& area, int offset, int length) const
    {
        std::vector<std::string> args{"--sim",       "--state", temp / "state/Veltrane Software/demo/",
                                      "read-memory", area,      std::to_string(offset),
                                      std::to_string(length)};
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(HidTool::Run(args, out, err), 0) << err.str();
        const std::string text = out.str();
        const size_t data = text.find("data=");
        return data == std::string::npos ? text : text.substr(data + 5, static_cast<size_t>(2 * length));
    }

    PrivateBus bus;
};

TEST_F(MouseScriptRun, DpiStagesColourAndReportRateReachTheMouseAndComeBackNextRun)
{
    ASSERT_EQ(Run("mouse-settings.script"), 0) << Errors();
    // Profile 0's record: report rate, then stage 0 (11 steps: 1200 DPI),
    // stage 1 (30 steps) and stage 2's colour (its red typed as 300).
    EXPECT_EQ(Memory("settings", 11, 1), "01");
    EXPECT_EQ(Memory("settings", 14, 6), "01000b000b00");
    EXPECT_EQ(Memory("settings", 23, 6), "01001e001e00");
    EXPECT_EQ(Memory("settings", 38, 3), "ff484d");
    EXPECT_EQ(PngSize(temp / "mouse-rate.png"), std::make_pair(1000u, 640u));

    ASSERT_EQ(Run("mouse-settings-again.script"), 0) << Errors();
}

TEST_F(MouseScriptRun, LightModeAndColourReachTheMouseAndComeBackNextRun)
{
    ASSERT_EQ(Run("mouse-light.script"), 0) << Errors();
    // Profile 0's record: static (code 3) at brightness 2, then direction
    // and multicolour off and yellow.
    EXPECT_EQ(Memory("settings", 1, 2), "0302");
    EXPECT_EQ(Memory("settings", 5, 4), "00ffff00");
    ASSERT_EQ(Run("mouse-light-again.script"), 0) << Errors();
}

// The device key that carries a button's factory bytes (`bytes`, hex) in a
// key table read as hex; -1 when none does.
int KeyOf(const std::string& table, const std::string& bytes)
{
    for (size_t at = 0; at + 6 <= table.size(); at += 6)
        if (table.compare(at, 6, bytes) == 0)
            return static_cast<int>(at / 6);
    return -1;
}

TEST_F(MouseScriptRun, AKeyCombinationAndAMacroReachTheMouseAndComeBackNextRun)
{
    // Forward (button 3) and the left button (0) by their factory bytes.
    const std::string factory = Memory("key-table", 0, 60);
    const int forward = KeyOf(factory, "101000");
    const int left = KeyOf(factory, "100100");
    ASSERT_GE(forward, 0) << factory;
    ASSERT_GE(left, 0) << factory;
    std::ofstream(temp / "jump.mac") << R"({"MacroName": "jump", "Guid": "x", "Version": 64, "Events": [)"
                                        R"({"Action": "down", "Type": 10, "Button": 4, "Delay": "50"},)"
                                        R"({"Action": "up", "Type": 10, "Button": 4, "Delay": "20"}]})";

    ASSERT_EQ(Run("mouse-keys.script"), 0) << Errors();
    EXPECT_EQ(Memory("key-table", 3 * forward, 3), "200104") << "Ctrl+A";
    EXPECT_EQ(Memory("key-table", 3 * left, 2), "7000") << "the first macro of the mouse's memory";
    // The macro image: its header (30 bytes, one macro at 18), then two
    // events: delay, type with bit 7 for the press, key.
    EXPECT_EQ(Memory("macro", 0, 30),
              "aa551e000100" + std::string(20, '0') + "1200" + "02000000" + "32008a04" + "14000a04");

    ASSERT_EQ(Run("mouse-keys-again.script"), 0) << Errors();
}

TEST_F(MouseScriptRun, ASavedBulletReachesTheRecoilMemoryAndComesBackNextRun)
{
    ASSERT_EQ(Run("mouse-recoil.script"), 0) << Errors();
    const std::string folder = temp / "data/Veltrane Software/mouse/";
    // Bullet 3 owns elements 12 to 17: its X move, then its Y move and delay.
    const Json::Value events = ReadJsonFile(folder + "ShootData_1.Shoot")["Events"];
    ASSERT_TRUE(events.isArray() && events.size() == 180u);
    EXPECT_EQ(events[14]["Action"], "down") << "left";
    EXPECT_EQ(events[14]["Button"], 7);
    EXPECT_EQ(events[15]["Button"], 255) << "held to what the mouse stores";
    EXPECT_EQ(events[15]["Delay"], 120);

    // The mouse's recoil memory holds the image of the four files, sent by
    // command 0x17.
    std::ostringstream image;
    std::ostringstream err;
    ASSERT_EQ(HidTool::Run({"shoot-image", folder}, image, err), 0) << err.str();
    const std::string text = image.str();
    const size_t length = std::stoul(text.substr(text.find("length=") + 7));
    const size_t data = text.find("data=") + 5;
    EXPECT_EQ(Memory("recoil", 0, static_cast<int>(length)), text.substr(data, 2 * length));
    EXPECT_NE(ReadText(temp / "trace.txt").find("\n04 17 "), std::string::npos);

    ASSERT_EQ(Run("mouse-recoil-again.script"), 0) << Errors();
}

TEST_F(MouseScriptRun, ReceiverWithTheMouseOffKeepsTheEntryHiddenAndWritesNothing)
{
    // A record no profile of the program holds: any write would replace it.
    const std::string marked(2 * 66, 'a');
    ASSERT_EQ(Tool({"write-settings", "0", marked}), "result=1\n");
    const std::string keys = Memory("key-table", 0, 33);
    ASSERT_EQ(Run("mouse-receiver-off.script", "receiver-off"), 0) << Errors();
    EXPECT_EQ(Memory("settings", 0, 66), marked);
    EXPECT_EQ(Memory("key-table", 0, 33), keys);
}

TEST_F(MouseScriptRun, ResetRefusedChangesNothingAndAcceptedWritesTheFactoryRecord)
{
    ASSERT_EQ(RunDemo("selector-reset-no.script"), 0) << Errors();
    // Stage 0 at 1200 DPI (11 steps) stays on the mouse and in the profile.
    EXPECT_EQ(Memory("settings", 14, 6), "01000b000b00");
    const std::string folder = temp / "data/Veltrane Software/mouse/";
    const Json::Value list = ReadJsonFile(folder + "ProfileList.ini");
    const std::string profile = folder + list["profilelist"][0]["profileUUID"].asString() + ".Json";
    auto stageZero = [&] {
        return ReadJsonFile(profile)["Device"][0]["DPIStages"]["StageDPIs"][0]["StageDPIX"].asInt();
    };
    EXPECT_EQ(stageZero(), 11);
    EXPECT_EQ(PngSize(temp / "selector-two.png"), std::make_pair(1000u, 640u));

    ASSERT_EQ(RunDemo("selector-reset-yes.script"), 0) << Errors();
    EXPECT_EQ(Memory("settings", 14, 6), "010007000700") << "the factory 800 DPI";
    EXPECT_EQ(stageZero(), 7);
}

TEST_F(MouseScriptRun, PageCommandsGiveTheirMessagesAndReachTheDevices)
{
    ASSERT_EQ(RunDemo("page-routing.script"), 0) << Errors();
    const auto profiles = [&](const char* device) {
        return ReadJsonFile(temp / ("data/Veltrane Software/" + std::string(device) + "/ProfileList.ini"))["profilelist"]
            .size();
    };
    EXPECT_EQ(profiles("mouse"), 1u) << "one added, one deleted";
    EXPECT_EQ(profiles("keyboard"), 2u);
    EXPECT_EQ(Memory("settings", 14, 6), "010000000000") << "stage 0 at the lowest 100 DPI";
    EXPECT_EQ(PngSize(temp / "page-routing-keyboard.png"), std::make_pair(1000u, 640u));
}

} // namespace
