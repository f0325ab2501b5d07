#pragma once

#include "lighting/capture/MusicLightingTarget.h"

class CKestrelUSBDevice;

// A keyboard object as the receiver of music lighting: it is in its music
// mode while its command interface is open and its light mode is 29; the
// levels of each hand-over (traced as "music levels L0,...,L24") and another
// program's colour values go to the keyboard's own operations.
class KeyboardMusicTarget : public MusicLightingTarget {
public:
    static constexpr uint8_t kMusicMode = 29;

    explicit KeyboardMusicTarget(CKestrelUSBDevice& keyboard) : keyboard_(keyboard) {}

    static bool IsInMusicMode(const CKestrelUSBDevice& keyboard);

    bool InMusicMode() const override { return IsInMusicMode(keyboard_); }
    void SetMusicLevels(const int32_t* levels, int count) override;
    void SetExternalValues(const int32_t* values, int count) override;

private:
    CKestrelUSBDevice& keyboard_;
};
