/*
 * Builds the headset's twelve colour reports. Build scales each LED by its intensity and passes
 * the bytes to BuildScaled, which places each colour of each LED group into its cup's report and
 * applies the cap.
 */
#include "device/light/HeadsetLightReports.h"

#include <algorithm>

HeadsetLightReports::Reports HeadsetLightReports::Build(std::span<const LedColour> frame)
{
    std::array<uint8_t, 3 * kLeds> scaled{};
    for (size_t led = 0; led < kLeds && led < frame.size(); ++led) {
        const LedColour& each = frame[led];
        // The value is widened to unsigned before the multiply. Red 200 at intensity 128 gives
        // 25600 >> 8 = 100. LEDs past the frame stay 0 from the zeroed array.
        scaled[3 * led] = static_cast<uint8_t>((unsigned{each.red} * each.intensity) >> 8);
        scaled[3 * led + 1] = static_cast<uint8_t>((unsigned{each.green} * each.intensity) >> 8);
        scaled[3 * led + 2] = static_cast<uint8_t>((unsigned{each.blue} * each.intensity) >> 8);
    }
    return BuildScaled(scaled);
}

HeadsetLightReports::Reports HeadsetLightReports::BuildScaled(std::span<const uint8_t> scaled)
{
    static constexpr std::array<uint8_t, 2> kCups{0x22, 0x44};
    static constexpr size_t kFirstGroupLeds = 7;
    Reports reports{};
    size_t next = 0;
    for (size_t colour = 0; colour < 3; ++colour)
        for (uint8_t cup : kCups)
            for (size_t group = 0; group < 2; ++group) {
                Report& report = reports[next++];
                report[0] = kReportId;
                report[1] = cup;
                // The colour index and group give the code: green (1) of group 1 is 0xAA + 1 + 3 =
                // 0xAE.
                report[2] = static_cast<uint8_t>(0xAA + colour + 3 * group);
                const size_t first = group == 0 ? 0 : kFirstGroupLeds;
                const size_t last = group == 0 ? kFirstGroupLeds : kLeds;
                // Group 0 fills bytes 4 to 10 and group 1 fills bytes 4 to 9. Entries the scaled
                // span does not reach stay 0 from the zeroed reports.
                for (size_t led = first; led < last && 3 * led + colour < scaled.size(); ++led)
                    report[4 + led - first] = std::min(scaled[3 * led + colour], kMaxValue);
            }
    return reports;
}
