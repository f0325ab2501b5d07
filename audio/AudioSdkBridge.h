#pragma once

#include "audio/AudioConfigLibrary.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A property's parameter buffer: none, a channel, or the surround words.
struct AudioParameter {
    enum class Kind { None, Channel, Surround };
    Kind kind = Kind::None;
    int32_t channel = 0;

    static AudioParameter None() { return {}; }
    static AudioParameter Channel(int32_t channel) { return {Kind::Channel, channel}; }
    static AudioParameter Surround() { return {Kind::Surround, 0}; }
};

// The headset's audio settings go through the audio chip's configuration
// library: this bridge starts it, chooses the headset's playback and
// recording endpoints, reads their features and makes every property call
// in the buffer forms the library takes, writing one trace line a call:
//   audio property read|write NAME P|R param=-|N|4,-1,0 value=V result=R
//
// Without a library, or without an endpoint of the wanted kind, a call of
// that flow fails (kNotAvailable) without reaching the library, so no call
// ever goes to an endpoint record that was never filled.
//
// UI thread only.
class AudioSdkBridge {
public:
    enum class Endpoint { Playback, Recording };
    using Parameter = AudioParameter;
    struct EndpointRecord {
        bool present = false;
        AudioDeviceInfo info;
        // Elements 0, 4 and 6 of the endpoint's "GetSupportFeature" answer.
        std::array<uint32_t, 3> features{};
    };
    // What reading the chip gave; each value only when its read succeeded.
    struct ChipState {
        std::optional<bool> micOn;
        std::optional<int> micVolume;
        // False when "GetAAMaxVol" failed: the card has no side-tone.
        bool sideTone = false;
        std::optional<bool> monitorOn;
        std::optional<int> monitorVolume;
        std::optional<bool> voiceChanger;
        std::optional<int> voicePreset; // 1 to 4
        // Whether "Enable_EQ_GFX" reads: the equaliser reaches the sound.
        bool equaliser = false;
        // "VirtualSurroundEffectControl", when it reads.
        std::optional<bool> surround;
    };

    static constexpr int kNotAvailable = -1;
    static constexpr uint32_t kVoiceChangerFeature = 0x20000;
    static constexpr int kBands = 10;

    // Null: no library on this system; every call fails.
    explicit AudioSdkBridge(std::shared_ptr<AudioConfigLibrary> library);
    ~AudioSdkBridge();

    bool HasLibrary() const { return library_ != nullptr; }
    const AudioConfigLibrary* Library() const { return library_.get(); }
    // Initialises the library and has it list its endpoints (once).
    void Start();
    // Lists the endpoints again and chooses the headset's (at each connect:
    // the sound card may come after the HID interface), then reads their
    // features. Playback: the first endpoint of type 1, else 12, else 7,
    // else 4, each with state 1; recording: the first of type 2.
    void ChooseEndpoints();
    // Every property the pages use that cannot be read is written with 0.
    void InitialiseFeatures();
    ChipState ReadState();

    const EndpointRecord& Record(Endpoint endpoint) const;
    bool HasEndpoint(Endpoint endpoint) const { return Record(endpoint).present; }
    bool VoiceChangerAvailable() const;

    // The value text; nullopt when the call failed or the text does not end
    // inside the buffer.
    std::optional<std::string> Read(Endpoint endpoint, std::string_view name, Parameter parameter = {});
    // The value text as a number; nullopt also when it is not one.
    std::optional<double> ReadNumber(Endpoint endpoint, std::string_view name, Parameter parameter = {});
    int WriteInt(Endpoint endpoint, std::string_view name, int32_t value, Parameter parameter = {});
    int WriteFloat(Endpoint endpoint, std::string_view name, float value, Parameter parameter = {});
    // The result of the last property call.
    int LastResult() const { return lastResult_; }

    // The endpoint a property belongs to (the equaliser, room effect and
    // surround are the playback endpoint's, the others the recording one's)
    // and the parameter it takes.
    static Endpoint EndpointOf(std::string_view name);
    static Parameter DefaultParameterOf(std::string_view name);

private:
    int Call(Endpoint endpoint, std::string_view name, Parameter parameter, int write, const std::string& written);
    void ReadFeatures(Endpoint endpoint);

    std::shared_ptr<AudioConfigLibrary> library_;
    bool started_ = false;
    int lastResult_ = 0;
    EndpointRecord playback_;
    EndpointRecord recording_;
    std::array<uint8_t, AudioConfigLibrary::kBufferSize> value_{};
    std::array<uint8_t, AudioConfigLibrary::kBufferSize> parameter_{};
};
