#pragma once

#include "tests/ui_qt/ChildProcess.h"
#include "tests/ui_qt/XvfbSession.h"

#include <chrono>
#include <string>
#include <thread>

// Openbox on the test's X server, as a user's desktop has a window manager:
// started before the program connects (Qt reads what the manager supports
// once, when it connects) and stopped with the test.
class WindowManagerSession {
public:
    static bool Available() { return XvfbSession::Have("openbox") && XvfbSession::Have("xprop"); }

    // False when openbox does not announce itself within 20 s.
    bool Start()
    {
        if (!openbox_.Start({"openbox", "--sm-disable"}))
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (XvfbSession::Output("xprop -root _NET_SUPPORTED").find("_NET_WM_MOVERESIZE") != std::string::npos &&
                XvfbSession::Output("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    ChildProcess openbox_;
};
