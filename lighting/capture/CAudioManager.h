#pragma once

#include "lighting/capture/CaptureSource.h"
#include "lighting/capture/SampleRing.h"
#include "lighting/capture/SpectrumQueue.h"
#include "lighting/capture/SpectrumTransform.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Where the played sound is taken from.
enum class AudioSourceChoice { Pulse, Demo, Off };

// The capture manager: runs a capture source, cuts what it delivers into
// blocks of rate/100 frames, appends each to the ring of the latest 1024
// values and analyses the ring once per block, all on the source's thread
// without allocating. The spectra wait in a queue for the UI thread, which
// `wake` (called on the capture thread, once until the queue is drained)
// tells to call TakeBlocks.
class CAudioManager : public CaptureSink {
public:
    using SourceFactory = std::function<std::unique_ptr<CaptureSource>(AudioSourceChoice)>;

    explicit CAudioManager(std::function<void()> wake, SourceFactory factory = DefaultSources);
    ~CAudioManager() override;
    CAudioManager(const CAudioManager&) = delete;
    CAudioManager& operator=(const CAudioManager&) = delete;

    // Pulse with `fallbackToDemo` changes to the demo source once no server answers.
    void ChooseSource(AudioSourceChoice choice, bool fallbackToDemo);
    // Starts a run unless one is active. False (and nothing left running)
    // when the source cannot start or the choice is Off; a later call tries again.
    bool Start();
    // Signals the source, waits for its thread, then releases it. Nothing
    // restarts a stopped run but Start.
    void Stop();
    bool IsActive() const;
    AudioSourceChoice choice() const { return choice_; }

    // UI thread: hands each waiting spectrum to `take`, oldest first, and
    // carries out a change to the demo source that a lost server asked for.
    size_t TakeBlocks(const std::function<void(const SpectrumFrame&)>& take);

    // The format of the stream being recorded, if any yet.
    std::optional<CaptureFormat> format() const;
    size_t droppedBlocks() const { return queue_.dropped(); }
    // True from a source's report that no server answers until a stream starts.
    bool serverMissing() const { return serverMissing_; }

    static std::unique_ptr<CaptureSource> DefaultSources(AudioSourceChoice choice);

    // CaptureSink (capture thread).
    void OnFormat(const CaptureFormat& format) override;
    void OnSamples(const int16_t* values, size_t count) override;
    void OnNoServer() override;

private:
    std::function<void()> wake_;
    SourceFactory factory_;
    AudioSourceChoice choice_ = AudioSourceChoice::Pulse;
    bool fallbackToDemo_ = false;
    std::unique_ptr<CaptureSource> source_;
    AudioSourceChoice running_ = AudioSourceChoice::Off;

    mutable std::mutex formatLock_;
    std::optional<CaptureFormat> format_;
    // Capture thread only.
    size_t blockValues_ = 0;
    size_t filled_ = 0;
    SampleRing ring_;
    std::array<int16_t, SampleRing::kSize> window_{};
    SpectrumTransform transform_;
    SpectrumFrame frame_{};

    SpectrumQueue queue_;
    std::atomic<bool> noServer_{false};
    std::atomic<bool> serverMissing_{false};
};
