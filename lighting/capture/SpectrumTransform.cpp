/*
 * Precomputes the bit-reversal permutation and the twiddles of every stage once. Analyse loads the
 * samples in bit-reversed order and runs the butterflies stage by stage, reading twiddles at the
 * same running offset the constructor wrote them at. It then scales the first 500 bins to
 * magnitudes.
 */
#include "lighting/capture/SpectrumTransform.h"

#include <cmath>

namespace {
// The device-side analysis has always used this rounded 2*pi; the rounding
// moves the magnitudes far less than one unit.
constexpr double kTwoPi = 6.2831852;
} // namespace

SpectrumTransform::SpectrumTransform()
{
    for (size_t i = 0; i < kPoints; ++i) {
        size_t r = 0;
        // Mirrors the bits of i within 10 bits: i = 1 maps to 512, and i = 6 maps to 256 + 128 =
        // 384.
        for (size_t bit = 1, mirror = kPoints / 2; bit < kPoints; bit <<= 1, mirror >>= 1)
            if (i & bit)
                r |= mirror;
        reversed_[i] = static_cast<uint16_t>(r);
    }
    // Twiddles of each stage by the trigonometric recurrence w(k+1) = w(k) * w1.
    size_t at = 0;
    // Stage lengths 2, 4, ..., 1024 store 1 + 2 + ... + 512 = 1023 twiddles, which fills the array
    // exactly.
    for (size_t length = 2; length <= kPoints; length <<= 1) {
        const double angle = kTwoPi / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), -std::sin(angle));
        std::complex<double> w(1.0, 0.0);
        for (size_t k = 0; k < length / 2; ++k) {
            twiddles_[at++] = w;
            w *= step;
        }
    }
}

void SpectrumTransform::Analyse(const std::array<int16_t, kPoints>& samples, SpectrumFrame& out)
{
    for (size_t i = 0; i < kPoints; ++i) {
        // A sample of 0 becomes 2^32 - 32768; this constant shift lands only in bin 0, which is
        // set to 0 below.
        const uint32_t value = static_cast<uint32_t>(static_cast<int32_t>(samples[i]) - 32768);
        work_[reversed_[i]] = std::complex<double>(static_cast<double>(value), 0.0);
    }
    size_t at = 0;
    for (size_t length = 2; length <= kPoints; length <<= 1) {
        const size_t half = length / 2;
        for (size_t start = 0; start < kPoints; start += length) {
            for (size_t k = 0; k < half; ++k) {
                const std::complex<double> odd = work_[start + k + half] * twiddles_[at + k];
                work_[start + k + half] = work_[start + k] - odd;
                work_[start + k] += odd;
            }
        }
        at += half;
    }
    out[0] = 0;
    for (size_t k = 1; k < static_cast<size_t>(kSpectrumBins); ++k) {
        // This is |X| / 32 in effect: a bin with |X| = 262144 gives 8192 and reaches the cap.
        const double power = std::norm(work_[k]) / static_cast<double>(kPoints);
        const double magnitude = std::sqrt(power);
        out[k] = magnitude >= kCap ? kCap : static_cast<int32_t>(magnitude);
    }
}
