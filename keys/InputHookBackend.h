#pragma once

#include "ui/Geometry.h"
#include "ui/WindowHandle.h"

#include <cstdint>

// Where the input hook's events go: the hook itself. A backend calls it from
// the UI thread or from its own reader thread; each call returns once the
// event has been handled (or dropped because the capture ended).
class InputHookSink {
public:
    // X11's button numbers, which the Linux hosts share.
    static constexpr int kButtonLeft = 1;
    static constexpr int kButtonMiddle = 2;
    static constexpr int kButtonRight = 3;
    static constexpr int kButtonBack = 8;
    static constexpr int kButtonForward = 9;

    virtual ~InputHookSink() = default;
    // A key by its Linux input code; answers whether the hook takes it (a
    // backend that can keep keys from the rest of the desktop does so).
    virtual bool OnHookKey(uint32_t linuxCode, bool pressed, bool autoRepeat) = 0;
    // A button at a screen position.
    virtual void OnHookButton(int button, bool pressed, ui::Point screen) = 0;
};

// One way of seeing the user's keys and buttons. Start begins handing them
// to the sink (false: this backend cannot run here); Stop ends it and
// returns only when no call into the sink is left running.
class InputHookBackend {
public:
    virtual ~InputHookBackend() = default;
    virtual bool Start(ui::WindowHandle window, InputHookSink& sink) = 0;
    virtual void Stop() = 0;
    // Only input to the program's own window reaches this backend.
    virtual bool WindowOnly() const = 0;
    // Called from the reader thread when an event has waited long for the UI
    // thread (stalled) and when it got through: a backend that keeps keys
    // from the desktop lets them go meanwhile.
    virtual void OnDeliveryStalled(bool /*stalled*/) {}
};
