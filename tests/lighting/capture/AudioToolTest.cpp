/*
 * Runs the audio tool's capture command with argument lists and string streams in place of a
 * console, and checks its output lines, its exit codes and its usage errors. The first test plays
 * a 1 kHz tone into a private sound server and reads 200 blocks from that server's monitor.
 */
#include "tools/audiotool/AudioTool.h"
#include "tests/support/PrivatePulse.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

TEST(AudioTool, PrintsTheRecordingAndEachBlock)
{
    PrivatePulse pulse;
    pulse.PlayTone("speakers", 1000, 30);
    std::ostringstream out, err;
    ASSERT_EQ(RunAudioTool({"capture", "--blocks", "200", "--source", "pulse"}, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "recording speakers.monitor s16le 2ch 48000Hz");
    // Each line holds the block number, the peak bin and its value, then 25 band values separated
    // by commas.
    const std::regex block(R"((\d+) peak=(\d+):(\d+) bands=(\d+,){24}\d+)");
    int count = 0, tonePeaks = 0;
    while (std::getline(lines, line)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, block)) << line;
        EXPECT_EQ(std::stoi(m[1]), ++count);
        // At 48 kHz, 1 kHz falls in bin 11; some blocks may miss the tone, so only one hit is
        // required.
        tonePeaks += m[2] == "11";
    }
    EXPECT_EQ(count, 200);
    EXPECT_GT(tonePeaks, 0);
}

TEST(AudioTool, DemoSource)
{
    std::ostringstream out, err;
    ASSERT_EQ(RunAudioTool({"capture", "--blocks", "3", "--source", "demo"}, out, err), 0);
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "recording demo s16le 2ch 48000Hz");
}

TEST(AudioTool, NoSoundServer)
{
    TempFolder nowhere;
    // The server address points at a socket that does not exist, so capture exits with 1.
    ScopedEnv server("PULSE_SERVER", "unix:" + (nowhere / "none"));
    std::ostringstream out, err;
    EXPECT_EQ(RunAudioTool({"capture", "--blocks", "3"}, out, err), 1);
    EXPECT_EQ(err.str(), "no sound server\n");
    EXPECT_EQ(out.str(), "");
}

TEST(AudioTool, BadArguments)
{
    // No command, an unknown command, a missing or zero count, an unknown source and a count with
    // trailing text each exit with 2 and print the usage text.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"play"}, {"capture", "--blocks"}, {"capture", "--blocks", "0"},
          {"capture", "--source", "alsa"}, {"capture", "--blocks", "3x"}}) {
        std::ostringstream out, err;
        EXPECT_EQ(RunAudioTool(args, out, err), 2);
        EXPECT_NE(err.str().find("usage"), std::string::npos);
    }
}

} // namespace
