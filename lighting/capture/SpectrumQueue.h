#pragma once

#include "lighting/capture/SpectrumFrame.h"

#include <array>
#include <mutex>

// Analysed blocks on their way from the capture thread to the UI thread: at
// most 8 wait, the oldest giving way. Only the push that finds nobody woken
// yet asks for a wake-up, so a busy UI thread gets one posted message however
// many blocks pile up.
class SpectrumQueue {
public:
    static constexpr size_t kCapacity = 8;

    // True when the caller should post the wake-up.
    bool Push(const SpectrumFrame& frame);
    // Takes the oldest block; false when none waits (the next push wakes again).
    bool Pop(SpectrumFrame& out);
    size_t dropped() const;

private:
    mutable std::mutex lock_;
    std::array<SpectrumFrame, kCapacity> frames_{};
    size_t first_ = 0;
    size_t count_ = 0;
    size_t dropped_ = 0;
    bool wakePending_ = false;
};
