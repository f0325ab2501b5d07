#pragma once

#include <cstdint>

// What music lighting asks of the device that shows it (the current
// keyboard): whether it is in its music mode, the band levels of each
// hand-over (25 levels then zeros, `count` values in all) and the colour
// values another program sends.
class MusicLightingTarget {
public:
    virtual ~MusicLightingTarget() = default;
    virtual bool InMusicMode() const = 0;
    virtual void SetMusicLevels(const int32_t* levels, int count) = 0;
    virtual void SetExternalValues(const int32_t* values, int count) = 0;
};
