#pragma once

#include "tests/ui_qt/WindowManagerSession.h"
#include "tests/ui_qt/XvfbSession.h"
#include "ui/qt/QtPlatform.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace uiqt {

// Lets Qt run until the condition holds or the time is up. The limit is far
// beyond what a loaded machine needs: only what never happens runs into it.
inline bool PumpQtUntil(const std::function<bool()>& done, int ms = 300000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// One X server (with a window manager when asked) and one Qt application for
// the whole test process: Qt cannot lose its display and come back. The first
// call decides; null when the server or the manager did not start.
inline ui::QtPlatform* SharedQtOnXvfb(const char* processName, bool withWindowManager = false)
{
    static ui::QtPlatform* platform = [&]() -> ui::QtPlatform* {
        auto* xvfb = new XvfbSession;
        if (!xvfb->Start())
            return nullptr;
        WindowManagerSession* manager = nullptr;
        if (withWindowManager) {
            manager = new WindowManagerSession;
            if (!manager->Start())
                return nullptr;
        }
        static std::string name = processName;
        static int argc = 1;
        static char* argv[] = {name.data(), nullptr};
        static WindowManagerSession* stopManager = manager;
        static XvfbSession* stopServer = xvfb;
        std::atexit([] {
            delete stopManager;
            delete stopServer;
        });
        return new ui::QtPlatform(argc, argv);
    }();
    return platform;
}

} // namespace uiqt
