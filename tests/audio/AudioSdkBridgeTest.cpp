/*
 * Tests AudioSdkBridge over SimAudioChip, a simulated library whose endpoints, feature answers and
 * property values each test shapes first and whose calls it records. Connect runs Start and then
 * ChooseEndpoints, which the bridge needs before any property call, and clears the call log so
 * checks see only later calls. The cases cover endpoint choice, calls refused before reaching the
 * library, feature-word parsing, the layout of value and parameter buffers, value-text parsing,
 * zero-filling at initialisation, and reading the chip state.
 */
#include "audio/AudioSdkBridge.h"
#include "sim/SimAudioChip.h"
#include "tests/device/TraceCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using P = AudioSdkBridge::Parameter;
constexpr auto kP = AudioSdkBridge::Endpoint::Playback;
constexpr auto kR = AudioSdkBridge::Endpoint::Recording;

// The bridge over a simulated chip the test shapes first.
struct BridgeOnChip {
    // The chip is shared with the bridge, so the test can still shape and inspect it after the
    // bridge is built.
    std::shared_ptr<SimAudioChip> chip = std::make_shared<SimAudioChip>();
    AudioSdkBridge bridge{chip};

    void Connect()
    {
        bridge.Start();
        bridge.ChooseEndpoints();
        chip->ClearCalls();
    }
};

// The third field is 0 for every endpoint here, and the state defaults to 1.
AudioDeviceInfo Endpoint(int32_t id, int32_t type, int32_t state = 1)
{
    return {id, type, 0, state};
}

TEST(AudioSdkBridge, ThePlaybackEndpointIsChosenByTypeInOrderAndTheRecordingOneByType2)
{
    struct Case {
        std::vector<AudioDeviceInfo> playback;
        std::vector<AudioDeviceInfo> recording;
        int32_t playbackId; // 0: none
        int32_t recordingId;
    };
    // For playback, type 1 beats 12 and 4, type 7 beats 4, types 3 and 4 are never taken, and
    // states 0 and 4 are passed over. For recording, the first type 2 endpoint is taken, even 20
    // with state 0. With no playback endpoints, no recording endpoint is chosen either.
    const Case cases[] = {
        {{Endpoint(10, 4), Endpoint(11, 12), Endpoint(12, 1)}, {Endpoint(20, 2)}, 12, 20},
        {{Endpoint(10, 4), Endpoint(11, 7)}, {Endpoint(20, 3), Endpoint(21, 2), Endpoint(22, 2)}, 11, 21},
        // An inactive endpoint of a better type loses to an active one.
        {{Endpoint(10, 1, 0), Endpoint(11, 12)}, {Endpoint(20, 2, 0)}, 11, 20},
        // Nothing of the wanted types.
        {{Endpoint(10, 3), Endpoint(11, 1, 4)}, {Endpoint(20, 1)}, 0, 0},
        {{}, {Endpoint(20, 2)}, 0, 0},
    };
    for (const Case& c : cases) {
        // The trace joins both ids, so 12 and 20 show as 1220.
        SCOPED_TRACE(c.playbackId * 100 + c.recordingId);
        BridgeOnChip on;
        on.chip->SetEndpoints(AudioConfigLibrary::kPlayback, c.playback);
        on.chip->SetEndpoints(AudioConfigLibrary::kRecording, c.recording);
        // Each recording endpoint gets a seven-element feature answer, so parsing cannot decide
        // the outcome.
        for (const AudioDeviceInfo& each : c.recording)
            on.chip->SetFeatures(each.id, "131072,0,0,0,0,0,0");
        on.Connect();
        EXPECT_EQ(on.bridge.HasEndpoint(kP), c.playbackId != 0);
        EXPECT_EQ(on.bridge.HasEndpoint(kR), c.recordingId != 0);
        if (c.playbackId) {
            EXPECT_EQ(on.bridge.Record(kP).info.id, c.playbackId);
        }
        if (c.recordingId) {
            EXPECT_EQ(on.bridge.Record(kR).info.id, c.recordingId);
        }
    }
}

TEST(AudioSdkBridge, WithoutAnEndpointOfItsFlowACallFailsWithoutReachingTheLibrary)
{
    BridgeOnChip on;
    on.chip->SetEndpoints(AudioConfigLibrary::kPlayback, {Endpoint(10, 3)});
    on.Connect();
    // Playback has only a type 3 endpoint, so its calls return kNotAvailable and the chip's log
    // stays empty.
    EXPECT_EQ(on.bridge.WriteInt(kP, "Enable_EQ_GFX", 1), AudioSdkBridge::kNotAvailable);
    EXPECT_FALSE(on.bridge.Read(kP, "EQ_Slider1"));
    EXPECT_TRUE(on.chip->Calls().empty()) << "no record of zeros went to the chip";
    // The recording flow is there: its calls go through.
    EXPECT_EQ(on.bridge.WriteInt(kR, "MuteControl", 1), 0);
    EXPECT_EQ(on.chip->Property(SimAudioChip::kRecordingId, "MuteControl"), "1");

    // No library at all: every call fails, nothing else happens.
    AudioSdkBridge none(nullptr);
    // With a null library, setup still returns, every later call fails and the state read stays
    // empty.
    none.Start();
    none.ChooseEndpoints();
    none.InitialiseFeatures();
    EXPECT_EQ(none.WriteFloat(kR, "VolumeScalarControl", 0.5f, P::Channel(-1)), AudioSdkBridge::kNotAvailable);
    const AudioSdkBridge::ChipState state = none.ReadState();
    EXPECT_FALSE(state.micOn || state.micVolume || state.voicePreset);
}

TEST(AudioSdkBridge, FeatureWordsComeFromElementsZeroFourAndSixOfSevenOrMore)
{
    struct Case {
        std::string answer;
        std::array<uint32_t, 3> words;
        bool voiceChanger;
    };
    // The answer must split into at least seven integers. The words are elements 0, 4 and 6, and
    // any extra elements are ignored. Six elements, a non-number or empty text leave all three
    // words at 0. A word 0 of 131072 enables the voice changer; 1 does not.
    const Case cases[] = {
        {"131072,1,2,3,4,5,6", {131072, 4, 6}, true},
        {"131072,1,2,3,4,5,6,7,8", {131072, 4, 6}, true},
        {"131072,1,2,3,4,5", {0, 0, 0}, false}, // six elements
        {"131072,1,2,x,4,5,6", {0, 0, 0}, false},
        {"", {0, 0, 0}, false},
        {"1,0,0,0,0,0,0", {1, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        BridgeOnChip on;
        on.chip->SetFeatures(SimAudioChip::kRecordingId, c.answer);
        on.chip->SetProperty(SimAudioChip::kRecordingId, "Enable_MAGICVOICE", "-", "1");
        on.Connect();
        EXPECT_EQ(on.bridge.Record(kR).features, c.words);
        EXPECT_EQ(on.bridge.VoiceChangerAvailable(), c.voiceChanger);
        const AudioSdkBridge::ChipState state = on.bridge.ReadState();
        // Enable_MAGICVOICE is read once when the feature is present and never otherwise.
        EXPECT_EQ(state.voiceChanger.has_value(), c.voiceChanger) << "read only with the feature bit";
        const std::vector<std::string> calls = on.chip->PropertyCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "read Enable_MAGICVOICE"), c.voiceChanger ? 1 : 0);
    }
}

// Checks the buffers the bridge hands over, as the library sees them.
class BufferProbe : public SimAudioChip {
public:
    int PropertyControl(AudioDeviceInfo device, const char16_t* name, uint8_t** value, uint8_t** parameter,
                        int write) override
    {
        // Copies kBufferSize bytes of the value and, when a parameter is passed, its first 12
        // bytes (three 32-bit words), then lets the simulated chip handle the call.
        lastValue.assign(*value, *value + kBufferSize);
        lastParameter = parameter ? std::vector<uint8_t>(*parameter, *parameter + 12) : std::vector<uint8_t>{};
        return SimAudioChip::PropertyControl(device, name, value, parameter, write);
    }
    std::vector<uint8_t> lastValue;
    std::vector<uint8_t> lastParameter;
};

TEST(AudioSdkBridge, WritesPutTheValueInTheFirstFourBytesAndTheChannelInTheParameter)
{
    auto probe = std::make_shared<BufferProbe>();
    AudioSdkBridge bridge(probe);
    bridge.Start();
    bridge.ChooseEndpoints();
    TraceCapture trace;

    // A microphone volume of 37 goes as the float 0.37 on channel -1.
    ASSERT_EQ(bridge.WriteFloat(kR, "VolumeScalarControl", 37 / 100.0f, P::Channel(-1)), 0);
    // The float 0.37 fills bytes 0..3 of the value buffer and every later byte is zero; the
    // channel −1 is the parameter's first word.
    float written = 0;
    std::memcpy(&written, probe->lastValue.data(), 4);
    EXPECT_EQ(written, 0.37f);
    EXPECT_TRUE(std::all_of(probe->lastValue.begin() + 4, probe->lastValue.end(), [](uint8_t b) { return b == 0; }));
    int32_t channel = 0;
    std::memcpy(&channel, probe->lastParameter.data(), 4);
    EXPECT_EQ(channel, -1);
    EXPECT_EQ(probe->Property(SimAudioChip::kRecordingId, "VolumeScalarControl", "-1"), "0.37");
    // Each call is traced with its name, flow letter, parameter, value and result.
    EXPECT_TRUE(trace.Contains("audio property write VolumeScalarControl R param=-1 value=0.37 result=0"));

    // Surround takes the three words; an integer without a parameter has none.
    ASSERT_EQ(bridge.WriteInt(kP, "VirtualSurroundEffectControl", 1, P::Surround()), 0);
    // The surround parameter carries the words 4, −1, 0.
    int32_t words[3];
    std::memcpy(words, probe->lastParameter.data(), sizeof(words));
    EXPECT_EQ(std::vector<int32_t>(words, words + 3), (std::vector<int32_t>{4, -1, 0}));
    EXPECT_TRUE(trace.Contains("audio property write VirtualSurroundEffectControl P param=4,-1,0 value=1 result=0"));
    ASSERT_EQ(bridge.WriteInt(kR, "MagicVoice_Selection", 3), 0);
    // An integer write without a parameter passes no parameter buffer.
    EXPECT_TRUE(probe->lastParameter.empty());
    int32_t selection = 0;
    std::memcpy(&selection, probe->lastValue.data(), 4);
    EXPECT_EQ(selection, 3);

    // A failed read gives no value and traces the library's result code, 7 here.
    probe->Fail("AAMuteControl", SimAudioChip::Access::Read, 7);
    EXPECT_FALSE(bridge.Read(kR, "AAMuteControl"));
    EXPECT_TRUE(trace.Contains("audio property read AAMuteControl R param=- value=- result=7"));
}

TEST(AudioSdkBridge, AValueTextMustEndInsideItsBufferAndParse)
{
    BridgeOnChip on;
    on.Connect();
    const int32_t r = SimAudioChip::kRecordingId;
    struct Case {
        std::string text;
        std::optional<double> number;
    };
    // The whole text must parse as a finite number. A trailing newline is accepted. A unit suffix,
    // nan, empty text and 1e999 (beyond double range) are rejected.
    const Case cases[] = {{"0.29", 0.29}, {"-12.5", -12.5}, {"1\n", 1.0}, {"", std::nullopt},
                          {"0.5dB", std::nullopt}, {"nan", std::nullopt}, {"1e999", std::nullopt}};
    for (const Case& c : cases) {
        on.chip->SetProperty(r, "VolumeControl", "-1", c.text);
        EXPECT_EQ(on.bridge.ReadNumber(kR, "VolumeControl", P::Channel(-1)), c.number) << c.text;
    }
    // A text with no terminator inside the buffer makes the read fail.
    on.chip->SetUnterminated("VolumeControl", true);
    EXPECT_FALSE(on.bridge.Read(kR, "VolumeControl", P::Channel(-1)));
}

TEST(AudioSdkBridge, InitialisingWritesZeroOnlyWhereAReadFails)
{
    BridgeOnChip on;
    on.Connect();
    // Only two properties keep values. The expected write count, 24 − 2 = 22, fits a read of 24
    // properties that writes 0 to each one whose read fails, and leaves the two that read
    // untouched.
    on.chip->ClearProperties();
    on.chip->SetProperty(SimAudioChip::kPlaybackId, "EQ_Slider3", "-", "-4");
    on.chip->SetProperty(SimAudioChip::kRecordingId, "VolumeScalarControl", "-1", "0.8");
    on.bridge.InitialiseFeatures();
    EXPECT_EQ(on.chip->Property(SimAudioChip::kPlaybackId, "EQ_Slider3"), "-4");
    EXPECT_EQ(on.chip->Property(SimAudioChip::kRecordingId, "VolumeScalarControl", "-1"), "0.8");
    EXPECT_EQ(on.chip->Property(SimAudioChip::kPlaybackId, "EQ_Slider4"), "0");
    EXPECT_EQ(on.chip->Property(SimAudioChip::kPlaybackId, "VirtualSurroundEffectControl", "4,-1,0"), "0");
    EXPECT_EQ(on.chip->Property(SimAudioChip::kRecordingId, "AAVolumeControl", "0"), "0");
    EXPECT_EQ(on.chip->Property(SimAudioChip::kRecordingId, "MagicVoice_Selection"), "0");
    const std::vector<std::string> calls = on.chip->PropertyCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "write EQ_Slider3=-4"), 0);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("write"); }),
              24 - 2);
}

TEST(AudioSdkBridge, ReadingTheStateRoundsScalarsMapsPresetsAndSkipsAMissingSideTone)
{
    BridgeOnChip on;
    on.Connect();
    const int32_t r = SimAudioChip::kRecordingId;
    on.chip->SetProperty(r, "MuteControl", "-", "1");
    on.chip->SetProperty(r, "VolumeScalarControl", "-1", "0.29");
    on.chip->SetProperty(r, "AAMuteControl", "-", "0");
    on.chip->SetProperty(r, "AAVolumeScalarControl", "0", "0.57");
    on.chip->SetProperty(r, "Enable_MAGICVOICE", "-", "1");
    on.chip->SetProperty(r, "MagicVoice_Selection", "-", "0");
    AudioSdkBridge::ChipState state = on.bridge.ReadState();
    EXPECT_EQ(state.micOn, false);
    // The scalar is scaled to 0..100 and rounded, not truncated: 0.29 × 100 is just under 29 as a
    // double. A MuteControl of 1 means the microphone is off.
    EXPECT_EQ(state.micVolume, 29) << "0.29 is 0.28999... as a double";
    EXPECT_TRUE(state.sideTone);
    EXPECT_EQ(state.monitorOn, true);
    EXPECT_EQ(state.monitorVolume, 57);
    EXPECT_EQ(state.voiceChanger, true);
    // Selections 0..3 map to presets 1..4; a selection of 4 gives no preset.
    EXPECT_EQ(state.voicePreset, 1) << "selection 0 is preset 1";

    on.chip->SetProperty(r, "MagicVoice_Selection", "-", "3");
    on.chip->SetProperty(r, "VolumeScalarControl", "-1", "1.5");
    // When GetAAMaxVol fails, side tone is absent and no AAVolume or AAMute property is read. A
    // scalar of 1.5 is held to 100.
    on.chip->Fail("GetAAMaxVol", SimAudioChip::Access::Read);
    on.chip->ClearCalls();
    state = on.bridge.ReadState();
    EXPECT_EQ(state.voicePreset, 4);
    EXPECT_EQ(state.micVolume, 100) << "held to 100";
    EXPECT_FALSE(state.sideTone);
    EXPECT_FALSE(state.monitorOn || state.monitorVolume);
    for (const std::string& call : on.chip->PropertyCalls())
        EXPECT_FALSE(call.starts_with("read AAV") || call.starts_with("read AAM")) << call;

    on.chip->SetProperty(r, "MagicVoice_Selection", "-", "4");
    EXPECT_FALSE(on.bridge.ReadState().voicePreset) << "not a preset";
}

} // namespace
