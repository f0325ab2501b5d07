#pragma once

#include "lighting/capture/SpectrumFrame.h"

#include <array>
#include <cstdint>

// The 25 band levels music lighting hands to a keyboard. Each block's bins
// are compared with the block before; a band's level is (its level so far +
// the sum of its 20 bins' differences) / 20, so loud changes raise it and
// steady sound lets it decay. Every third block is a hand-over.
class MusicBandLevels {
public:
    static constexpr int kBands = 25;
    static constexpr int kBinsPerBand = 20;
    using Levels = std::array<uint32_t, kBands>;

    // Takes the next block. Levels move only when `keyboardConnected` (no
    // keyboard, no work: the block just becomes the previous one). True when
    // the levels are due to be handed over; the counter then starts again.
    bool Process(const SpectrumFrame& current, bool keyboardConnected);

    const Levels& levels() const { return levels_; }

private:
    SpectrumFrame previous_{};
    Levels levels_{};
    int keyboardCounter_ = 0;
};
