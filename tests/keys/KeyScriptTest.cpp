#include "base/JsonFile.h"
#include "keys/KeyAssignmentTypes.h"
#include "profiles/ProfileRecordJson.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/PrivateBus.h"
#include "tests/ui_qt/XvfbSession.h"

#include <gtest/gtest.h>

namespace {

using namespace programtest;
using namespace std::chrono_literals;

std::string Script(const std::string& name)
{
    return std::string(VELTRANE_SOURCE_DIR) + "/tests/keys/scripts/" + name;
}

// veltrane --demo --script FILE offscreen, with the user's folders of the test.
class KeyScriptRun : public ProgramTest {
protected:
    std::optional<int> Run(const std::string& script)
    {
        ProgramProcess program;
        program.errorFile = temp / "stderr.txt";
        program.workingDirectory = temp.path();
        if (!program.Start({"--demo", "--script", Script(script)}, Environment(temp / "trace.txt")))
            return std::nullopt;
        return program.Wait(5min);
    }
    std::string Errors() const { return ReadText(temp / "stderr.txt"); }
    std::string Folder() const { return temp / "data/Veltrane Software/mouse/"; }

    PrivateBus bus;
};

// The key-set panel on the running program: the key combination is typed
// into the key capture; the profile file holds every choice and the next run
// shows them again.
TEST_F(KeyScriptRun, ChoicesReachTheProfileAndTheNextRunShowsThem)
{
    ASSERT_EQ(Run("keys-assign.script"), 0) << Errors();
    const Json::Value list = ReadJsonFile(Folder() + "ProfileList.ini");
    const std::string uuid = list["profilelist"][0]["profileUUID"].asString();
    const Json::Value keys = ReadJsonFile(Folder() + uuid + ".Json")["Device"][0]["KeyList"];
    const struct {
        int key;
        KeyAssignment expected;
    } rows[] = {
        {3, {3, AssignmentType::kKey, 0x01, 0x04, 0}},
        {4, {4, AssignmentType::kMedia, 0xE9, 0x00, 0}},
        {2, {2, AssignmentType::kDpi, 0x03, 0x00, 0}},
        {1, {1, AssignmentType::kMacro, 0, 1, 0}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(keys[row.key]["Assignment"].asInt(), PackKeyAssignment(row.expected)) << "key " << row.key;
    EXPECT_EQ(ReadJsonFile(Folder() + "macro.config")["MacroInfo"][0]["MacroName"], "macro_1");
    EXPECT_EQ(PngSize(temp / "keys.png"), std::make_pair(1000u, 640u));

    ASSERT_EQ(Run("keys-again.script"), 0) << Errors();
}

// A macro recorded from the desktop on a private X server: the test types
// while the program records; the macro file holds the keys at the constant
// delay, and the macros went to the mouse once the recording ended (its
// macro memory write in the trace).
TEST_F(KeyScriptRun, RecordingOnTheDesktopReachesTheFileAndTheMouse)
{
    if (!XvfbSession::Have("Xvfb") || !XvfbSession::Have("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup installs them)";
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.Start()) << "Xvfb did not start";
    const std::string trace = temp / "trace.txt";
    auto env = Environment(trace);
    env["QT_QPA_PLATFORM"] = "xcb";
    env["DISPLAY"] = xvfb.Display();
    ProgramProcess program;
    program.errorFile = temp / "stderr.txt";
    program.workingDirectory = temp.path();
    ASSERT_TRUE(program.Start({"--demo", "--script", Script("macro-record.script")}, env));
    ASSERT_TRUE(WaitFor([&] { return ReadText(trace).find("input hook: mode 4 started (the desktop)") != std::string::npos; }))
        << Errors();
    XvfbSession::Run("xdotool type ab");
    ASSERT_EQ(program.Wait(5min), 0) << Errors();

    const std::string guid = ReadJsonFile(Folder() + "macro.config")["MacroInfo"][0]["Guid"].asString();
    const Json::Value events = ReadJsonFile(Folder() + guid + ".mac")["Events"];
    const struct {
        int usage;
        const char* action;
    } expected[] = {{0x04, "down"}, {0x04, "up"}, {0x05, "down"}, {0x05, "up"}};
    ASSERT_EQ(events.size(), std::size(expected)) << events.toStyledString();
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["Type"].asInt(), 10) << i;
        EXPECT_EQ(events[i]["Button"].asInt(), expected[i].usage) << i;
        EXPECT_EQ(events[i]["Action"].asString(), expected[i].action) << i;
        EXPECT_EQ(events[i]["Delay"].asString(), "25") << i;
    }
    const std::string lines = ReadText(trace);
    const size_t stopped = lines.find("input hook: mode 4 stopped");
    ASSERT_NE(stopped, std::string::npos);
    EXPECT_NE(lines.find("命令\n04 15", stopped), std::string::npos) << "no macro memory write after the recording";
}

// The keyboard's macro on the running program: a key given a new macro, a
// recording of four key events and a deleted row each reach the simulated
// keyboard's macro memory (the script waits for its bytes), also when the
// keyboard is read again after the first write.
TEST_F(KeyScriptRun, TheKeyboardsMacroReachesItsMemoryAfterRecordingAndEditing)
{
    ASSERT_EQ(Run("keyboard-macro.script"), 0) << Errors();
    EXPECT_EQ(PngSize(temp / "keyboard-macro.png"), std::make_pair(1000u, 640u));
}

} // namespace
