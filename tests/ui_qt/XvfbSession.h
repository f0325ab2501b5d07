#pragma once

#include "tests/ui_qt/ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <string>

// A private X server for one test process: Xvfb picks a free display number
// itself (-displayfd), so tests running side by side never collide. DISPLAY
// points at it while the session lives.
class XvfbSession {
public:
    // False when Xvfb is missing, exits or does not come up within five
    // minutes (a loaded machine may take long; a test waits rather than fails).
    bool Start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        const bool started = server_.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                                            "-nolisten", "tcp", "-noreset"},
                                           fds[1]);
        close(fds[1]);
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        const auto left = [&] {
            return static_cast<int>(std::max<long long>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                       .count()));
        };
        while (started && poll(&wait, 1, left()) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (number.empty())
            return false;
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
        return true;
    }
    const std::string& Display() const { return display_; }

    // Runs a command (xdotool ...) against this display; its exit code.
    static int Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }
    static bool Have(const std::string& program) { return Run("command -v " + program) == 0; }

private:
    ChildProcess server_;
    std::string display_;
};
