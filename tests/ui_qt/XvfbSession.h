#pragma once

#include "tests/ui_qt/ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>

// A private X server for one test process: Xvfb picks a free display number
// itself (-displayfd), so tests running side by side never collide. DISPLAY
// points at it while the session lives. Key auto-repeat is off: on a loaded
// machine xdotool may be held up between a key's press and its release for
// longer than the repeat delay, and the server would type the key again.
class XvfbSession {
public:
    // False when Xvfb is missing, exits or does not come up within five
    // minutes (a loaded machine may take long; a test waits rather than fails).
    bool Start(const std::string& screen = "1280x1024")
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        const bool started = server_.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                            screen + "x24", "-nolisten", "tcp", "-noreset", "-r"},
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
    // What a command printed on its standard output.
    static std::string Output(const std::string& command)
    {
        std::string text;
        if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
            char buffer[4096];
            size_t n = 0;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
                text.append(buffer, n);
            pclose(pipe);
        }
        return text;
    }

private:
    ChildProcess server_;
    std::string display_;
};
