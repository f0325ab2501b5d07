#include "app/DeviceWriteQueue.h"

#include "base/Trace.h"

#include <utility>

void DeviceWriteQueue::Add(std::vector<Step> steps, std::string what)
{
    if (Empty())
        Clear();
    for (Step& step : steps)
        steps_.push_back({std::move(step), what});
}

bool DeviceWriteQueue::RunNext()
{
    if (Empty())
        return false;
    Entry& entry = steps_[next_++];
    const int result = entry.step();
    if (result != 1) {
        Trace("main window: %s stopped with result %d", entry.what.c_str(), result);
        if (!failure_)
            failure_ = result;
        // The rest of that download would only write a sequence the device
        // has already broken off.
        const std::string what = entry.what;
        while (next_ < steps_.size() && steps_[next_].what == what)
            ++next_;
    }
    return true;
}

std::optional<int> DeviceWriteQueue::TakeFailure()
{
    return std::exchange(failure_, std::nullopt);
}

void DeviceWriteQueue::Clear()
{
    steps_.clear();
    next_ = 0;
}
