#pragma once

#include "lighting/capture/CAudioManager.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// A capture manager whose wake-ups a test waits for, standing in for the UI
// thread: it takes the blocks as the main window would.
class CaptureProbe {
public:
    explicit CaptureProbe(CAudioManager::SourceFactory factory = CAudioManager::DefaultSources)
        : manager([this] { Wake(); }, std::move(factory))
    {
    }
    // The capture thread wakes the probe until the manager stops; the lock and
    // the condition below are gone before the manager would stop it itself.
    ~CaptureProbe() { manager.Stop(); }

    static int PeakBin(const SpectrumFrame& frame)
    {
        return static_cast<int>(std::max_element(frame.begin() + 1, frame.end()) - frame.begin());
    }

    // Takes blocks until `done` says so for one of them, or `limit` passes.
    bool WaitFor(const std::function<bool(const SpectrumFrame&)>& done,
                 std::chrono::milliseconds limit = std::chrono::minutes(5))
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        bool found = false;
        while (!found) {
            {
                std::unique_lock<std::mutex> hold(lock_);
                if (!woken_.wait_until(hold, until, [this] { return wake_; }))
                    return false;
                wake_ = false;
            }
            taken += manager.TakeBlocks([&](const SpectrumFrame& frame) {
                if (!found && done(frame))
                    found = true;
            });
        }
        return true;
    }

    size_t taken = 0;
    CAudioManager manager;

private:
    void Wake()
    {
        std::lock_guard<std::mutex> hold(lock_);
        wake_ = true;
        woken_.notify_one();
    }

    std::mutex lock_;
    std::condition_variable woken_;
    bool wake_ = false;
};
