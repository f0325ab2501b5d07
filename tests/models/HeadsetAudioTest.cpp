/*
 * Drives the headset's audio settings through the device model against a simulated audio chip. For
 * each step it checks three things together: the property calls the chip records, the profile read
 * back from disk, and the state of the voice and magic pages. Most tests start from ConnectWith,
 * which connects, loads a profile, runs the device's connect, stops its threads and clears the
 * chip's calls, so later checks see only the test's own steps. The tests cover equaliser presets,
 * band moves, volumes, mutes, the voice changer, and saving and deleting custom curves. They also
 * cover what happens when the playback endpoint or the chip itself is absent.
 */
#include "tests/models/HeadsetDeviceFixture.h"
#include "ui/Combo.h"
#include "ui/Option.h"
#include "ui/Slider.h"

#include <gtest/gtest.h>

namespace {

// Endpoint ids for the chip's recording and playback sides, passed as the first argument of
// SetProperty and Property.
constexpr int32_t kR = SimAudioChip::kRecordingId;
constexpr int32_t kP = SimAudioChip::kPlaybackId;

// The headset connected with the shipped profile (preset 5, microphone on
// at 80, side-tone off at 50), the chip's calls of the connect forgotten.
class HeadsetAudio : public HeadsetFixture {
protected:
    // The profile is written and loaded after the command interface opens, and the device's
    // connect then reads the chip into it; the threads are stopped before the calls are cleared.
    void ConnectWith(const Json::Value& document)
    {
        Connect();
        UseProfile("p", document);
        device->ConnectDevice();
        device->StopThreads();
        Chip().ClearCalls();
    }
    void ConnectShipped() { ConnectWith(ShippedProfile()); }
    Json::Value SavedSystem() const { return Saved()["SystemSetStages"]; }
    // Keeps only write calls, with the six-character "write " prefix cut, so "write EQ_Slider3=5"
    // becomes "EQ_Slider3=5"; reads such as "read VolumeControl" are dropped.
    std::vector<std::string> Writes()
    {
        std::vector<std::string> writes;
        for (const std::string& call : devices.AudioChip().PropertyCalls())
            if (call.starts_with("write "))
                writes.push_back(call.substr(6));
        return writes;
    }
    // A curve list of `count` names ("c0", "c1", ...), curve i's band b = 10 i + b.
    static Json::Value WithCurves(int count)
    {
        Json::Value document = ShippedProfile();
        for (int i = 0; i < count; ++i) {
            // Each name is appended as a fresh object and each band stored as {"value": n}; with
            // count 3, curve 2's band 4 holds 24.
            document["CustomEQNameInfo"].append(Json::Value(Json::objectValue))["Name"] = "c" + std::to_string(i);
            for (int band = 0; band < 10; ++band)
                document["CustomEQHzValueInfo"][i][band]["value"] = 10 * i + band;
        }
        // EqType 13 is the custom option (a moved band shows preset 13 below); with no curves the
        // selected index is -1, none.
        document["SystemSetStages"]["EqType"] = 13;
        document["SystemSetStages"]["CustomEqSeletIndex"] = count > 0 ? 0 : -1;
        return document;
    }
    // The voice page's ten band sliders, band 0 first, gathered through Bands.
    std::vector<int> Sliders() { return Bands([this](int b) { return Voice().GetBandSlider(b); }); }
    template <class Get>
    static std::vector<int> Bands(Get get)
    {
        std::vector<int> values;
        for (int band = 0; band < 10; ++band)
            values.push_back(get(band));
        return values;
    }
    static std::vector<int> SavedCurve(const Json::Value& saved, int curve)
    {
        // jsoncpp's asInt gives 0 for a missing member, so an absent curve reads as ten zeros.
        return Bands([&](int b) { return saved["CustomEQHzValueInfo"][curve][b]["value"].asInt(); });
    }
};

TEST_F(HeadsetAudio, ConnectingReadsTheChipIntoTheProfileAndThePages)
{
    // Chip values that differ from the shipped profile, so each expectation shows the chip
    // winning: mute 1 reads as microphone off, scalar 0.29 as level 29, AAVolumeScalarControl 0.5
    // as 50 and MagicVoice_Selection 3 as voice preset 4.
    Chip().SetProperty(kR, "MuteControl", "-", "1");
    Chip().SetProperty(kR, "VolumeScalarControl", "-1", "0.29");
    Chip().SetProperty(kR, "AAMuteControl", "-", "0");
    Chip().SetProperty(kR, "AAVolumeScalarControl", "0", "0.5");
    Chip().SetProperty(kR, "Enable_MAGICVOICE", "-", "1");
    Chip().SetProperty(kR, "MagicVoice_Selection", "-", "3");
    Chip().SetProperty(kP, "VirtualSurroundEffectControl", "4,-1,0", "1");
    ConnectShipped();
    // The profile's equaliser preset 5 and no curve (-1) stay, while the microphone, monitor and
    // changer values come from the chip.
    EXPECT_EQ(device->AudioState(), (HeadsetSystemRecord{1, 4, 5, -1, 0, 29, 1, 50}));
    EXPECT_EQ(SavedSystem()["MicInValue"].asInt(), 29);
    EXPECT_EQ(SavedSystem()["MagicType"].asInt(), 4);
    EXPECT_FALSE(Voice().IsMicSwitchOn());
    EXPECT_EQ(Voice().GetMicSlider(), 29);
    EXPECT_TRUE(Voice().IsMonitorSwitchOn());
    EXPECT_TRUE(Magic().IsChangerOn());
    EXPECT_EQ(Magic().Preset(), 4);
    EXPECT_EQ(Voice().Preset(), 5);
    EXPECT_TRUE(Named<ui::Option>("XearSurrHP_Enable")->IsSelected());
    // The playback surround value shows on the page's option but is never written into the
    // profile.
    EXPECT_FALSE(Saved()["SystemSetStages"].isMember("Surround")) << "surround is not kept";
    // Everything the pages change reaches the sound here: no notices.
    for (const char* notice : {"6533_not_applied_notice", "magic_not_applied_notice", "surround_not_applied_notice"})
        EXPECT_FALSE(Named<ui::Control>(notice)->IsVisible()) << notice;
}

TEST_F(HeadsetAudio, TheEndpointsAreChosenAgainAtEachConnect)
{
    // The sound card came after the HID interface: no playback endpoint yet.
    Chip().SetEndpoints(AudioConfigLibrary::kPlayback, {});
    ConnectShipped();
    EXPECT_FALSE(device->Bridge()->HasEndpoint(AudioSdkBridge::Endpoint::Playback));
    device->ApplyEqPreset(3);
    EXPECT_TRUE(Writes().empty()) << "nothing reaches a record that was never filled";
    EXPECT_EQ(SavedSystem()["EqType"].asInt(), 3) << "the preset is still kept";
    EXPECT_TRUE(Named<ui::Control>("6533_not_applied_notice")->IsVisible());

    // Two playback endpoints are offered; the reconnect fills the record with the one whose id is
    // kP, not 7.
    Chip().SetEndpoints(AudioConfigLibrary::kPlayback, {{7, 4, 0, 1}, {kP, 1, 0, 1}});
    device->ConnectDevice();
    device->StopThreads();
    EXPECT_EQ(device->Bridge()->Record(AudioSdkBridge::Endpoint::Playback).info.id, kP);
    Chip().ClearCalls();
    device->ApplyEqPreset(3);
    // Eleven writes: Enable_EQ_GFX=1 and then EQ_Slider1 to EQ_Slider10.
    EXPECT_EQ(Writes().size(), 11u);
}

TEST_F(HeadsetAudio, PresetsWriteTheirTenGainsWithTheEqualiserOn)
{
    ConnectShipped();
    for (int preset : {5, 4}) {
        SCOPED_TRACE(preset);
        Chip().ClearCalls();
        device->ApplyEqPreset(preset);
        // The expectation is built from the device's own table, so this checks the order and
        // format of the writes: the enable first, then sliders numbered 1 to 10 from band 0.
        const std::array<int, 10>& gains = CKestrelHS6533Device::PresetGains(preset);
        std::vector<std::string> expected{"Enable_EQ_GFX=1"};
        for (int band = 0; band < 10; ++band)
            expected.push_back("EQ_Slider" + std::to_string(band + 1) + "=" + std::to_string(gains[band]));
        EXPECT_EQ(Writes(), expected);
        EXPECT_EQ(Sliders(), std::vector<int>(gains.begin(), gains.end()));
        EXPECT_EQ(Voice().Preset(), preset);
        EXPECT_EQ(SavedSystem()["EqType"].asInt(), preset);
        // The preset's stored row in EQHzValueInfo is indexed by preset number; band 3 is sampled.
        EXPECT_EQ(Saved()["EQHzValueInfo"][preset][3]["value"].asInt(), gains[3]);
    }
    // After the loop preset 4 is in force, and its first gain is 2.
    EXPECT_EQ(device->Gains()[0], 2);
    // 0 and past 13 are no preset.
    Chip().ClearCalls();
    for (int nothing : {0, 14, -1})
        device->ApplyEqPreset(nothing);
    EXPECT_TRUE(Writes().empty());
    // The page keeps the last valid preset.
    EXPECT_EQ(Voice().Preset(), 4);
}

TEST_F(HeadsetAudio, MovingABandUnderAPresetTurnsToTheCustomOptionAndWritesOnlyThatBand)
{
    ConnectWith(WithCurves(2));
    device->ApplyEqPreset(4);
    // Under a preset the custom option is disabled; this is the precondition for seeing it enabled
    // once the band moves.
    ASSERT_FALSE(Named<ui::Control>("custom_eq_option_layout")->IsEnabled());
    Chip().ClearCalls();
    Voice().SetBandSlider(2, 5);
    // Band indexes are 0-based but slider property names are 1-based, so band 2 writes EQ_Slider3.
    device->SetEqBand(2);
    EXPECT_EQ(Writes(), std::vector<std::string>{"EQ_Slider3=5"});
    // Moving a band switches to the custom option 13 without choosing any curve.
    EXPECT_EQ(Voice().Preset(), 13);
    EXPECT_EQ(Voice().SelectedCurve(), -1) << "no curve selected";
    EXPECT_TRUE(Named<ui::Control>("custom_eq_option_layout")->IsEnabled());
    EXPECT_EQ(device->Gains()[2], 5);
    EXPECT_EQ(SavedSystem()["EqType"].asInt(), 4) << "not stored by the band itself";
    // A band outside the ten does nothing.
    Chip().ClearCalls();
    // 10 and -1 lie just outside 0..9.
    device->SetEqBand(10);
    device->SetEqBand(-1);
    EXPECT_TRUE(Writes().empty());
}

TEST_F(HeadsetAudio, VolumesGoAsFractionsHeldToTheirRangeAndAreKeptOnlyWhenTaken)
{
    ConnectShipped();
    Voice().SetMicSlider(37);
    device->SetMicVolume();
    // The level goes out as level / 100: 37 gives "0.37", and a read of VolumeControl follows the
    // write.
    EXPECT_EQ(Chip().Property(kR, "VolumeScalarControl", "-1"), "0.37");
    EXPECT_EQ(Chip().PropertyCalls(),
              (std::vector<std::string>{"write VolumeScalarControl=0.37", "read VolumeControl"}));
    EXPECT_EQ(SavedSystem()["MicInValue"].asInt(), 37);

    // A level from a layout with a wider range is held to 100.
    auto* monitor = Named<ui::Slider>("6533_MicMoniter_slider");
    // Raising the slider's maximum lets it hold 150; the device holds that to 100, so the chip
    // gets 1 and the profile 100.
    monitor->SetMaxValue(150);
    monitor->SetValue(150);
    device->SetMonitorVolume();
    EXPECT_EQ(Chip().Property(kR, "AAVolumeScalarControl", "0"), "1");
    EXPECT_EQ(SavedSystem()["MicMoniterValue"].asInt(), 100);

    // Refused: nothing stored, the level read back is not asked for.
    Chip().Fail("VolumeScalarControl", SimAudioChip::Access::Write);
    Chip().ClearCalls();
    Voice().SetMicSlider(60);
    device->SetMicVolume();
    EXPECT_EQ(Chip().PropertyCalls(), std::vector<std::string>{"write VolumeScalarControl="});
    EXPECT_EQ(SavedSystem()["MicInValue"].asInt(), 37);
}

TEST_F(HeadsetAudio, AMuteTheChipRefusesChangesNothingAndTheNextClickFollowsTheSwitch)
{
    ConnectShipped();
    ASSERT_TRUE(Voice().IsMicSwitchOn());
    Chip().Fail("MuteControl", SimAudioChip::Access::Write);
    // The option is set first and the device's toggle called after, as a click would do; the
    // toggle acts on the switch's new state.
    Named<ui::Option>("6533_MicIn_option")->Selected(false, false); // the user's click
    device->ToggleMicMute();
    // The refused write leaves the record and the profile at 1 (on), though the switch now reads
    // off.
    EXPECT_EQ(device->AudioState().micInSelect, 1);
    EXPECT_EQ(SavedSystem()["MicInSelect"].asInt(), 1);
    EXPECT_FALSE(Voice().IsMicSwitchOn()) << "the switch has already changed";

    // The chip takes the next click, which turns the switch on again: the
    // microphone is unmuted, whatever was tried before.
    Chip().Heal();
    Chip().ClearCalls();
    // The switch is turned on, so the chip gets MuteControl=0 whatever was tried before.
    Named<ui::Option>("6533_MicIn_option")->Selected(true, false);
    device->ToggleMicMute();
    EXPECT_EQ(Writes(), std::vector<std::string>{"MuteControl=0"});
    EXPECT_EQ(SavedSystem()["MicInSelect"].asInt(), 1);

    Named<ui::Option>("6533_MicMoniter_option")->Selected(true, false);
    device->ToggleMonitorMute();
    EXPECT_EQ(Chip().Property(kR, "AAMuteControl"), "0");
    EXPECT_EQ(SavedSystem()["MicMoniterSelect"].asInt(), 1);
}

TEST_F(HeadsetAudio, TheVoiceChangerAndItsPresets)
{
    ConnectShipped();
    Named<ui::Option>("magic_enable_option")->Selected(true, false);
    device->SetVoiceChanger();
    // Turning the changer on also writes Enable_MICECHO=0 after it; turning it off writes only
    // Enable_MAGICVOICE.
    EXPECT_EQ(Writes(), (std::vector<std::string>{"Enable_MAGICVOICE=1", "Enable_MICECHO=0"}));
    EXPECT_TRUE(Named<ui::Control>("magic_option_layout")->IsEnabled());
    // Page preset n goes to the chip as n - 1: 1 gives "0" and 4 gives "3".
    for (auto [preset, selection] : {std::pair{1, "0"}, {4, "3"}}) {
        device->SelectVoicePreset(preset);
        EXPECT_EQ(Chip().Property(kR, "MagicVoice_Selection"), selection);
        EXPECT_EQ(SavedSystem()["MagicType"].asInt(), preset);
        EXPECT_EQ(Magic().Preset(), preset);
    }
    Chip().ClearCalls();
    Named<ui::Option>("magic_enable_option")->Selected(false, false);
    device->SetVoiceChanger();
    EXPECT_EQ(Writes(), std::vector<std::string>{"Enable_MAGICVOICE=0"});
    EXPECT_FALSE(Named<ui::Control>("magic_option_layout")->IsEnabled());
    EXPECT_EQ(SavedSystem()["MagicEnable"].asInt(), 0);

    // The page's preset display.
    Magic().ShowPreset(3);
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(Named<ui::Option>(("magic_option_" + std::to_string(n)).c_str())->IsSelected(), n == 3);
    // 7 lies outside 1..4, so the preset reads 0 and no option is selected.
    Magic().ShowPreset(7);
    EXPECT_EQ(Magic().Preset(), 0);
    for (int n = 1; n <= 4; ++n)
        EXPECT_FALSE(Named<ui::Option>(("magic_option_" + std::to_string(n)).c_str())->IsSelected());
}

TEST_F(HeadsetAudio, SavingCurves)
{
    ConnectWith(WithCurves(3));
    // A new name that differs only in case is in use.
    Voice().SetCurveName("C1");
    EXPECT_EQ(device->SaveCustomEq(), 0);
    EXPECT_EQ(Voice().GetCurveName(), "C1") << "the edit keeps the name";

    // A new curve: the sliders, selected, the edit emptied.
    for (int band = 0; band < 10; ++band)
        Voice().SetBandSlider(band, -band);
    Voice().SetCurveName("Mine");
    // The new curve is appended at index 3 after c0..c2, then selected, and its name edit is
    // emptied.
    EXPECT_EQ(device->SaveCustomEq(), 1);
    EXPECT_EQ(Voice().SelectedCurve(), 3);
    EXPECT_EQ(Voice().GetCurveName(), "");
    Json::Value saved = Saved();
    EXPECT_EQ(saved["CustomEQNameInfo"][3]["Name"].asString(), "Mine");
    EXPECT_EQ(SavedCurve(saved, 3), (std::vector<int>{0, -1, -2, -3, -4, -5, -6, -7, -8, -9}));
    EXPECT_EQ(saved["SystemSetStages"]["CustomEqSeletIndex"].asInt(), 3);

    // An empty name stores the sliders into the selected curve.
    Voice().SelectCurve(2);
    Voice().SetBandSlider(0, 20);
    EXPECT_EQ(device->SaveCustomEq(), 1);
    saved = Saved();
    EXPECT_EQ(saved["CustomEQHzValueInfo"][2][0]["value"].asInt(), 20);
    EXPECT_EQ(saved["CustomEQNameInfo"].size(), 4u);

    // Nothing selected and no name: nothing to do.
    Voice().SelectCurve(-1);
    // Neither a name nor a selection gives -1, and the saved document compares equal to the one
    // before.
    EXPECT_EQ(device->SaveCustomEq(), -1);
    EXPECT_EQ(Saved(), saved);
    // No chip write: the bands already went out as they moved.
    EXPECT_TRUE(Writes().empty());
}

TEST_F(HeadsetAudio, TwentyCurvesOrMoreTakeNoNewOne)
{
    for (int count : {20, 21}) {
        SCOPED_TRACE(count);
        ConnectWith(WithCurves(count));
        const Json::Value before = Saved();
        Voice().SetCurveName("one more");
        // At twenty curves or more a new name is refused with -1, leaving both the list and the
        // file unchanged.
        EXPECT_EQ(device->SaveCustomEq(), -1);
        EXPECT_EQ(Voice().CurveCount(), count);
        EXPECT_EQ(Saved(), before);
        // Unplugging and closing undo Connect, so the next pass can plug and open the headset
        // again.
        devices.Unplug("headset");
        device->CloseCommandInterface();
    }
}

TEST_F(HeadsetAudio, DeletingACurveTakesItsValuesWithItsName)
{
    ConnectWith(WithCurves(3));
    Voice().SelectCurve(1);
    // Curve 1 (c1, values 10..19) goes; c2's name and values both move down to index 1, so the two
    // arrays stay the same length.
    device->DeleteCustomEq();
    Json::Value saved = Saved();
    ASSERT_EQ(saved["CustomEQNameInfo"].size(), 2u);
    EXPECT_EQ(saved["CustomEQNameInfo"][1]["Name"].asString(), "c2");
    EXPECT_EQ(SavedCurve(saved, 1), (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29})) << "c2's own values";
    EXPECT_EQ(saved["CustomEQHzValueInfo"].size(), 2u);
    // The first curve is selected and shown.
    EXPECT_EQ(Voice().SelectedCurve(), 0);
    EXPECT_EQ(Sliders(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(saved["SystemSetStages"]["CustomEqSeletIndex"].asInt(), 0);
}

TEST_F(HeadsetAudio, DeletingTheOnlyCurveTurnsToPresetOneWithAnEmptyList)
{
    ConnectWith(WithCurves(1));
    Voice().SelectCurve(0);
    Chip().ClearCalls();
    device->DeleteCustomEq();
    // With the list empty, the page turns to preset 1, shows its gains and disables the custom
    // option.
    EXPECT_EQ(Voice().Preset(), 1);
    EXPECT_FALSE(Named<ui::Control>("custom_eq_option_layout")->IsEnabled());
    EXPECT_EQ(Sliders(), (std::vector<int>{7, 11, 2, -3, -1, 4, 9, 12, 9, 5}));
    const Json::Value saved = Saved();
    // The name list stays an empty array rather than a null member.
    EXPECT_TRUE(saved["CustomEQNameInfo"].isArray());
    EXPECT_EQ(saved["CustomEQNameInfo"].size(), 0u);
    EXPECT_EQ(saved["SystemSetStages"]["EqType"].asInt(), 1);
    EXPECT_TRUE(Writes().empty()) << "deleting does not write the chip";
    // Nothing selected: nothing happens.
    device->DeleteCustomEq();
    EXPECT_EQ(Saved(), saved);
}

TEST_F(HeadsetAudio, ACurveIndexOutsideTheListReadsAsNone)
{
    Json::Value document = WithCurves(2);
    // Index 7 points past the two curves.
    document["SystemSetStages"]["CustomEqSeletIndex"] = 7;
    ConnectWith(document);
    // An out-of-range index reads as -1 and gives all-zero gains.
    EXPECT_EQ(device->AudioState().customEqIndex, -1);
    EXPECT_EQ(Voice().SelectedCurve(), -1);
    EXPECT_EQ(device->Gains(), (std::array<int, 10>{}));
    // jsoncpp's non-const operator[] grows an array when indexed past its end; checking the size
    // before and after GetCustomEqValues(5) shows that reading added no rows.
    EXPECT_EQ(device->HeadsetProfile().Document()["CustomEQHzValueInfo"].size(), 2u) << "no rows added";
    EXPECT_EQ(device->HeadsetProfile().GetCustomEqValues(5), std::vector<int>(10, 0));
    EXPECT_EQ(device->HeadsetProfile().Document()["CustomEQHzValueInfo"].size(), 2u);
}

TEST_F(HeadsetAudio, WithoutALibraryPresetsAndCurvesAreKeptAndVolumesAndMutesAreNot)
{
    // A headset whose sound card the system does not show: the machine's
    // library finds no card for the path, so no endpoints.
    Connect();
    // Calls from Connect are cleared before the chip is hidden, so the last check sees only what
    // the device tried afterwards.
    devices.AudioChip().ClearCalls();
    devices.SetAudioChipPresent(false);
    UseProfile("p", ShippedProfile());
    device->ConnectDevice();
    device->StopThreads();
    EXPECT_FALSE(device->Bridge()->HasEndpoint(AudioSdkBridge::Endpoint::Playback) ||
                 device->Bridge()->HasEndpoint(AudioSdkBridge::Endpoint::Recording));
    // The preset is stored though nothing reaches the chip; the microphone level 10 and the mute
    // are not stored, so the profile keeps 80 and 1.
    device->ApplyEqPreset(7);
    EXPECT_EQ(SavedSystem()["EqType"].asInt(), 7);
    Voice().SetMicSlider(10);
    device->SetMicVolume();
    Named<ui::Option>("6533_MicIn_option")->Selected(false, false);
    device->ToggleMicMute();
    EXPECT_EQ(SavedSystem()["MicInValue"].asInt(), 80);
    EXPECT_EQ(SavedSystem()["MicInSelect"].asInt(), 1);
    EXPECT_TRUE(devices.AudioChip().Calls().empty());
}

} // namespace
