/*
 * Converts between the DPI step counts the mouse keeps and the DPI values the page shows, using
 * the step size, minimum and sensor id of the device information record. Both directions apply the
 * same rule for the coarse-step sensor: 48 steps of the record's step size, then 200 DPI per step.
 */
#include "models/mouse/MouseDpi.h"

#include <algorithm>

namespace {

constexpr int kFineSteps = 48;
constexpr int kCoarseDpi = 200;

bool CoarseAbove48(const MouseDeviceInfo& info)
{
    return info.Sensor() == MouseDeviceInfo::kCoarseStepSensor;
}

// Rounds a non-negative quotient to the nearest whole number, halves up.
int RoundedDivision(long long value, int divisor)
{
    return static_cast<int>((value + divisor / 2) / divisor);
}

long long NumberOf(std::string_view text)
{
    // Only the leading digits count, as a number edit gives them.
    long long number = 0;
    size_t used = 0;
    // Reading stops at the first non-digit or once the number reaches 10,000,000, so "12a" gives
    // 12 and "123456789" gives 12345678.
    while (used < text.size() && text[used] >= '0' && text[used] <= '9' && number < 10'000'000) {
        number = number * 10 + (text[used] - '0');
        ++used;
    }
    return number;
}

} // namespace

int MouseDpi::DpiFromSteps(const MouseDeviceInfo& info, int steps)
{
    const int step = info.DpiStep();
    const int minimum = info.MinimumDpi();
    if (CoarseAbove48(info) && steps > kFineSteps)
        return step * kFineSteps + steps * kCoarseDpi + minimum - kFineSteps * kCoarseDpi;
    return steps * step + minimum;
}

int MouseDpi::StepsFromText(const MouseDeviceInfo& info, std::string_view text)
{
    const int step = info.DpiStep();
    const int minimum = info.MinimumDpi();
    const long long above = std::max<long long>(NumberOf(text) - minimum, 0);
    // A step of 0 or less from the record gives 0 steps rather than dividing by it.
    if (step <= 0)
        return 0;
    int steps = 0;
    if (!CoarseAbove48(info)) {
        // The count is capped at 0xFFFF here, before the device's own maximum is applied below.
        steps = static_cast<int>(std::min<long long>(above / step, 0xFFFF));
    } else {
        const long long fineTop = static_cast<long long>(step) * kFineSteps;
        if (above <= fineTop)
            steps = RoundedDivision(above, step);
        else
            steps = kFineSteps + RoundedDivision(std::min<long long>(above - fineTop, 0xFFFF * kCoarseDpi), kCoarseDpi);
    }
    if (info.DpiSteps() > 0)
        steps = std::min(steps, info.DpiSteps());
    return steps;
}
