/*
 * Runs the program over script files and checks what the runs leave behind. This covers the mouse
 * profile's LightInfo JSON, the sizes of screenshots, and a trace file of the music mode's audio
 * capture. StoredLight follows the profile list's selected index to the profile file named by that
 * entry's UUID. The music tests read the trace's "music levels" lines, each holding 25
 * comma-separated levels. In one test no sound server answers; in the other a private server plays
 * a tone.
 */
#include "base/JsonFile.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/PrivatePulse.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace programtest;

std::string Script(const std::string& name)
{
    return std::string(VELTRANE_SOURCE_DIR) + "/tests/lighting/scripts/" + name;
}

class LightingScriptRun : public DemoScriptTest {
protected:
    std::optional<int> Run(const std::string& script) { return RunScript(Script(script)); }
    // The light record of the mouse's selected profile.
    Json::Value StoredLight() const
    {
        const std::string folder = temp / "data/Veltrane Software/mouse/";
        const Json::Value list = ReadJsonFile(folder + "ProfileList.ini");
        // profileselect indexes profilelist; with jsoncpp, a missing profileselect reads as 0
        // through asUInt.
        const Json::Value& entry = list["profilelist"][list["profileselect"].asUInt()];
        return ReadJsonFile(folder + entry["profileUUID"].asString() + ".Json")["Device"][0]["LightInfo"];
    }

    PrivateBus bus;
};

TEST_F(LightingScriptRun, TheProfileHoldsWhatThePageShowedAndTheNextRunShowsItAgain)
{
    ASSERT_EQ(Run("lighting-edit.script"), 0) << Errors();
    const Json::Value light = StoredLight();
    EXPECT_EQ(light["SelectItem"], 3) << StyledJsonText(light);
    EXPECT_EQ(light["Light"], 3);
    EXPECT_EQ(light["Speed"], 1);
    EXPECT_EQ(light["Fx"], 0);
    EXPECT_EQ(light["MultiColor"], 0);
    EXPECT_EQ(light["Red"], 255);
    EXPECT_EQ(light["Green"], 255);
    EXPECT_EQ(light["Blue"], 0);
    // Both screenshots must be 1000 by 640.
    EXPECT_EQ(PngSize(temp / "lighting-wave.png"), std::make_pair(1000u, 640u));
    EXPECT_EQ(PngSize(temp / "lighting-off.png"), std::make_pair(1000u, 640u));

    ASSERT_EQ(Run("lighting-again.script"), 0) << Errors();
    // Comparing the whole LightInfo object catches any field the second run rewrote.
    EXPECT_EQ(StoredLight(), light) << "showing the profile changes nothing";
}

// The trace's lines that start with `prefix`, in order.
std::vector<std::string> TraceLines(const std::string& trace, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix))
            lines.push_back(line);
    return lines;
}

TEST_F(LightingScriptRun, MusicModeRecordsTheDemoMusicOnlyWhileItIsChosen)
{
    // No sound server answers here: --demo falls back to the demo music;
    // --audio-source demo takes it at once.
    const std::map<std::string, std::string> noServer{{"PULSE_SERVER", "unix:" + (temp / "no-such-server")}};
    // The test runs twice: once with no source flag and once with the demo source named. Only the
    // first run may log "no sound server".
    for (const std::vector<std::string>& source : {std::vector<std::string>{}, {"--audio-source", "demo"}}) {
        // The old trace is removed so each run's checks see only its own lines.
        std::remove((temp / "trace.txt").c_str());
        ASSERT_EQ(RunScript(Script("music-demo.script"), source, noServer), 0) << Errors();
        const std::string trace = ReadText(temp / "trace.txt");
        const std::vector<std::string> levels = TraceLines(trace, "music levels ");
        EXPECT_GE(levels.size(), 10u) << trace;
        for (const std::string& line : levels)
            EXPECT_EQ(std::count(line.begin(), line.end(), ','), 24) << line;
        EXPECT_NE(trace.find("8385872mxogs"), std::string::npos);
        EXPECT_NE(trace.find("audio capture: demo source"), std::string::npos);
        EXPECT_EQ(trace.find("audio capture: no sound server") != std::string::npos, source.empty());
        // Stopped when the mode changed, before the window went.
        const size_t idle = trace.find("audio capture: idle");
        ASSERT_NE(idle, std::string::npos);
        EXPECT_LT(idle, trace.find("main window: shutting down"));
    }
}

// The first level of a "music levels L0,...,L24" line.
int FirstLevel(const std::string& line)
{
    // std::stoi reads the digits after the prefix and stops at the first comma, giving L0.
    return std::stoi(line.substr(std::string("music levels ").size()));
}

TEST_F(LightingScriptRun, MusicModeHandsTheKeyboardLevelsThatRiseWithAToneOnTheSoundServer)
{
    PrivatePulse pulse;
    // 1 kHz, switched on and off every 100 ms: band 0 rises at each change.
    pulse.PlayTone("speakers", 1000, 120, 100);
    ASSERT_EQ(RunScript(Script("music-demo.script"), {"--audio-source", "pulse"}), 0) << Errors();
    const std::string trace = ReadText(temp / "trace.txt");
    EXPECT_NE(trace.find("audio capture: recording speakers.monitor s16le 2ch 48000Hz"), std::string::npos) << trace;
    const std::vector<std::string> levels = TraceLines(trace, "music levels ");
    ASSERT_GE(levels.size(), 10u) << trace;
    int rises = 0;
    // Counts the lines where band 0 rose over the line before. With the tone switching on and off,
    // at least 3 rises are required across 10 or more lines.
    for (size_t i = 1; i < levels.size(); ++i)
        rises += FirstLevel(levels[i]) > FirstLevel(levels[i - 1]) ? 1 : 0;
    EXPECT_GE(rises, 3) << trace;
}

} // namespace
