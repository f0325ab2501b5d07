/*
 * Appends into a fixed ring in which next_ marks both the next write and the oldest value, which
 * is why CopyOut starts reading there.
 */
#include "lighting/capture/SampleRing.h"

void SampleRing::Append(const int16_t* values, size_t count)
{
    if (count > kSize) {
        values += count - kSize;
        count = kSize;
    }
    for (size_t i = 0; i < count; ++i) {
        values_[next_] = values[i];
        next_ = (next_ + 1) % kSize;
    }
}

void SampleRing::CopyOut(std::array<int16_t, kSize>& out) const
{
    for (size_t i = 0; i < kSize; ++i)
        out[i] = values_[(next_ + i) % kSize];
}
