#pragma once

#include "tests/support/TempFolder.h"
#include "tests/ui_qt/ChildProcess.h"
#include "tests/ui_qt/XvfbSession.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

// Openbox on the test's X server, as a user's desktop has a window manager:
// started before the program connects (Qt reads what the manager supports
// once, when it connects) and stopped with the test.
class WindowManagerSession {
public:
    static bool Available() { return XvfbSession::Have("openbox") && XvfbSession::Have("xprop"); }

    // False when openbox has not finished starting within five minutes: it runs its
    // --startup command once it manages the screen.
    bool Start()
    {
        const std::string ready = folder_ / "ready";
        if (!openbox_.Start({"openbox", "--sm-disable", "--startup", "touch '" + ready + "'"}))
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::filesystem::exists(ready) &&
                XvfbSession::Output("xprop -root _NET_SUPPORTED").find("_NET_WM_MOVERESIZE") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    TempFolder folder_;
    ChildProcess openbox_;
};
