/*
 * Wraps an AudioConfigLibrary in typed reads and writes. Every property call goes through Call,
 * which fills the shared parameter buffer, widens the name to UTF-16, calls PropertyControl with
 * the chosen endpoint's record and traces the outcome. Start initialises the library once, and
 * ChooseEndpoints must have filled a record before any call of that flow reaches the library. Read
 * and the write helpers share value_, so each clears it first and a read takes its text out before
 * the next call. InitialiseFeatures and ReadState are fixed sequences of such calls.
 */
#include "audio/AudioSdkBridge.h"

#include "base/Trace.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Widens each byte to a char16_t, so only ASCII names come out as proper UTF-16.
std::u16string Utf16(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// The parameter as the trace shows it: the channel number, the surround words, or "-" for none.
std::string ParameterText(const AudioSdkBridge::Parameter& parameter)
{
    switch (parameter.kind) {
    case AudioSdkBridge::Parameter::Kind::Channel:
        return std::to_string(parameter.channel);
    case AudioSdkBridge::Parameter::Kind::Surround:
        return "4,-1,0";
    case AudioSdkBridge::Parameter::Kind::None:
        break;
    }
    return "-";
}

// A whole decimal number (leading and trailing blanks allowed), else nullopt.
std::optional<double> ParseNumber(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // errno is cleared so only this strtod's ERANGE counts; "1e999" (overflow) and "inf" (not
    // finite) both give nullopt.
    errno = 0;
    const double value = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE || !std::isfinite(value))
        return std::nullopt;
    // strtod skips leading blanks itself; only blanks may follow the number, so "12 " gives 12 and
    // "12x" gives nullopt.
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')
        ++end;
    return *end == '\0' ? std::optional<double>(value) : std::nullopt;
}

// The comma-separated numbers of a feature answer; empty when one is not a number.
std::vector<uint32_t> ParseFeatures(const std::string& text)
{
    std::vector<uint32_t> values;
    size_t start = 0;
    for (;;) {
        // Without a further comma, find gives npos and substr takes the whole rest, which ends the
        // loop. "3, 4" gives {3, 4}; "1,x" and "1,,2" (an empty piece) give an empty result.
        const size_t comma = text.find(',', start);
        const std::optional<double> value = ParseNumber(text.substr(start, comma - start));
        if (!value || *value < 0 || *value > 4294967295.0)
            return {};
        // Fractions pass the range check and are truncated by the cast: "2.9" becomes 2.
        values.push_back(static_cast<uint32_t>(*value));
        if (comma == std::string::npos)
            return values;
        start = comma + 1;
    }
}

// The playback endpoint types in the order they are preferred.
constexpr std::array<int32_t, 4> kPlaybackTypes{1, 12, 7, 4};
constexpr int32_t kRecordingType = 2;
constexpr int32_t kActive = 1;

} // namespace

AudioSdkBridge::AudioSdkBridge(std::shared_ptr<AudioConfigLibrary> library) : library_(std::move(library)) {}

AudioSdkBridge::~AudioSdkBridge() = default;

void AudioSdkBridge::Start()
{
    // started_ is set before the calls, so a failed ConfLibInit is only traced and never retried,
    // and the device list is still created.
    if (!library_ || started_)
        return;
    started_ = true;
    if (library_->ConfLibInit() != 0)
        Trace("ConfLibInit called failed!");
    library_->CreateDeviceList();
}

void AudioSdkBridge::ChooseEndpoints()
{
    // Both records are cleared first, so a failing count or an absent sound card leaves no
    // endpoint from an earlier connect.
    playback_ = {};
    recording_ = {};
    if (!library_)
        return;
    library_->CreateDeviceList();
    // Endpoints whose GetDeviceById fails are skipped; the list goes on with the next index.
    const auto list = [this](int flow) {
        std::vector<AudioDeviceInfo> endpoints;
        int32_t count = 0;
        if (library_->GetDeviceCount(flow, &count) != 0)
            return endpoints;
        for (int32_t index = 0; index < count; ++index) {
            AudioDeviceInfo info;
            if (library_->GetDeviceById(flow, index, &info) == 0)
                endpoints.push_back(info);
        }
        return endpoints;
    };
    const std::vector<AudioDeviceInfo> playback = list(AudioConfigLibrary::kPlayback);
    // Without any playback endpoint the recording one is not looked for and no features are read.
    if (playback.empty())
        return;
    // Type order wins over list order: with active endpoints of type 7 then type 1, the type 1
    // endpoint is chosen though it comes second.
    for (int32_t type : kPlaybackTypes) {
        for (const AudioDeviceInfo& info : playback)
            if (info.type == type && info.state == kActive) {
                playback_ = {true, info, {}};
                break;
            }
        if (playback_.present)
            break;
    }
    // Recording endpoints are taken by type alone, whatever their state.
    for (const AudioDeviceInfo& info : list(AudioConfigLibrary::kRecording))
        if (info.type == kRecordingType) {
            recording_ = {true, info, {}};
            break;
        }
    // An absent endpoint makes its feature read fail in Call, which only leaves a trace.
    ReadFeatures(Endpoint::Recording);
    ReadFeatures(Endpoint::Playback);
}

void AudioSdkBridge::ReadFeatures(Endpoint endpoint)
{
    const std::optional<std::string> answer = Read(endpoint, "GetSupportFeature");
    const std::vector<uint32_t> values = answer ? ParseFeatures(*answer) : std::vector<uint32_t>{};
    // Fewer than seven numbers, or an answer that does not parse, leaves the features at zero from
    // ChooseEndpoints, so VoiceChangerAvailable answers false.
    if (values.size() < 7) {
        Trace("UpdateAPOAvailable failed!");
        return;
    }
    EndpointRecord& record = endpoint == Endpoint::Playback ? playback_ : recording_;
    record.features = {values[0], values[4], values[6]};
}

const AudioSdkBridge::EndpointRecord& AudioSdkBridge::Record(Endpoint endpoint) const
{
    return endpoint == Endpoint::Playback ? playback_ : recording_;
}

bool AudioSdkBridge::VoiceChangerAvailable() const
{
    return recording_.present && (recording_.features[0] & kVoiceChangerFeature) != 0;
}

int AudioSdkBridge::Call(Endpoint endpoint, std::string_view name, Parameter parameter, int write,
                         const std::string& written)
{
    const EndpointRecord& record = Record(endpoint);
    // Without library or endpoint the result stays kNotAvailable, yet the call is still traced and
    // stored in lastResult_.
    int result = kNotAvailable;
    if (library_ && record.present) {
        // Zeroed each call so bytes from an earlier channel or surround call never trail the new
        // words; a call without a parameter passes null instead of this buffer.
        parameter_.fill(0);
        if (parameter.kind == Parameter::Kind::Channel) {
            std::memcpy(parameter_.data(), &parameter.channel, sizeof(int32_t));
        } else if (parameter.kind == Parameter::Kind::Surround) {
            const int32_t words[3] = {4, -1, 0};
            std::memcpy(parameter_.data(), words, sizeof(words));
        }
        uint8_t* value = value_.data();
        uint8_t* parameterBuffer = parameter_.data();
        const std::u16string wide = Utf16(name);
        result = library_->PropertyControl(record.info, wide.c_str(), &value,
                                           parameter.kind == Parameter::Kind::None ? nullptr : &parameterBuffer, write);
    }
    std::string shown = written;
    // A read shows the returned text only when the call succeeded and a NUL ends it inside the
    // buffer; a write shows the text its caller formatted.
    if (!write) {
        const void* end = std::memchr(value_.data(), 0, value_.size());
        shown = result == 0 && end ? reinterpret_cast<const char*>(value_.data()) : "-";
    }
    lastResult_ = result;
    Trace("audio property %s %.*s %s param=%s value=%s result=%d", write ? "write" : "read",
          static_cast<int>(name.size()), name.data(), endpoint == Endpoint::Playback ? "P" : "R",
          ParameterText(parameter).c_str(), shown.c_str(), result);
    return result;
}

std::optional<std::string> AudioSdkBridge::Read(Endpoint endpoint, std::string_view name, Parameter parameter)
{
    // Cleared first so a library that returns success without writing gives an empty string.
    value_.fill(0);
    if (Call(endpoint, name, parameter, 0, {}) != 0)
        return std::nullopt;
    // A text that does not end inside the buffer is no value.
    const void* end = std::memchr(value_.data(), 0, value_.size());
    if (!end)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(value_.data()));
}

std::optional<double> AudioSdkBridge::ReadNumber(Endpoint endpoint, std::string_view name, Parameter parameter)
{
    const std::optional<std::string> text = Read(endpoint, name, parameter);
    return text ? ParseNumber(*text) : std::nullopt;
}

int AudioSdkBridge::WriteInt(Endpoint endpoint, std::string_view name, int32_t value, Parameter parameter)
{
    value_.fill(0);
    // The 32-bit value fills the first four bytes and the rest stays zero, the write form the
    // library takes.
    std::memcpy(value_.data(), &value, sizeof(value));
    return Call(endpoint, name, parameter, 1, std::to_string(value));
}

int AudioSdkBridge::WriteFloat(Endpoint endpoint, std::string_view name, float value, Parameter parameter)
{
    value_.fill(0);
    std::memcpy(value_.data(), &value, sizeof(value));
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return Call(endpoint, name, parameter, 1, text);
}

AudioSdkBridge::Endpoint AudioSdkBridge::EndpointOf(std::string_view name)
{
    // Only the equaliser, room effect and surround names map to playback; any other name, an
    // unknown one included, goes to recording.
    const bool playback = name == "Enable_EQ_GFX" || name.starts_with("EQ_Slider") || name == "Enable_RFX_GFX" ||
                          name.starts_with("RFX_") || name == "VirtualSurroundEffectControl";
    return playback ? Endpoint::Playback : Endpoint::Recording;
}

AudioSdkBridge::Parameter AudioSdkBridge::DefaultParameterOf(std::string_view name)
{
    if (name == "VolumeControl" || name == "VolumeScalarControl")
        return Parameter::Channel(-1);
    if (name == "AAVolumeControl" || name == "AAVolumeScalarControl")
        return Parameter::Channel(0);
    if (name == "VirtualSurroundEffectControl")
        return Parameter::Surround();
    return {};
}

void AudioSdkBridge::InitialiseFeatures()
{
    struct Feature {
        std::string name;
        Endpoint endpoint;
        Parameter parameter;
        bool isFloat;
    };
    const Endpoint P = Endpoint::Playback;
    const Endpoint R = Endpoint::Recording;
    // Each property is read first; only one that fails to read is written with 0, as a float for
    // the four volume controls and as an int otherwise, in list order.
    std::vector<Feature> features{
        {"VirtualSurroundEffectControl", P, Parameter::Surround(), false},
        {"Enable_ENC_LFX", R, {}, false},
        {"VolumeControl", R, Parameter::Channel(-1), true},
        {"Enable_EQ_GFX", P, {}, false},
    };
    for (int band = 1; band <= kBands; ++band)
        features.push_back({"EQ_Slider" + std::to_string(band), P, {}, false});
    for (const char* name : {"Enable_RFX_GFX", "RFX_ENVIRONMENT", "RFX_ROOMSIZE"})
        features.push_back({name, P, {}, false});
    features.insert(features.end(), {
                                        {"MuteControl", R, {}, false},
                                        {"VolumeScalarControl", R, Parameter::Channel(-1), true},
                                        {"AAVolumeControl", R, Parameter::Channel(0), true},
                                        {"AAMuteControl", R, {}, false},
                                        {"AAVolumeScalarControl", R, Parameter::Channel(0), true},
                                        {"Enable_MAGICVOICE", R, {}, false},
                                        {"MagicVoice_Selection", R, {}, false},
                                    });
    for (const Feature& feature : features) {
        if (Read(feature.endpoint, feature.name, feature.parameter))
            continue;
        if (feature.isFloat)
            WriteFloat(feature.endpoint, feature.name, 0.0f, feature.parameter);
        else
            WriteInt(feature.endpoint, feature.name, 0, feature.parameter);
    }
}

AudioSdkBridge::ChipState AudioSdkBridge::ReadState()
{
    const Endpoint P = Endpoint::Playback;
    const Endpoint R = Endpoint::Recording;
    // A volume fraction as a percentage: rounded, so 0.29 (stored as
    // 0.28999...) reads as 29, and held to 0-100.
    const auto percent = [](double fraction) { return static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 100)); };
    ChipState state;
    // These values are dropped; the calls only show in the trace, as do the band reads below.
    for (const char* name : {"GetMaxVol", "GetMinVol", "GetVolStep"})
        ReadNumber(R, name);
    ReadNumber(R, "VolumeControl", Parameter::Channel(-1));
    if (const auto mute = ReadNumber(R, "MuteControl"))
        state.micOn = *mute == 0;
    if (const auto scalar = ReadNumber(R, "VolumeScalarControl", Parameter::Channel(-1)))
        state.micVolume = percent(*scalar);
    // Side-tone support is decided by whether "GetAAMaxVol" reads at all; without it monitorOn and
    // monitorVolume stay empty.
    state.sideTone = ReadNumber(R, "GetAAMaxVol").has_value();
    if (state.sideTone) {
        ReadNumber(R, "GetAAMinVol");
        ReadNumber(R, "GetAAVolStep");
        ReadNumber(R, "AAVolumeControl", Parameter::Channel(0));
        if (const auto mute = ReadNumber(R, "AAMuteControl"))
            state.monitorOn = *mute == 0;
        if (const auto scalar = ReadNumber(R, "AAVolumeScalarControl", Parameter::Channel(0)))
            state.monitorVolume = percent(*scalar);
    }
    for (int band = 1; band <= kBands; ++band)
        ReadNumber(P, "EQ_Slider" + std::to_string(band));
    if (VoiceChangerAvailable())
        if (const auto on = ReadNumber(R, "Enable_MAGICVOICE"))
            state.voiceChanger = *on != 0;
    // Selections 0 to 3 become presets 1 to 4, truncated: 2 or 2.5 gives 3, while 4 or -1 leave
    // voicePreset empty.
    if (const auto selection = ReadNumber(R, "MagicVoice_Selection"); selection && *selection >= 0 && *selection <= 3)
        state.voicePreset = static_cast<int>(*selection) + 1;
    // The equaliser counts as on whenever its enable reads, whatever the value.
    state.equaliser = ReadNumber(P, "Enable_EQ_GFX").has_value();
    if (const auto surround = ReadNumber(P, "VirtualSurroundEffectControl", Parameter::Surround()))
        state.surround = *surround != 0;
    return state;
}
