/*
 * Splits incoming data blocks by dwData. A spectrum block is zero-padded into a fixed buffer, and
 * the buffer's first 500 integers become a SpectrumFrame for MusicBandLevels. When a hand-over is
 * due, the 25 levels go to the target in a 500-value array whose remaining entries stay zero.
 */
#include "lighting/capture/MusicCopyDataRouter.h"

#include <algorithm>
#include <cstring>

void MusicCopyDataRouter::Receive(uint64_t dwData, const void* data, size_t bytes, MusicLightingTarget* target)
{
    if (bytes == 0 || !data)
        return;
    if (dwData == 1) {
        spectrumBuffer_.fill(0);
        std::memcpy(spectrumBuffer_.data(), data, std::min(bytes, spectrumBuffer_.size()));
        SpectrumFrame frame;
        std::memcpy(frame.data(), spectrumBuffer_.data(), sizeof(frame));
        if (!levels_.Process(frame, target != nullptr) || !target)
            return;
        for (int band = 0; band < MusicBandLevels::kBands; ++band)
            handOver_[band] = static_cast<int32_t>(levels_.levels()[band]);
        target->SetMusicLevels(handOver_.data(), kHandOverCount);
    } else if (dwData == 2) {
        // Six integers, 24 bytes / 4.
        std::array<int32_t, kExternalBytes / sizeof(int32_t)> values{};
        std::memcpy(values.data(), data, std::min(bytes, kExternalBytes));
        if (target)
            target->SetExternalValues(values.data(), static_cast<int>(values.size()));
    }
}
