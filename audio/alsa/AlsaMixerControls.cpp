/*
 * Implements MixerControls over alsa-lib's simple mixer: Open attaches a device, registers the
 * simple element class and loads it, and the object owns the handle until destruction. Each getter
 * and setter looks the element up by name at index 0 and checks that it has a volume or switch in
 * the asked direction. Reads take the front-left channel; writes set all channels. The two free
 * functions build a MixerAudioLibrary over such a mixer.
 */
#include "audio/alsa/AlsaMixerControls.h"

#include "audio/alsa/MixerAudioLibrary.h"
#include "audio/alsa/SoundCardOfHid.h"
#include "base/Trace.h"

#include <alsa/asoundlib.h>

namespace {

// On a card whose channels differ, every read reports the front-left one.
constexpr snd_mixer_selem_channel_id_t kFirstChannel = SND_MIXER_SCHN_FRONT_LEFT;

bool Capture(MixerControls::Direction direction)
{
    return direction == MixerControls::Direction::Capture;
}

} // namespace

std::shared_ptr<AlsaMixerControls> AlsaMixerControls::Open(const std::string& device)
{
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
        return nullptr;
    // Any failing step closes the handle, so a null return leaves nothing open.
    if (snd_mixer_attach(mixer, device.c_str()) < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 ||
        snd_mixer_load(mixer) < 0) {
        Trace("audio mixer %s cannot be opened", device.c_str());
        snd_mixer_close(mixer);
        return nullptr;
    }
    // Plain new because the constructor is private, where make_shared cannot reach it.
    return std::shared_ptr<AlsaMixerControls>(new AlsaMixerControls(mixer));
}

AlsaMixerControls::~AlsaMixerControls()
{
    snd_mixer_close(mixer_);
}

snd_mixer_elem_t* AlsaMixerControls::Element(const std::string& element)
{
    // Pending events are handled before each lookup so values changed by other programs are seen.
    snd_mixer_handle_events(mixer_);
    snd_mixer_selem_id_t* id = nullptr;
    // The id lives on the stack and goes away when Element returns; the found element stays owned
    // by the mixer.
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, element.c_str());
    return snd_mixer_find_selem(mixer_, id);
}

snd_mixer_elem_t* AlsaMixerControls::Volume(const std::string& element, Direction direction)
{
    snd_mixer_elem_t* found = Element(element);
    if (!found)
        return nullptr;
    // An element without a volume in that direction counts as missing: a playback-only "Mic" gives
    // null for Capture.
    const bool has = Capture(direction) ? snd_mixer_selem_has_capture_volume(found)
                                        : snd_mixer_selem_has_playback_volume(found);
    return has ? found : nullptr;
}

snd_mixer_elem_t* AlsaMixerControls::SwitchElement(const std::string& element, Direction direction)
{
    snd_mixer_elem_t* found = Element(element);
    if (!found)
        return nullptr;
    const bool has = Capture(direction) ? snd_mixer_selem_has_capture_switch(found)
                                        : snd_mixer_selem_has_playback_switch(found);
    return has ? found : nullptr;
}

std::optional<MixerControls::Range> AlsaMixerControls::RawRange(const std::string& element, Direction direction)
{
    snd_mixer_elem_t* found = Volume(element, direction);
    long low = 0;
    long high = 0;
    if (!found || (Capture(direction) ? snd_mixer_selem_get_capture_volume_range(found, &low, &high)
                                      : snd_mixer_selem_get_playback_volume_range(found, &low, &high)) < 0)
        return std::nullopt;
    return Range{low, high};
}

std::optional<MixerControls::Range> AlsaMixerControls::DbRange(const std::string& element, Direction direction)
{
    snd_mixer_elem_t* found = Volume(element, direction);
    long low = 0;
    long high = 0;
    // alsa-lib gives decibels in hundredths: -4500 to 0 means -45 dB to 0 dB.
    if (!found || (Capture(direction) ? snd_mixer_selem_get_capture_dB_range(found, &low, &high)
                                      : snd_mixer_selem_get_playback_dB_range(found, &low, &high)) < 0)
        return std::nullopt;
    return Range{low, high};
}

std::optional<long> AlsaMixerControls::Raw(const std::string& element, Direction direction)
{
    snd_mixer_elem_t* found = Volume(element, direction);
    long value = 0;
    if (!found || (Capture(direction) ? snd_mixer_selem_get_capture_volume(found, kFirstChannel, &value)
                                      : snd_mixer_selem_get_playback_volume(found, kFirstChannel, &value)) < 0)
        return std::nullopt;
    return value;
}

bool AlsaMixerControls::SetRaw(const std::string& element, Direction direction, long value)
{
    snd_mixer_elem_t* found = Volume(element, direction);
    return found && (Capture(direction) ? snd_mixer_selem_set_capture_volume_all(found, value)
                                        : snd_mixer_selem_set_playback_volume_all(found, value)) >= 0;
}

std::optional<long> AlsaMixerControls::Db(const std::string& element, Direction direction)
{
    snd_mixer_elem_t* found = Volume(element, direction);
    long value = 0;
    if (!found || (Capture(direction) ? snd_mixer_selem_get_capture_dB(found, kFirstChannel, &value)
                                      : snd_mixer_selem_get_playback_dB(found, kFirstChannel, &value)) < 0)
        return std::nullopt;
    return value;
}

bool AlsaMixerControls::SetDb(const std::string& element, Direction direction, long centibels)
{
    snd_mixer_elem_t* found = Volume(element, direction);
    // The final 0 has alsa-lib round a dB value between steps down.
    return found && (Capture(direction) ? snd_mixer_selem_set_capture_dB_all(found, centibels, 0)
                                        : snd_mixer_selem_set_playback_dB_all(found, centibels, 0)) >= 0;
}

std::optional<bool> AlsaMixerControls::Switch(const std::string& element, Direction direction)
{
    snd_mixer_elem_t* found = SwitchElement(element, direction);
    int on = 0;
    if (!found || (Capture(direction) ? snd_mixer_selem_get_capture_switch(found, kFirstChannel, &on)
                                      : snd_mixer_selem_get_playback_switch(found, kFirstChannel, &on)) < 0)
        return std::nullopt;
    return on != 0;
}

bool AlsaMixerControls::SetSwitch(const std::string& element, Direction direction, bool on)
{
    snd_mixer_elem_t* found = SwitchElement(element, direction);
    return found && (Capture(direction) ? snd_mixer_selem_set_capture_switch_all(found, on ? 1 : 0)
                                        : snd_mixer_selem_set_playback_switch_all(found, on ? 1 : 0)) >= 0;
}

std::shared_ptr<AudioConfigLibrary> CreateAlsaAudioLibrary(const std::string& sysfsRoot, const std::string& hidPath)
{
    // Without a sound card, or when its mixer fails to open, the library gets a null mixer and
    // lists no endpoints; card 0 then never reaches an id.
    const std::optional<int> card = SoundCardOfHid(sysfsRoot, hidPath);
    std::shared_ptr<MixerControls> mixer;
    if (card)
        mixer = AlsaMixerControls::Open("hw:" + std::to_string(*card));
    return std::make_shared<MixerAudioLibrary>(card.value_or(0), std::move(mixer));
}

std::shared_ptr<AudioConfigLibrary> AlsaMixerLibrary(const std::string& device)
{
    std::shared_ptr<AlsaMixerControls> mixer = AlsaMixerControls::Open(device);
    // Unlike CreateAlsaAudioLibrary, a mixer that fails to open gives null rather than an empty
    // library; ids use card 0 whatever the device.
    return mixer ? std::make_shared<MixerAudioLibrary>(0, std::move(mixer)) : nullptr;
}
