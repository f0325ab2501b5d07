#pragma once

#include <array>
#include <cstdint>

// One analysed block as the main window receives it: 500 magnitudes, bin 0
// always 0 (the sample offset lands there).
constexpr int kSpectrumBins = 500;
using SpectrumFrame = std::array<int32_t, kSpectrumBins>;
