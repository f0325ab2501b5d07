#pragma once

#include "device/light/LedColour.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The headset's LEDs take their colours as 17-byte output reports, one per
// ear cup, colour and group of LEDs: [0] 0xFF, [1] the ear cup (0x22 or
// 0x44), [2] the colour and group code (0xAA, 0xAB, 0xAC: red, green, blue
// of LEDs 0-6; 0xAD, 0xAE, 0xAF: of LEDs 7-12), [3] 0, from [4] the group's
// values in LED order, the rest 0. A value is colour × intensity ÷ 256,
// held to 247 (the headset shows higher values wrongly).
class HeadsetLightReports {
public:
    static constexpr size_t kLeds = 13;
    static constexpr size_t kReportLength = 17;
    static constexpr size_t kReportCount = 12;
    static constexpr uint8_t kReportId = 0xFF;
    static constexpr uint8_t kMaxValue = 247;

    using Report = std::array<uint8_t, kReportLength>;
    using Reports = std::array<Report, kReportCount>;

    // The twelve reports in the order the headset takes them: for red, then
    // green, then blue: LEDs 0-6 and 7-12 of ear cup 0x22, then of 0x44
    // (both cups show the same). LEDs the frame lacks are dark.
    static Reports Build(std::span<const LedColour> frame);
    // The same from a frame already scaled by its intensities: red, green
    // and blue of each LED, three bytes an LED (what the light frame sender
    // encodes); only the cap is applied.
    static Reports BuildScaled(std::span<const uint8_t> scaled);
};
