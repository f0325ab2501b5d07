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

    // Another light mode starts the music state afresh at its first step.
    LightInfoRecord light = device->LightState();
    light.mode = KeyboardSettingsRecord::kLinkedMusicMode;
    device->SetLightState(light);
    device->RunLightTick(1);
    EXPECT_EQ(device->MusicState().WheelIndex(), 0);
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
