#pragma once

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// A FIFO where a file belongs. Readers must refuse it at once; one that
// blocks instead makes the test fail rather than hang: after a wait far
// beyond any refusal on a loaded machine (minutes), a writer opens the FIFO
// and closes it again, which ends a blocked open or read with end-of-file.
class FifoPath {
public:
    explicit FifoPath(std::string path) : path_(std::move(path))
    {
        if (mkfifo(path_.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo failed");
    }

    const std::string& Path() const { return path_; }

    // True when `read` returned by itself.
    bool ReturnsWithoutAWriter(const std::function<void()>& read) const
    {
        auto done = std::async(std::launch::async, read);
        if (done.wait_for(std::chrono::minutes(5)) == std::future_status::ready)
            return true;
        while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                close(writer);
        }
        return false;
    }

private:
    std::string path_;
};
