/*
 * Runs one capture source at a time and turns its samples into spectra for the UI thread. Start
 * builds a source through the factory and passes itself as the sink; the source's thread then
 * calls OnFormat and OnSamples, which fill blocks, analyse the ring and queue frames. TakeBlocks
 * drains the queue on the UI thread and carries out the demo switch that OnNoServer requests.
 */
#include "lighting/capture/CAudioManager.h"

#include "lighting/capture/DemoCaptureSource.h"
#include "lighting/capture/pulse/PulseCaptureSource.h"

#include "base/Trace.h"

CAudioManager::CAudioManager(std::function<void()> wake, SourceFactory factory)
    : wake_(std::move(wake)), factory_(std::move(factory))
{
}

CAudioManager::~CAudioManager()
{
    Stop();
}

std::unique_ptr<CaptureSource> CAudioManager::DefaultSources(AudioSourceChoice choice)
{
    switch (choice) {
    case AudioSourceChoice::Pulse:
        return std::make_unique<PulseCaptureSource>();
    case AudioSourceChoice::Demo:
        return std::make_unique<DemoCaptureSource>();
    case AudioSourceChoice::Off:
        break;
    }
    return nullptr;
}

void CAudioManager::ChooseSource(AudioSourceChoice choice, bool fallbackToDemo)
{
    choice_ = choice;
    fallbackToDemo_ = fallbackToDemo;
}

bool CAudioManager::Start()
{
    // An active run is left alone, so repeated Start calls neither restart nor reset it.
    if (source_)
        return true;
    noServer_ = false;
    serverMissing_ = false;
    {
        std::lock_guard<std::mutex> hold(formatLock_);
        format_.reset();
    }
    // With Off the default factory returns nullptr, so Start fails with nothing running.
    source_ = factory_(choice_);
    if (!source_)
        return false;
    if (choice_ == AudioSourceChoice::Demo)
        Trace("audio capture: demo source");
    running_ = choice_;
    if (!source_->Start(*this)) {
        source_.reset();
        return false;
    }
    return true;
}

void CAudioManager::Stop()
{
    if (!source_)
        return;
    source_->Stop();
    source_.reset();
    Trace("audio capture: idle");
}

bool CAudioManager::IsActive() const
{
    return source_ != nullptr;
}

size_t CAudioManager::TakeBlocks(const std::function<void(const SpectrumFrame&)>& take)
{
    // exchange clears the request whatever the rest decides, so a report that arrives while
    // fallback is off or the demo already runs is dropped.
    if (noServer_.exchange(false) && source_ && running_ == AudioSourceChoice::Pulse && fallbackToDemo_) {
        source_->Stop();
        source_ = factory_(AudioSourceChoice::Demo);
        running_ = AudioSourceChoice::Demo;
        Trace("audio capture: demo source");
        if (source_ && !source_->Start(*this))
            source_.reset();
    }
    size_t taken = 0;
    SpectrumFrame frame;
    while (queue_.Pop(frame)) {
        take(frame);
        ++taken;
    }
    return taken;
}

std::optional<CaptureFormat> CAudioManager::format() const
{
    std::lock_guard<std::mutex> hold(formatLock_);
    return format_;
}

void CAudioManager::OnFormat(const CaptureFormat& format)
{
    serverMissing_ = false;
    {
        std::lock_guard<std::mutex> hold(formatLock_);
        format_ = format;
    }
    // One block is a hundredth of a second: 48000 Hz stereo gives 480*2 = 960 values.
    blockValues_ = static_cast<size_t>(format.rate / 100) * static_cast<size_t>(format.channels);
    filled_ = 0;
}

void CAudioManager::OnSamples(const int16_t* values, size_t count)
{
    if (blockValues_ == 0)
        return;
    while (count > 0) {
        // Example: with 960-value blocks and 700 already filled, the loop takes 260 values,
        // analyses, then starts the next block with the remainder.
        const size_t part = std::min(count, blockValues_ - filled_);
        ring_.Append(values, part);
        values += part;
        count -= part;
        filled_ += part;
        if (filled_ < blockValues_)
            break;
        filled_ = 0;
        ring_.CopyOut(window_);
        transform_.Analyse(window_, frame_);
        if (queue_.Push(frame_) && wake_)
            wake_();
    }
}

void CAudioManager::OnNoServer()
{
    noServer_ = true;
    serverMissing_ = true;
    if (wake_)
        wake_();
}
