/*
 * Tests MixerAudioLibrary, which serves AudioSdkBridge's endpoint parameters from a sound card's
 * mixer elements through the MixerControls interface. FakeMixer implements that interface as an
 * in-memory table, so tests can add elements, flip switches and read back the raw values the
 * library writes. OnMixer wires a FakeMixer into a MixerAudioLibrary for one card number and wraps
 * it in a bridge; Connect must call Start and then ChooseEndpoints before any parameter is read or
 * written. The tests cover the synthesised endpoint ids, which elements serve the microphone and
 * the side-tone, and the parameters a mixer cannot serve.
 */
#include "audio/AudioSdkBridge.h"
#include "audio/alsa/MixerAudioLibrary.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Direction = MixerControls::Direction;
using P = AudioSdkBridge::Parameter;
constexpr auto kR = AudioSdkBridge::Endpoint::Recording;
constexpr auto kP = AudioSdkBridge::Endpoint::Playback;

// A card's mixer as a table of controls: each element and direction with a
// raw range, a dB range (centibels, linear over the raw range) and a switch.
class FakeMixer : public MixerControls {
public:
    // Both ranges start as {0, 0} and hasVolume stays false until AddVolume runs. An empty on
    // means the element has no switch, so SetSwitch refuses it.
    struct Control {
        Range raw{0, 0};
        Range db{0, 0};
        long value = 0;
        bool hasVolume = false;
        std::optional<bool> on;
    };
    // The map's operator[] inserts a default Control when none exists, so a test can give a switch
    // to an element that has no volume.
    Control& At(const std::string& element, Direction direction) { return controls[{element, direction}]; }
    void AddVolume(const std::string& element, Direction direction, Range raw, Range db, long value)
    {
        Control& control = At(element, direction);
        control.raw = raw;
        control.db = db;
        control.value = value;
        control.hasVolume = true;
    }

    // This getter and the two below return nullopt both for an unknown element and for a
    // switch-only element.
    std::optional<Range> RawRange(const std::string& e, Direction d) override
    {
        const Control* c = Find(e, d);
        return c && c->hasVolume ? std::optional<Range>(c->raw) : std::nullopt;
    }
    std::optional<Range> DbRange(const std::string& e, Direction d) override
    {
        const Control* c = Find(e, d);
        return c && c->hasVolume ? std::optional<Range>(c->db) : std::nullopt;
    }
    std::optional<long> Raw(const std::string& e, Direction d) override
    {
        const Control* c = Find(e, d);
        return c && c->hasVolume ? std::optional<long>(c->value) : std::nullopt;
    }
    bool SetRaw(const std::string& e, Direction d, long value) override
    {
        Control* c = Find(e, d);
        if (!c || !c->hasVolume)
            return false;
        // Out-of-range writes are clamped into the raw range rather than refused.
        c->value = std::clamp(value, c->raw.first, c->raw.second);
        return true;
    }
    std::optional<long> Db(const std::string& e, Direction d) override
    {
        const Control* c = Find(e, d);
        if (!c || !c->hasVolume)
            return std::nullopt;
        // Linear with integer division. Example: raw 0..40 over -1200..1800 centibels at value 20
        // gives -1200 + 3000 * 20 / 40 = 300 centibels, that is 3 dB.
        return c->db.first + (c->db.second - c->db.first) * (c->value - c->raw.first) / (c->raw.second - c->raw.first);
    }
    bool SetDb(const std::string& e, Direction d, long centibels) override
    {
        Control* c = Find(e, d);
        if (!c || !c->hasVolume)
            return false;
        // Clamps first, then maps back onto the raw range; -1200 centibels over that same range
        // gives raw 0.
        const long clamped = std::clamp(centibels, c->db.first, c->db.second);
        c->value = c->raw.first + (clamped - c->db.first) * (c->raw.second - c->raw.first) / (c->db.second - c->db.first);
        return true;
    }
    std::optional<bool> Switch(const std::string& e, Direction d) override
    {
        const Control* c = Find(e, d);
        // A known element without a switch returns its empty on, so it reads the same as an
        // unknown element.
        return c ? c->on : std::nullopt;
    }
    bool SetSwitch(const std::string& e, Direction d, bool on) override
    {
        Control* c = Find(e, d);
        // Only an element that already has a switch can be set; WhatTheMixerCannotDoFails relies
        // on a volume-only element refusing this.
        if (!c || !c->on)
            return false;
        c->on = on;
        return true;
    }

    // Kept public so tests can inspect values the library wrote.
    std::map<std::pair<std::string, Direction>, Control> controls;

private:
    Control* Find(const std::string& e, Direction d)
    {
        const auto found = controls.find({e, d});
        return found == controls.end() ? nullptr : &found->second;
    }
};

struct OnMixer {
    std::shared_ptr<FakeMixer> mixer = std::make_shared<FakeMixer>();
    AudioSdkBridge bridge;

    // The card number given here decides the ids of the synthesised endpoints.
    explicit OnMixer(int card = 1) : bridge(std::make_shared<MixerAudioLibrary>(card, mixer)) {}
    void Connect()
    {
        bridge.Start();
        bridge.ChooseEndpoints();
    }
};

TEST(MixerAudioLibrary, TheCardsEndpointsAreSynthesisedWithIdsOfTheirCard)
{
    for (int card : {0, 3}) {
        OnMixer on(card);
        on.Connect();
        ASSERT_TRUE(on.bridge.HasEndpoint(kP));
        ASSERT_TRUE(on.bridge.HasEndpoint(kR));
        // Ids follow 2 * card + 1 for playback and 2 * card + 2 for recording, so card 3 gives 7
        // and 8. The feature list is all zeros.
        EXPECT_EQ(on.bridge.Record(kP).info, (AudioDeviceInfo{2 * card + 1, 1, 0, 1}));
        EXPECT_EQ(on.bridge.Record(kR).info, (AudioDeviceInfo{2 * card + 2, 2, 0, 1}));
        EXPECT_EQ(on.bridge.Read(kP, "GetSupportFeature"), "0,0,0,0,0,0,0");
        EXPECT_FALSE(on.bridge.VoiceChangerAvailable());
    }
    // Without a card: no endpoints, so nothing is called.
    AudioSdkBridge none(std::make_shared<MixerAudioLibrary>(0, nullptr));
    none.ChooseEndpoints();
    EXPECT_FALSE(none.HasEndpoint(kP) || none.HasEndpoint(kR));
}

TEST(MixerAudioLibrary, TheMicrophoneIsTheMicCaptureElementElseCapture)
{
    OnMixer on;
    // "Capture" only: 0..40 raw over -12..+18 dB, switch on.
    on.mixer->AddVolume("Capture", Direction::Capture, {0, 40}, {-1200, 1800}, 20);
    on.mixer->At("Capture", Direction::Capture).on = true;
    on.Connect();
    // The step is the dB span over the raw steps: 30 dB / 40 = 0.75. Raw 20 of 0..40 reads as
    // scalar 0.5 and as -12 + 30 * 0.5 = 3 dB.
    EXPECT_EQ(on.bridge.Read(kR, "GetMaxVol"), "18.00");
    EXPECT_EQ(on.bridge.Read(kR, "GetMinVol"), "-12.00");
    EXPECT_EQ(on.bridge.Read(kR, "GetVolStep"), "0.75");
    EXPECT_EQ(on.bridge.ReadNumber(kR, "VolumeScalarControl", P::Channel(-1)), 0.5);
    EXPECT_EQ(on.bridge.ReadNumber(kR, "VolumeControl", P::Channel(-1)), 3.0);
    // 37 % of the raw range (14.8) is raw 15.
    ASSERT_EQ(on.bridge.WriteFloat(kR, "VolumeScalarControl", 0.37f, P::Channel(-1)), 0);
    EXPECT_EQ(on.mixer->At("Capture", Direction::Capture).value, 15);
    ASSERT_EQ(on.bridge.WriteFloat(kR, "VolumeControl", -12.0f, P::Channel(-1)), 0);
    // -12 dB is the bottom of the dB range, so the raw value drops to 0.
    EXPECT_EQ(on.mixer->At("Capture", Direction::Capture).value, 0);
    // Muted is the switch off.
    ASSERT_EQ(on.bridge.WriteInt(kR, "MuteControl", 1), 0);
    EXPECT_EQ(on.mixer->At("Capture", Direction::Capture).on, false);
    EXPECT_EQ(on.bridge.Read(kR, "MuteControl"), "1");

    // A "Mic" capture element wins.
    on.mixer->AddVolume("Mic", Direction::Capture, {0, 100}, {0, 3000}, 100);
    on.mixer->At("Mic", Direction::Capture).on = true;
    EXPECT_EQ(on.bridge.ReadNumber(kR, "VolumeScalarControl", P::Channel(-1)), 1.0);
    EXPECT_EQ(on.bridge.Read(kR, "MuteControl"), "0");
}

TEST(MixerAudioLibrary, TheSideToneIsTheMicOrSidetonePlaybackElement)
{
    OnMixer on;
    on.Connect();
    // Without a side-tone element the read yields no value.
    EXPECT_FALSE(on.bridge.Read(kR, "GetAAMaxVol")) << "no side-tone on this card";
    // The side-tone comes from a playback-direction element; its switch off reads as AAMuteControl
    // 1.
    on.mixer->AddVolume("Sidetone", Direction::Playback, {0, 10}, {-3000, 0}, 5);
    on.mixer->At("Sidetone", Direction::Playback).on = false;
    EXPECT_EQ(on.bridge.Read(kR, "GetAAMaxVol"), "0.00");
    EXPECT_EQ(on.bridge.Read(kR, "AAMuteControl"), "1");
    ASSERT_EQ(on.bridge.WriteInt(kR, "AAMuteControl", 0), 0);
    EXPECT_EQ(on.mixer->At("Sidetone", Direction::Playback).on, true);
    // Scalar 1.0 sets the top of the raw range, 10, which the chip state reports as a monitor
    // volume of 100.
    ASSERT_EQ(on.bridge.WriteFloat(kR, "AAVolumeScalarControl", 1.0f, P::Channel(0)), 0);
    EXPECT_EQ(on.mixer->At("Sidetone", Direction::Playback).value, 10);
    const AudioSdkBridge::ChipState state = on.bridge.ReadState();
    EXPECT_TRUE(state.sideTone);
    EXPECT_EQ(state.monitorVolume, 100);
    EXPECT_EQ(state.monitorOn, true);
}

TEST(MixerAudioLibrary, WhatTheMixerCannotDoFails)
{
    OnMixer on;
    on.mixer->AddVolume("Mic", Direction::Capture, {0, 100}, {0, 3000}, 50);
    on.Connect();
    // The mixer has no elements for these, so each read yields no value and each write returns
    // non-zero.
    for (const char* name : {"Enable_EQ_GFX", "EQ_Slider1", "VirtualSurroundEffectControl", "Enable_RFX_GFX"}) {
        const auto parameter = AudioSdkBridge::DefaultParameterOf(name);
        EXPECT_FALSE(on.bridge.Read(kP, name, parameter)) << name;
        EXPECT_NE(on.bridge.WriteInt(kP, name, 1, parameter), 0) << name;
    }
    for (const char* name : {"Enable_MAGICVOICE", "MagicVoice_Selection", "Enable_ENC_LFX", "Enable_MICECHO"}) {
        EXPECT_FALSE(on.bridge.Read(kR, name)) << name;
        EXPECT_NE(on.bridge.WriteInt(kR, name, 0), 0) << name;
    }
    // "Mic" was added without a switch, so muting fails and the state reports the mic as off. Raw
    // 50 of 0..100 still shows as a volume of 50.
    EXPECT_NE(on.bridge.WriteInt(kR, "MuteControl", 1), 0) << "the element has no switch";
    const AudioSdkBridge::ChipState state = on.bridge.ReadState();
    EXPECT_FALSE(state.equaliser);
    EXPECT_FALSE(state.surround);
    EXPECT_FALSE(state.micOn);
    EXPECT_EQ(state.micVolume, 50);
}

} // namespace
