#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Downloads split into steps that the main window runs one per timer tick,
// so the window keeps answering while a device takes a long download. A
// step answers a protocol result; one other than 1 ends its download.
class DeviceWriteQueue {
public:
    using Step = std::function<int()>;
    // Told once when a download ends: 1 when every step succeeded, else the
    // result of the step that failed.
    using Finished = std::function<void(int result)>;

    // Appends the steps of one device's download; a download without steps
    // is done (with 1) at once.
    void Add(std::vector<Step> steps, std::string what, Finished done = {});
    bool Empty() const { return next_ >= steps_.size(); }
    // Runs the next step; false when nothing was left to run. A download's
    // `done` is called after the queue is ready for the next step, so it may
    // open a modal window that runs further steps.
    bool RunNext();
    // Done and total steps since the queue was last empty.
    size_t Done() const { return next_; }
    size_t Total() const { return steps_.size(); }
    void Clear();

private:
    struct Entry {
        Step step;
        std::string what;
        size_t download = 0;
        // Set on the download's last step only.
        Finished done;
    };
    std::vector<Entry> steps_;
    size_t next_ = 0;
    size_t downloads_ = 0;
};
