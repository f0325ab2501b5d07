#pragma once

#include "lighting/capture/CaptureSource.h"

#include "base/StopEvent.h"

#include <cstdint>
#include <thread>

// Music without a sound server: a seeded beat and melody, 48 kHz stereo, made
// in 10 ms blocks at the pace real playback would give them.
class DemoCaptureSource : public CaptureSource {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    explicit DemoCaptureSource(uint32_t seed = 1);
    ~DemoCaptureSource() override;

    bool Start(CaptureSink& sink) override;
    void Stop() override;

private:
    void Run(CaptureSink& sink);

    uint32_t seed_;
    StopEvent stop_;
    std::thread thread_;
};
