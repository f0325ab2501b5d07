#pragma once

#include <optional>
#include <string>
#include <utility>

// The simple controls of one sound card's mixer, as ALSA names them: an
// element ("Mic", "Capture", "Sidetone") with a volume and a switch for
// capture and for playback. Volumes are raw values in the element's range
// or hundredths of a dB; every channel of the element takes the same value.
// A control the card lacks reads as nullopt and refuses writes.
class MixerControls {
public:
    enum class Direction { Capture, Playback };
    using Range = std::pair<long, long>;

    virtual ~MixerControls() = default;

    virtual std::optional<Range> RawRange(const std::string& element, Direction direction) = 0;
    virtual std::optional<Range> DbRange(const std::string& element, Direction direction) = 0;
    virtual std::optional<long> Raw(const std::string& element, Direction direction) = 0;
    virtual bool SetRaw(const std::string& element, Direction direction, long value) = 0;
    virtual std::optional<long> Db(const std::string& element, Direction direction) = 0;
    virtual bool SetDb(const std::string& element, Direction direction, long centibels) = 0;
    // On: the sound passes (ALSA's switch; muted is off).
    virtual std::optional<bool> Switch(const std::string& element, Direction direction) = 0;
    virtual bool SetSwitch(const std::string& element, Direction direction, bool on) = 0;
};
