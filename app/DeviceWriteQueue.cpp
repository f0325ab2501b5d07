/*
 * Keeps device downloads as one flat list of steps, each tagged with its download's number so
 * RunNext can find where a download ends. next_ marks the next step, and spent entries stay so
 * Done and Total show progress until the queue empties.
 */
#include "app/DeviceWriteQueue.h"

#include "base/Trace.h"

#include <utility>

void DeviceWriteQueue::Add(std::vector<Step> steps, std::string what, Finished done)
{
    if (steps.empty()) {
        if (done)
            done(1);
        return;
    }
    // A queue that has run everything starts over, so Done and Total count only from here.
    if (Empty())
        Clear();
    const size_t download = ++downloads_;
    for (Step& step : steps)
        steps_.push_back({std::move(step), what, download, {}});
    steps_.back().done = std::move(done);
}

bool DeviceWriteQueue::RunNext()
{
    if (Empty())
        return false;
    const size_t at = next_++;
    const Step step = steps_[at].step;
    const int result = step();
    const size_t download = steps_[at].download;
    size_t last = at;
    if (result != 1) {
        Trace("main window: %s stopped with result %d", steps_[at].what.c_str(), result);
        // The rest of that download would only write a sequence the device
        // has already broken off.
        while (next_ < steps_.size() && steps_[next_].download == download)
            last = next_++;
    }
    // Example: download A has entries 0 and 1, B has entry 2; if entry 0 fails, entry 1 is
    // skipped, last is 1, entry 2 belongs to B, so A's done hears the failing result.
    const bool finished = last + 1 >= steps_.size() || steps_[last + 1].download != download;
    if (finished && steps_[last].done) {
        const Finished done = std::move(steps_[last].done);
        steps_[last].done = {};
        done(result);
    }
    return true;
}

void DeviceWriteQueue::Clear()
{
    steps_.clear();
    next_ = 0;
}
