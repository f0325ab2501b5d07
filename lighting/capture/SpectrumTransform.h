#pragma once

#include "lighting/capture/SampleRing.h"
#include "lighting/capture/SpectrumFrame.h"

#include <array>
#include <complex>

// The 1024-point magnitude spectrum of a block of 16-bit samples: each value
// offset by -32768 and read as an unsigned 32-bit number (only bin 0 feels
// the offset), a radix-2 decimation-in-time FFT in double precision, then
// sqrt(|X|^2 / 1024) truncated and capped at 8192 for bins 1 to 499.
// Every buffer and twiddle is made once; Analyse never allocates.
class SpectrumTransform {
public:
    static constexpr size_t kPoints = SampleRing::kSize;
    static constexpr int32_t kCap = 8192;

    SpectrumTransform();
    void Analyse(const std::array<int16_t, kPoints>& samples, SpectrumFrame& out);

private:
    // Twiddles of every stage one after the other: stage length L holds L/2.
    std::array<std::complex<double>, kPoints - 1> twiddles_;
    std::array<std::complex<double>, kPoints> work_;
    std::array<uint16_t, kPoints> reversed_;
};
