#pragma once

#include "audio/alsa/MixerControls.h"

#include <memory>
#include <string>

struct _snd_mixer;
struct _snd_mixer_elem;

// A sound card's mixer through alsa-lib's simple mixer interface, opened
// on an ALSA mixer device ("hw:2" for card 2, "pulse" for the sound
// server's). Each read first takes the changes made elsewhere.
class AlsaMixerControls : public MixerControls {
public:
    // Null when the mixer cannot be opened.
    static std::shared_ptr<AlsaMixerControls> Open(const std::string& device);
    ~AlsaMixerControls() override;
    AlsaMixerControls(const AlsaMixerControls&) = delete;
    AlsaMixerControls& operator=(const AlsaMixerControls&) = delete;

    std::optional<Range> RawRange(const std::string& element, Direction direction) override;
    std::optional<Range> DbRange(const std::string& element, Direction direction) override;
    std::optional<long> Raw(const std::string& element, Direction direction) override;
    bool SetRaw(const std::string& element, Direction direction, long value) override;
    std::optional<long> Db(const std::string& element, Direction direction) override;
    bool SetDb(const std::string& element, Direction direction, long centibels) override;
    std::optional<bool> Switch(const std::string& element, Direction direction) override;
    bool SetSwitch(const std::string& element, Direction direction, bool on) override;

private:
    explicit AlsaMixerControls(_snd_mixer* mixer) : mixer_(mixer) {}
    // The element with a volume (or a switch) in that direction, or null.
    _snd_mixer_elem* Volume(const std::string& element, Direction direction);
    _snd_mixer_elem* SwitchElement(const std::string& element, Direction direction);
    _snd_mixer_elem* Element(const std::string& element);

    _snd_mixer* mixer_;
};

// The machine's library for a headset's HID interface: the mixer of the
// sound card on the same USB device (found under `sysfsRoot`), or a library
// with no endpoints when there is none.
class AudioConfigLibrary;
std::shared_ptr<AudioConfigLibrary> CreateAlsaAudioLibrary(const std::string& sysfsRoot, const std::string& hidPath);
// The library over a named ALSA mixer ("pulse", "hw:1"); null when it
// cannot be opened.
std::shared_ptr<AudioConfigLibrary> AlsaMixerLibrary(const std::string& device);
