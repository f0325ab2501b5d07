#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A program this one starts: run directly (never through a shell) with its
// arguments, its input from /dev/null, and reaped once it has ended. The
// object neither waits for the program nor ends it when it goes.
class ExternalProgram {
public:
    ExternalProgram() = default;
    ~ExternalProgram();
    ExternalProgram(ExternalProgram&& other) noexcept;
    ExternalProgram& operator=(ExternalProgram&& other) noexcept;
    ExternalProgram(const ExternalProgram&) = delete;
    ExternalProgram& operator=(const ExternalProgram&) = delete;

    // argv[0] is the program: an absolute path, or a name looked up in PATH
    // when searchPath is set. False when it cannot be started.
    bool Start(const std::vector<std::string>& argv, bool searchPath = false);
    // True once the program has ended (it is reaped then); also when none was started.
    bool HasEnded();
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};
