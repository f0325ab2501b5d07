#pragma once

#include <cstdint>

// A device whose DPI stages carry indicator colours (the mouse): what the
// colour palette dialog reads and changes when the user picks a stage's
// colour.
class DpiColourTarget {
public:
    static constexpr int kStages = 5;

    virtual ~DpiColourTarget() = default;
    // The colour the stage's option shows (0xFFRRGGBB).
    virtual uint32_t GetDpiColour(int stage) const = 0;
    // Shows the colour on the stage's option and stores its red, green and
    // blue in the stage of the profile's DPI stages, the list growing with
    // zero stages up to it. The caller saves and writes the profile.
    virtual void ChangeDpiColour(int stage, uint32_t colour) = 0;
};
