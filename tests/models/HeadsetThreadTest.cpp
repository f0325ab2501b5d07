#include "tests/models/HeadsetDeviceFixture.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The headset's light thread drawing and sending its frames while the UI
// thread changes the light mode and works the audio chip.
using HeadsetThreads = HeadsetFixture;

TEST_F(HeadsetThreads, LightThreadSendsFramesWhileTheUiChangesModesAndTheAudio)
{
    SimHeadset& headset = Connect();
    device->Driver().SetClock([] { return static_cast<uint32_t>(Clock::now().time_since_epoch() / 1ms); });
    UseProfile("p", ShippedProfile());
    device->ConnectDevice();
    ASSERT_TRUE(device->Driver().IsLightThreadRunning());
    constexpr uint8_t kCup = 0x22;
    const auto allGreen = [&] {
        for (size_t led = 0; led < SimHeadset::kLedCount; ++led)
            if (headset.Led(kCup, led) != SimHeadset::Colour{0, 247, 0})
                return false;
        return true;
    };

    for (int mode = 0; mode <= 8; ++mode) {
        SCOPED_TRACE(mode);
        device->SetLightState(LightInfoRecord{3, 4, 4, 0, 0, 0, 255, 0});
        ASSERT_TRUE(Loop().WaitUntil(allGreen));
        // The mode and the audio change together; the light thread sends
        // the mode's frames meanwhile.
        device->SetLightState(LightInfoRecord{static_cast<uint8_t>(mode), 4, 4, 1, 1, 200, 0, 0});
        const int band = mode;
        Voice().SetBandSlider(band, mode - 4);
        device->SetEqBand(band);
        Voice().SetMicSwitch(mode % 2 == 0);
        device->ToggleMicMute();
        Voice().SetMicSlider(10 * mode + 5);
        device->SetMicVolume();
        EXPECT_TRUE(Loop().WaitUntil([&] { return !allGreen(); }));

        EXPECT_EQ(Chip().Property(SimAudioChip::kPlaybackId, "EQ_Slider" + std::to_string(band + 1)),
                  std::to_string(mode - 4));
        EXPECT_EQ(Chip().Property(SimAudioChip::kRecordingId, "MuteControl"), mode % 2 == 0 ? "0" : "1");
        EXPECT_EQ(device->AudioState().micInValue, 10 * mode + 5);
    }
    EXPECT_TRUE(device->Driver().IsLightThreadRunning());
    device->StopThreads();
    EXPECT_FALSE(device->Driver().IsLightThreadRunning());
    // The last mode, off, shows on both cups.
    for (uint8_t cup : {0x22, 0x44})
        EXPECT_EQ(headset.Led(cup, 0), SimHeadset::Colour{}) << int(cup);
    EXPECT_EQ(Saved()["SystemSetStages"]["MicInValue"].asInt(), 85);
}

} // namespace
