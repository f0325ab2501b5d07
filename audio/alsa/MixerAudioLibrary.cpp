/*
 * Presents one sound card's mixer as the audio chip library: each flow has one endpoint when a
 * mixer is present, and PropertyControl turns property names into mixer reads and writes. Only
 * recording properties reach the mixer; a name containing "AA" addresses the side-tone through a
 * playback element, the others the microphone through capture. Reads answer as "%.2f" text; writes
 * take the binary value in the first four bytes.
 */
#include "audio/alsa/MixerAudioLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using Direction = MixerControls::Direction;

constexpr int32_t kPlaybackType = 1;
constexpr int32_t kRecordingType = 2;
constexpr int32_t kActive = 1;
constexpr double kCentibelsPerDb = 100.0;

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", value);
    return text;
}

} // namespace

MixerAudioLibrary::MixerAudioLibrary(int card, std::shared_ptr<MixerControls> mixer)
    : card_(card), mixer_(std::move(mixer))
{
}

// Always succeeds, for either flow.
int MixerAudioLibrary::GetDeviceCount(int, int32_t* count)
{
    *count = mixer_ ? 1 : 0;
    return 0;
}

int MixerAudioLibrary::GetDeviceById(int flow, int32_t index, AudioDeviceInfo* info)
{
    if (!mixer_ || index != 0)
        return kFailed;
    const bool playback = flow == kPlayback;
    *info = {2 * card_ + (playback ? 1 : 2), playback ? kPlaybackType : kRecordingType, 0, kActive};
    return 0;
}

std::optional<MixerAudioLibrary::Target> MixerAudioLibrary::VolumeTarget(bool sideTone)
{
    const Direction direction = sideTone ? Direction::Playback : Direction::Capture;
    // "Mic" is tried first, then "Sidetone" or "Capture"; the first with a volume range in the
    // direction wins.
    for (const char* element : {"Mic", sideTone ? "Sidetone" : "Capture"})
        if (mixer_->RawRange(element, direction))
            return Target{element, direction};
    return std::nullopt;
}

std::optional<MixerAudioLibrary::Target> MixerAudioLibrary::SwitchTarget(bool sideTone)
{
    const Direction direction = sideTone ? Direction::Playback : Direction::Capture;
    for (const char* element : {"Mic", sideTone ? "Sidetone" : "Capture"})
        if (mixer_->Switch(element, direction))
            return Target{element, direction};
    return std::nullopt;
}

std::optional<std::string> MixerAudioLibrary::Read(const std::string& name, bool recording)
{
    if (name == "GetSupportFeature")
        return std::string("0,0,0,0,0,0,0");
    if (!recording)
        return std::nullopt;
    const bool sideTone = name.find("AA") != std::string::npos;
    // Only the first "AA" is removed: "AAVolumeScalarControl" becomes "VolumeScalarControl" on the
    // side-tone target.
    const std::string plain = sideTone ? std::string(name).erase(name.find("AA"), 2) : name;
    if (plain == "MuteControl") {
        const std::optional<Target> target = SwitchTarget(sideTone);
        if (!target)
            return std::nullopt;
        // The switch on means unmuted, so the mute reads "0" when on and "1" when off.
        return *mixer_->Switch(target->element, target->direction) ? "0" : "1";
    }
    const std::optional<Target> target = VolumeTarget(sideTone);
    if (!target)
        return std::nullopt;
    const auto raw = mixer_->RawRange(target->element, target->direction);
    const auto db = mixer_->DbRange(target->element, target->direction);
    if (plain == "GetMaxVol" || plain == "GetMinVol") {
        if (!db)
            return std::nullopt;
        // A dB range of -4500 to 600 reads as "6.00" and "-45.00".
        return Number((plain == "GetMaxVol" ? db->second : db->first) / kCentibelsPerDb);
    }
    if (plain == "GetVolStep") {
        if (!db || !raw || raw->second <= raw->first)
            return std::nullopt;
        // dB span over raw steps: -45 to 6 dB across raw 0 to 51 gives "1.00".
        return Number((db->second - db->first) / kCentibelsPerDb / static_cast<double>(raw->second - raw->first));
    }
    if (plain == "VolumeControl") {
        const std::optional<long> level = mixer_->Db(target->element, target->direction);
        return level ? std::optional<std::string>(Number(*level / kCentibelsPerDb)) : std::nullopt;
    }
    if (plain == "VolumeScalarControl") {
        const std::optional<long> level = mixer_->Raw(target->element, target->direction);
        if (!level || !raw || raw->second <= raw->first)
            return std::nullopt;
        // Raw 10 in a raw range of 0 to 40 reads "0.25".
        return Number(static_cast<double>(*level - raw->first) / static_cast<double>(raw->second - raw->first));
    }
    return std::nullopt;
}

bool MixerAudioLibrary::Write(const std::string& name, bool recording, const uint8_t* value)
{
    if (!recording)
        return false;
    const bool sideTone = name.find("AA") != std::string::npos;
    const std::string plain = sideTone ? std::string(name).erase(name.find("AA"), 2) : name;
    if (plain == "MuteControl") {
        int32_t mute = 0;
        std::memcpy(&mute, value, sizeof(mute));
        const std::optional<Target> target = SwitchTarget(sideTone);
        return target && mixer_->SetSwitch(target->element, target->direction, mute == 0);
    }
    float number = 0;
    std::memcpy(&number, value, sizeof(number));
    const std::optional<Target> target = VolumeTarget(sideTone);
    if (!target || !std::isfinite(number))
        return false;
    // The float is in dB: -12.5 is set as -1250.
    if (plain == "VolumeControl")
        return mixer_->SetDb(target->element, target->direction, std::lround(number * kCentibelsPerDb));
    if (plain == "VolumeScalarControl") {
        const auto raw = mixer_->RawRange(target->element, target->direction);
        if (!raw)
            return false;
        // Held to 0-1 and rounded onto the raw range: 0.5 across 0 to 31 gives lround(15.5) = 16.
        const double share = std::clamp(static_cast<double>(number), 0.0, 1.0);
        return mixer_->SetRaw(target->element, target->direction,
                              raw->first + std::lround(share * static_cast<double>(raw->second - raw->first)));
    }
    return false;
}

int MixerAudioLibrary::PropertyControl(AudioDeviceInfo device, const char16_t* wide, uint8_t** value, uint8_t**,
                                       int write)
{
    // The endpoint is looked up by its id each call.
    const bool recording = device.id == 2 * card_ + 2;
    // An id of another card or a missing value buffer fails; the parameter buffer is never used.
    if (!mixer_ || !value || !*value || (!recording && device.id != 2 * card_ + 1))
        return kFailed;
    std::string name;
    // Each UTF-16 unit is narrowed to a byte; a null name gives an empty one, which matches no
    // property.
    for (const char16_t* c = wide; c && *c; ++c)
        name += static_cast<char>(*c);
    if (write)
        return Write(name, recording, *value) ? 0 : kFailed;
    const std::optional<std::string> text = Read(name, recording);
    if (!text)
        return kFailed;
    // Longer text is cut to kBufferSize-1 bytes so the NUL always fits.
    const size_t length = std::min(text->size(), kBufferSize - 1);
    std::memcpy(*value, text->data(), length);
    (*value)[length] = 0;
    return 0;
}
