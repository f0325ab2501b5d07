/*
 * Keeps up to 8 frames in a circular array under one mutex. Push and Pop share wakePending_: the
 * push that asks for a wake-up sets it, and only a Pop that finds the queue empty clears it.
 */
#include "lighting/capture/SpectrumQueue.h"

bool SpectrumQueue::Push(const SpectrumFrame& frame)
{
    std::lock_guard<std::mutex> hold(lock_);
    if (count_ == kCapacity) {
        first_ = (first_ + 1) % kCapacity;
        --count_;
        ++dropped_;
    }
    frames_[(first_ + count_) % kCapacity] = frame;
    ++count_;
    if (wakePending_)
        return false;
    wakePending_ = true;
    return true;
}

bool SpectrumQueue::Pop(SpectrumFrame& out)
{
    std::lock_guard<std::mutex> hold(lock_);
    if (count_ == 0) {
        wakePending_ = false;
        return false;
    }
    out = frames_[first_];
    first_ = (first_ + 1) % kCapacity;
    --count_;
    return true;
}

size_t SpectrumQueue::dropped() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return dropped_;
}
