/*
 * Runs the audio tool's "chip" command against real alsa-lib, whose PulseAudio control plugin
 * serves as the mixer, inside a PrivatePulse instance. pactl is then used to check that volume and
 * mute writes reach the default source and that an equaliser control is refused.
 */
#include "audio/alsa/AlsaMixerControls.h"
#include "tests/support/PrivatePulse.h"
#include "tools/audiotool/AudioTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// Prefixes every command with "chip --mixer pulse" and runs the tool in process with the default
// sources and the ALSA mixer library. It returns the exit status and, when out is given, stores
// stdout followed by stderr.
int Chip(const std::vector<std::string>& args, std::string* out = nullptr)
{
    std::vector<std::string> all{"chip", "--mixer", "pulse"};
    all.insert(all.end(), args.begin(), args.end());
    std::ostringstream output;
    std::ostringstream err;
    const int status = RunAudioTool(all, output, err, CAudioManager::DefaultSources, AlsaMixerLibrary);
    if (out)
        *out = output.str() + err.str();
    return status;
}

// alsa-lib for real: its pulse control plugin stands for a sound card's
// mixer, its "Capture" element the sound server's default source.
TEST(AlsaMixer, MicrophoneLevelAndMuteReachTheSoundServersSource)
{
    // The test is skipped, not failed, when the plugin's configuration file is absent.
    if (!std::filesystem::exists("/usr/share/alsa/alsa.conf.d/50-pulseaudio.conf"))
        GTEST_SKIP() << "alsa-lib's pulse plugin (libasound2-plugins) is not installed";
    PrivatePulse pulse;
    std::string said;
    ASSERT_EQ(Chip({"endpoints"}, &said), 0) << said;
    // One playback and one recording endpoint, both chosen at index 0.
    EXPECT_EQ(said, "playback 0 id=1 type=1 state=1\nrecording 0 id=2 type=2 state=1\n"
                    "chosen playback=0 recording=0\n");

    ASSERT_EQ(Chip({"set", "VolumeScalarControl", "0.37"}, &said), 0) << said;
    std::string volume;
    ASSERT_EQ(pulse.Pactl({"get-source-volume", "@DEFAULT_SOURCE@"}, &volume), 0);
    // The scalar 0.37 must show as 37% in pactl's report of the source volume.
    EXPECT_NE(volume.find(" 37%"), std::string::npos) << volume;
    ASSERT_EQ(Chip({"get", "VolumeScalarControl"}, &said), 0);
    EXPECT_EQ(said, "VolumeScalarControl=0.37\n");

    ASSERT_EQ(Chip({"set", "MuteControl", "1"}, &said), 0) << said;
    std::string mute;
    ASSERT_EQ(pulse.Pactl({"get-source-mute", "@DEFAULT_SOURCE@"}, &mute), 0);
    EXPECT_NE(mute.find("yes"), std::string::npos) << mute;
    ASSERT_EQ(Chip({"set", "MuteControl", "0"}, &said), 0) << said;
    ASSERT_EQ(pulse.Pactl({"get-source-mute", "@DEFAULT_SOURCE@"}, &mute), 0);
    EXPECT_NE(mute.find("no"), std::string::npos) << mute;

    // The equaliser is not the mixer's.
    EXPECT_EQ(Chip({"set", "EQ_Slider1", "3"}, &said), 1);
    // The mixer does not serve the equaliser: the status is 1 and the output is a single result
    // line.
    EXPECT_EQ(said, "EQ_Slider1: result 1\n");
}

} // namespace
