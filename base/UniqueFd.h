#pragma once

#include <unistd.h>
#include <utility>

// Owns one file descriptor and closes it when it goes; -1 owns nothing.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    // Hands the descriptor over, for a close whose result counts.
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};
