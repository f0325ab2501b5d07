/*
 * Runs the audio tool's "chip" subcommand in-process and checks its exit status, standard output
 * and standard error. Each test builds a SimAudioChip and gives RunAudioTool a mixer factory
 * lambda that decides which names open it, so the test can see which mixer the tool picks. The
 * tool picks by --mixer name, uses its own simulated chip with --sim, or, with neither, uses the
 * sound card found in a sysfs tree built by SysfsFixture. Status 0 is success, 1 a failure to
 * reach or use the chip, and 2 a usage error.
 */
#include "sim/SimAudioChip.h"
#include "sim/SimDescriptors.h"
#include "tests/device/SysfsFixture.h"
#include "tools/audiotool/AudioTool.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Everything one run leaves behind: the exit status and both captured streams.
struct ChipRun {
    int status;
    std::string out;
    std::string err;
};

// Prepends "chip" so callers pass only the subcommand's own arguments. The default sysfs root does
// not exist, so no run reads the host's real devices unless a test passes a fixture root.
ChipRun Chip(std::vector<std::string> args, const MixerLibraryFactory& mixers = {},
             const std::string& sysfsRoot = "/nonexistent-sysfs")
{
    args.insert(args.begin(), "chip");
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunAudioTool(args, out, err, CAudioManager::DefaultSources, mixers, sysfsRoot);
    return {status, out.str(), err.str()};
}

TEST(AudioToolChip, ListsTheEndpointsAndTheChosenOnes)
{
    auto chip = std::make_shared<SimAudioChip>();
    // Each tuple lines up with the printed id, type and state fields. The expected "chosen" line
    // shows the choice is not simply the first endpoint with state 1: playback 0 has state 1, yet
    // playback 2 is chosen, and the only recording endpoint is not chosen.
    chip->SetEndpoints(AudioConfigLibrary::kPlayback, {{5, 4, 0, 1}, {6, 1, 0, 0}, {7, 12, 0, 1}});
    chip->SetEndpoints(AudioConfigLibrary::kRecording, {{8, 1, 0, 1}});
    // Only the name "Headset" opens the chip; any other name yields nullptr, which the tool
    // reports with status 1, as the "Other" run below shows.
    const auto mixer = [&](const std::string& name) { return name == "Headset" ? chip : nullptr; };
    const ChipRun run = Chip({"--mixer", "Headset", "endpoints"}, mixer);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "playback 0 id=5 type=4 state=1\n"
                       "playback 1 id=6 type=1 state=0\n"
                       "playback 2 id=7 type=12 state=1\n"
                       "recording 0 id=8 type=1 state=1\n"
                       "chosen playback=2 recording=none\n");
    // With --sim the tool's own simulated chip is listed: one playback and one recording endpoint,
    // both chosen.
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
    // Property reads back what the chip stored, keyed by endpoint id, control name and channel;
    // "-1" is the channel the tool uses when --channel is absent.
    EXPECT_EQ(chip->Property(SimAudioChip::kRecordingId, "VolumeScalarControl", "-1"), "0.37");
    EXPECT_EQ(Chip({"--mixer", "m", "get", "VolumeScalarControl"}, mixer).out, "VolumeScalarControl=0.37\n");
    // An explicit --channel 0 stores the side-tone level on channel 0 of the recording endpoint
    // instead of channel -1.
    run = Chip({"--mixer", "m", "set", "AAVolumeControl", "-3.5", "--channel", "0"}, mixer);
    EXPECT_EQ(chip->Property(SimAudioChip::kRecordingId, "AAVolumeControl", "0"), "-3.5");
    // The equaliser's bands are the playback endpoint's.
    EXPECT_EQ(Chip({"--mixer", "m", "set", "EQ_Slider4", "-7"}, mixer).status, 0);
    EXPECT_EQ(chip->Property(SimAudioChip::kPlaybackId, "EQ_Slider4"), "-7");

    // From here both get and set of MuteControl return result code 5; the tool reports the code on
    // standard error with status 1 and prints no value.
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
    // Every case must exit with status 2: --sim together with --mixer, no subcommand, no arguments
    // at all, get without a name, a value with two points, a non-numeric value, a non-numeric
    // channel, --channel on endpoints, and an unknown option.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--sim", "--mixer", "m", "endpoints"}, {"--sim"}, {},
          {"--sim", "get"}, {"--sim", "set", "EQ_Slider1", "1.2.3"}, {"--sim", "set", "EQ_Slider1", "x"},
          {"--sim", "get", "EQ_Slider1", "--channel", "left"}, {"--sim", "endpoints", "--channel", "0"},
          {"--sim", "--bogus", "endpoints"}})
        EXPECT_EQ(Chip(args).status, 2) << args.back();
}

// Without --sim or --mixer the tool opens the mixer of the plugged headset's
// own sound card, found in sysfs as the program finds the headset.
TEST(AudioToolChip, WithoutAMixerNameFindsThePluggedHeadsetsCard)
{
    namespace fs = std::filesystem;
    // The names pushed into opened record which mixers the tool tried to open, and in what order.
    SysfsFixture sysfs;
    std::vector<std::string> opened;
    auto chip = std::make_shared<SimAudioChip>();
    const auto mixer = [&](const std::string& name) -> std::shared_ptr<AudioConfigLibrary> {
        opened.push_back(name);
        return name == "hw:5" ? chip : nullptr;
    };
    // Makes a card folder under interface 0 of the USB device two levels above the HID device
    // folder; this is the layout the tool searches to match a headset to its card.
    const auto addCard = [](const std::string& hidDevice, int card) {
        const fs::path usbDevice = fs::path(hidDevice).parent_path().parent_path();
        fs::create_directories(usbDevice / (usbDevice.filename().string() + ":1.0") / "sound" /
                               ("card" + std::to_string(card)));
    };

    // Only a mouse (with a card of its own) and the headset's ids on another interface.
    addCard(sysfs.AddNode(1, 0x320F, 0x7C1F, 1, SimDescriptors::CommandInterface()), 1);
    addCard(sysfs.AddNode(2, 0x0C76, 0x1630, 0, SimDescriptors::CommandInterface()), 2);
    // Neither node counts as the headset: one has other ids, and the one with the headset's ids
    // uses the command interface.
    ChipRun run = Chip({"endpoints"}, mixer, sysfs.SysfsRoot());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "no headset plugged in (--sim uses the simulated chip, --mixer NAME a named mixer)\n");
    // With no sysfs root given, the nonexistent default path is searched, so no headset is found.
    EXPECT_EQ(Chip({"get", "MuteControl"}, mixer).status, 1) << "no sysfs at all";

    // The headset's card has not come (or its driver is missing).
    const std::string first = sysfs.AddNode(6, 0x0C76, 0x1630, 3, SimDescriptors::HeadsetInterface());
    run = Chip({"endpoints"}, mixer, sysfs.SysfsRoot());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "the headset (hidraw6) has no sound card\n");
    // Without a card the factory is never called, so the error comes from the search, not from
    // opening a mixer.
    EXPECT_TRUE(opened.empty());

    addCard(first, 5);
    run = Chip({"set", "VolumeScalarControl", "0.37"}, mixer, sysfs.SysfsRoot());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(chip->Property(SimAudioChip::kRecordingId, "VolumeScalarControl", "-1"), "0.37");
    // Card 5 is opened under the mixer name "hw:5", and only once.
    EXPECT_EQ(opened, std::vector<std::string>{"hw:5"});

    // Two headsets: the first with a card, named so the user can pick the other.
    addCard(sysfs.AddNode(9, 0x0C76, 0x1630, 3, SimDescriptors::HeadsetInterface()), 7);
    run = Chip({"get", "VolumeScalarControl"}, mixer, sysfs.SysfsRoot());
    EXPECT_EQ(run.out, "VolumeScalarControl=0.37\n");
    // With two headsets the first one that has a card is used. The note about the others goes to
    // standard error, while the value itself still goes to standard output.
    EXPECT_EQ(run.err, "2 headsets plugged in; using hidraw6 (mixer hw:5); --mixer NAME picks another\n");

    // The first loses its card: the second's is used; one that cannot be
    // opened is a failure, not an empty list.
    fs::remove_all(fs::path(first).parent_path().parent_path() / "1-6:1.0");
    run = Chip({"endpoints"}, mixer, sysfs.SysfsRoot());
    EXPECT_EQ(run.status, 1);
    // The factory returns nullptr for "hw:7", so the run fails with status 1 instead of printing
    // an empty endpoint list.
    EXPECT_EQ(opened.back(), "hw:7");
    EXPECT_NE(run.err.find("no mixer hw:7"), std::string::npos) << run.err;
}

} // namespace
