#include "models/keyboard/KeyboardSettingsRecord.h"
#include "tests/models/KeyboardDeviceFixture.h"

#include <gtest/gtest.h>

namespace {

using KeyboardMusic = KeyboardDeviceFixture;

Json::Value ModeProfile(int mode)
{
    Json::Value document;
    Json::Value& light = document["LightInfo"];
    light["SelectItem"] = mode;
    light["Light"] = 4;
    light["Speed"] = 0;
    light["Fx"] = 1;
    return document;
}

TEST_F(KeyboardMusic, AFreshLevelSetRunsTheEffectAtOnceAndTheTickRunWaitsTwoTicksWithoutOne)
{
    Connect("keyboard");
    UseProfile("music", ModeProfile(KeyboardSettingsRecord::kMusicMode));
    AudioLightInfoRecord audio;
    audio.foregroundRed = 200;
    device->StoreAudioLightRecord(audio);
    // Up to the effect's first run.
    for (int tick = 0; tick < 3 && device->MusicState().WheelIndex() == 0; ++tick)
        device->RunLightTick(1);
    ASSERT_EQ(device->MusicState().WheelIndex(), 1);

    std::vector<int> levels(500, 0);
    levels[2] = 2000;
    device->SetMusicLevels(levels.data(), 500);
    EXPECT_EQ(device->MusicState().MusicLevels()[2], 2000);
    device->RunLightTick(1);
    EXPECT_EQ(device->MusicState().WheelIndex(), 2) << "the set ran the effect on the next step";
    EXPECT_EQ(LedColour::Unpack(device->GetLedColour(21)), (LedColour{200, 0, 0, 254}));
    EXPECT_EQ(device->MusicState().MusicLevels()[2], 0) << "the run took the levels";

    device->RunLightTick(1);
    EXPECT_EQ(device->MusicState().WheelIndex(), 2) << "no set: one tick is not enough";
    device->RunLightTick(1);
    EXPECT_EQ(device->MusicState().WheelIndex(), 3);
    EXPECT_EQ(LedColour::Unpack(device->GetLedColour(21)).intensity, 255 * 210 / 256) << "the bar fades";
}

// As the lighting page switches modes: the state stored first, then applied.
// Each switch starts the music state afresh once, when it is applied, so a
// level set handed over right after it is drawn, not cleared.
TEST_F(KeyboardMusic, ASwitchAwayAndBackStartsTheMusicStateAfreshOnceWhenApplied)
{
    Connect("keyboard");
    UseProfile("music", ModeProfile(KeyboardSettingsRecord::kMusicMode));
    AudioLightInfoRecord audio;
    audio.foregroundRed = 200;
    device->StoreAudioLightRecord(audio);
    std::vector<int> levels(500, 0);
    levels[2] = 2000;
    const auto choose = [&](uint8_t mode) {
        LightInfoRecord light = device->LightState();
        light.mode = mode;
        device->SetLightState(light);
        device->SaveProfile();
        device->ApplyLightSettings();
    };
    for (int tick = 0; tick < 3 && device->MusicState().WheelIndex() == 0; ++tick)
        device->RunLightTick(1);
    ASSERT_EQ(device->MusicState().WheelIndex(), 1);

    choose(1);
    EXPECT_EQ(device->MusicState().WheelIndex(), 0) << "cleared as the switch is applied";
    device->RunLightTick(1);
    choose(KeyboardSettingsRecord::kMusicMode);
    device->SetMusicLevels(levels.data(), 500);
    device->RunLightTick(1);
    EXPECT_EQ(device->MusicState().WheelIndex(), 1) << "one run since the switch back";
    EXPECT_EQ(LedColour::Unpack(device->GetLedColour(21)), (LedColour{200, 0, 0, 254}))
        << "the levels handed over before the mode's first step are drawn";

    // Applying the same mode again (a brightness step) keeps the state.
    choose(KeyboardSettingsRecord::kMusicMode);
    EXPECT_EQ(device->MusicState().WheelIndex(), 1);
}

TEST_F(KeyboardMusic, OtherProgramsColourShowsOnEveryKeyInModeThirtyAndGoesToTheKeyboard)
{
    SimFirmware& firmware = Connect("keyboard");
    UseProfile("colour", ModeProfile(KeyboardSettingsRecord::kLinkedMusicMode));
    device->SetHostLighting(1);
    // Three values: the other three read 0, and nothing past them is read.
    const int values[] = {255, 0, 128};
    device->SetExternalValues(values, 3);
    device->RunLightTick(1);
    for (int led = 0; led < CKestrelKeyboardDevice::kLeds; ++led)
        ASSERT_EQ(LedColour::Unpack(device->GetLedColour(led)), (LedColour{255, 0, 128, 255})) << led;

    firmware.ClearTraffic();
    device->OnLightFrameChanged(false);
    ASSERT_FALSE(firmware.LightPackets().empty());
    // The U key at 3 × its LED place, scaled by the intensity.
    EXPECT_EQ(Memory().Get(SimRegion::LightFrame, 3 * 49, 3), (std::vector<uint8_t>{254, 0, 127}));
    device->SetHostLighting(0);
}

} // namespace
