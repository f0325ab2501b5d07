#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Downloads split into steps that the main window runs one per timer tick,
// so the window keeps answering while a device takes a long download. A
// step answers a protocol result; one other than 1 ends the queue.
class DeviceWriteQueue {
public:
    using Step = std::function<int()>;

    // Appends the steps of one device's download.
    void Add(std::vector<Step> steps, std::string what);
    bool Empty() const { return next_ >= steps_.size(); }
    // Runs the next step; false when nothing was left to run.
    bool RunNext();
    // Done and total steps since the queue was last empty.
    size_t Done() const { return next_; }
    size_t Total() const { return steps_.size(); }
    void Clear();
    // The result of the first step that failed since this was last asked;
    // asking forgets it.
    std::optional<int> TakeFailure();

private:
    struct Entry {
        Step step;
        std::string what;
    };
    std::vector<Entry> steps_;
    size_t next_ = 0;
    std::optional<int> failure_;
};
