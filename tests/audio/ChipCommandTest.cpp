#include "sim/SimAudioChip.h"
#include "tools/audiotool/AudioTool.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct ChipRun {
    int status;
    std::string out;
    std::string err;
};

ChipRun Chip(std::vector<std::string> args, const MixerLibraryFactory& mixers = {})
{
    args.insert(args.begin(), "chip");
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunAudioTool(args, out, err, CAudioManager::DefaultSources, mixers);
    return {status, out.str(), err.str()};
}

TEST(AudioToolChip, ListsTheEndpointsAndTheChosenOnes)
{
    auto chip = std::make_shared<SimAudioChip>();
    chip->SetEndpoints(AudioConfigLibrary::kPlayback, {{5, 4, 0, 1}, {6, 1, 0, 0}, {7, 12, 0, 1}});
    chip->SetEndpoints(AudioConfigLibrary::kRecording, {{8, 1, 0, 1}});
    const auto mixer = [&](const std::string& name) { return name == "Headset" ? chip : nullptr; };
    const ChipRun run = Chip({"--mixer", "Headset", "endpoints"}, mixer);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "playback 0 id=5 type=4 state=1\n"
                       "playback 1 id=6 type=1 state=0\n"
                       "playback 2 id=7 type=12 state=1\n"
                       "recording 0 id=8 type=1 state=1\n"
                       "chosen playback=2 recording=none\n");
    EXPECT_EQ(Chip({"--sim", "endpoints"}).out,
              "playback 0 id=1 type=1 state=1\nrecording 0 id=2 type=2 state=1\nchosen playback=0 recording=0\n");
    const ChipRun missing = Chip({"--mixer", "Other", "endpoints"}, mixer);
    EXPECT_EQ(missing.status, 1);
}

TEST(AudioToolChip, GetsAndSetsPropertiesWithTheirForms)
{
    auto chip = std::make_shared<SimAudioChip>();
    const auto mixer = [&](const std::string&) { return chip; };
    // A value with a point is a float; the volume levels take channel -1 unless told.
    ChipRun run = Chip({"--mixer", "m", "set", "VolumeScalarControl", "0.37"}, mixer);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(chip->Property(SimAudioChip::kRecordingId, "VolumeScalarControl", "-1"), "0.37");
    EXPECT_EQ(Chip({"--mixer", "m", "get", "VolumeScalarControl"}, mixer).out, "VolumeScalarControl=0.37\n");
    run = Chip({"--mixer", "m", "set", "AAVolumeControl", "-3.5", "--channel", "0"}, mixer);
    EXPECT_EQ(chip->Property(SimAudioChip::kRecordingId, "AAVolumeControl", "0"), "-3.5");
    // The equaliser's bands are the playback endpoint's.
    EXPECT_EQ(Chip({"--mixer", "m", "set", "EQ_Slider4", "-7"}, mixer).status, 0);
    EXPECT_EQ(chip->Property(SimAudioChip::kPlaybackId, "EQ_Slider4"), "-7");

    chip->Fail("MuteControl", SimAudioChip::Access::Both, 5);
    run = Chip({"--mixer", "m", "get", "MuteControl"}, mixer);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "MuteControl: result 5\n");
    EXPECT_EQ(run.out, "");
    run = Chip({"--mixer", "m", "set", "MuteControl", "1"}, mixer);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "MuteControl: result 5\n");
}

TEST(AudioToolChip, UsageErrors)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"endpoints"}, {"--sim", "--mixer", "m", "endpoints"}, {"--sim"},
          {"--sim", "get"}, {"--sim", "set", "EQ_Slider1", "1.2.3"}, {"--sim", "set", "EQ_Slider1", "x"},
          {"--sim", "get", "EQ_Slider1", "--channel", "left"}, {"--sim", "endpoints", "--channel", "0"},
          {"--sim", "--bogus", "endpoints"}})
        EXPECT_EQ(Chip(args).status, 2) << args.back();
}

} // namespace
