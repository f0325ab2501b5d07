#pragma once

#include "lighting/capture/MusicBandLevels.h"
#include "lighting/capture/MusicLightingTarget.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The main window's side of the data blocks: dwData 1 is a spectrum from the
// audio capture, turned into band levels and handed to the target every
// third block; dwData 2 is six integers from another program, passed on as
// colour values. Longer blocks are cut to their buffer, shorter ones read
// as zeros past their end; other dwData values and empty blocks are ignored.
class MusicCopyDataRouter {
public:
    static constexpr size_t kSpectrumBytes = 4280;
    static constexpr size_t kExternalBytes = 24;
    static constexpr int kHandOverCount = 500;

    // The target may be null (no keyboard): the blocks then only move on.
    void Receive(uint64_t dwData, const void* data, size_t bytes, MusicLightingTarget* target);

private:
    std::array<uint8_t, kSpectrumBytes> spectrumBuffer_{};
    MusicBandLevels levels_;
    std::array<int32_t, kHandOverCount> handOver_{};
};
