/*
 * Compares the fast spectrum transform with a direct DFT computed in long double. It also checks
 * that constant input yields zero in every bin, that full-scale input is capped at kCap, and that
 * a pure tone peaks at its cycle count. The reference scales by the square root of 1024 and
 * truncates, so bins from 1 up must match exactly.
 */
#include "lighting/capture/SpectrumTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

using Samples = std::array<int16_t, SpectrumTransform::kPoints>;

// The reference: a direct DFT in long double over the same offset values.
SpectrumFrame DirectSpectrum(const Samples& samples)
{
    SpectrumFrame out{};
    constexpr long double kTwoPi = 6.283185307179586476925L;
    for (int k = 1; k < kSpectrumBins; ++k) {
        long double re = 0, im = 0;
        for (int n = 0; n < 1024; ++n) {
            // Each sample is shifted by 32768 and read as unsigned 32-bit; a constant offset only
            // changes bin 0, which the loop skips.
            const auto value = static_cast<long double>(static_cast<uint32_t>(samples[n] - 32768));
            // Reducing k·n modulo 1024 keeps the angle within one turn, so cos and sin lose no
            // precision to large arguments.
            const long double angle = kTwoPi * ((static_cast<long>(k) * n) % 1024) / 1024.0L;
            re += value * std::cos(angle);
            im -= value * std::sin(angle);
        }
        // Dividing by 1024 before the square root scales by 1/32. An amplitude of 200 at 11 cycles
        // gives |X| = 200·512 = 102400, and 102400 / 32 = 3200.
        const long double m = std::sqrt((re * re + im * im) / 1024.0L);
        out[k] = m >= 8192 ? 8192 : static_cast<int32_t>(m);
    }
    return out;
}

Samples Tone(double cyclesPerBlock, double amplitude)
{
    Samples s{};
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(6.283185307179586 * cyclesPerBlock * i / 1024.0)));
    return s;
}

TEST(SpectrumTransform, DcGivesZerosEverywhere)
{
    SpectrumTransform transform;
    // A constant block at any level, including both int16 extremes, must give zero in every bin,
    // bin 0 included.
    for (int16_t level : {int16_t(0), int16_t(-32768), int16_t(12345), int16_t(32767)}) {
        Samples s;
        s.fill(level);
        SpectrumFrame frame;
        transform.Analyse(s, frame);
        for (int k = 0; k < kSpectrumBins; ++k)
            ASSERT_EQ(frame[k], 0) << "level " << level << " bin " << k;
    }
}

TEST(SpectrumTransform, FullScaleSquareWaveIsCapped)
{
    Samples s;
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = (i / 32) % 2 ? int16_t(-32768) : int16_t(32767);   // 16 cycles a block
    SpectrumTransform transform;
    SpectrumFrame frame;
    transform.Analyse(s, frame);
    EXPECT_EQ(frame[16], SpectrumTransform::kCap);
    EXPECT_EQ(frame[48], SpectrumTransform::kCap);
    // A square wave puts no energy at even harmonics such as 32, nor at bin 17 between harmonics.
    EXPECT_EQ(frame[17], 0);     // even harmonics and between them: nothing
    EXPECT_EQ(frame[32], 0);
}

TEST(SpectrumTransform, EqualsDirectTransformAfterTruncation)
{
    // The fixed seed 7 makes the noise the same on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    Samples noise;
    for (auto& v : noise)
        v = static_cast<int16_t>(sample(random));
    // 11.3 cycles is not a whole number, so the tone leaks across neighbouring bins; noise at an
    // eighth of its scale is added on top.
    Samples mixed = Tone(11.3, 9000);
    for (size_t i = 0; i < mixed.size(); ++i)
        mixed[i] = static_cast<int16_t>(mixed[i] + noise[i] / 8);
    SpectrumTransform transform;
    for (const Samples& s : {Tone(11, 3000), Tone(40.5, 20000), noise, mixed}) {
        SpectrumFrame fast;
        transform.Analyse(s, fast);
        const SpectrumFrame direct = DirectSpectrum(s);
        int differing = 0;
        for (int k = 1; k < kSpectrumBins; ++k)
            differing += fast[k] != direct[k];
        // Truncation must not move even one bin away from the reference.
        EXPECT_EQ(differing, 0);
    }
}

TEST(SpectrumTransform, ToneOfElevenCyclesPeaksInBinEleven)
{
    SpectrumTransform transform;
    SpectrumFrame frame;
    transform.Analyse(Tone(11, 200), frame);
    EXPECT_EQ(std::max_element(frame.begin() + 1, frame.end()) - frame.begin(), 11);
    EXPECT_NEAR(frame[11], 3200, 2);   // 200 * 1024 / 2 / sqrt(1024)
}

} // namespace
