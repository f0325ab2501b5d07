/*
 * Turns each spectrum block into 25 band levels by averaging each band's change from the previous
 * block into its level. A counter paces the hand-overs and counts every block, whether a keyboard
 * is connected or not.
 */
#include "lighting/capture/MusicBandLevels.h"

#include <cstdlib>

bool MusicBandLevels::Process(const SpectrumFrame& current, bool keyboardConnected)
{
    ++keyboardCounter_;
    if (keyboardConnected) {
        for (int band = 0; band < kBands; ++band) {
            uint32_t sum = levels_[band];
            for (int i = band * kBinsPerBand; i < (band + 1) * kBinsPerBand; ++i)
                sum += static_cast<uint32_t>(std::abs(static_cast<int64_t>(current[i]) - previous_[i]));
            levels_[band] = sum / kBinsPerBand;
        }
    }
    previous_ = current;
    // After a reset the counter runs 1, 2, 3, and the third block returns true.
    if (!keyboardConnected || keyboardCounter_ <= 2)
        return false;
    keyboardCounter_ = 0;
    return true;
}
