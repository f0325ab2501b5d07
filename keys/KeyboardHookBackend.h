#pragma once

#include "keys/KeyHookRecord.h"
#include "ui/WindowHandle.h"

#include <functional>

// Where the input hook takes key events from. Install starts handing every
// key event to the sink on the UI thread, with its key message; the sink
// answers whether the key is taken (it then reaches nothing else the
// backend can keep it from). Remove stops it; Install replaces a sink that
// is still installed.
class KeyboardHookBackend {
public:
    using Sink = std::function<bool(uint32_t keyMessage, const KeyHookRecord& record)>;

    virtual ~KeyboardHookBackend() = default;
    // False when the backend cannot watch the keys for `window`.
    virtual bool Install(ui::WindowHandle window, Sink sink) = 0;
    virtual void Remove() = 0;
};

// The mouse side of the input hook, which reports the mouse messages of its
// mode to the window itself.
class MouseHookBackend {
public:
    virtual ~MouseHookBackend() = default;
    virtual void Install(ui::WindowHandle window, int mode) = 0;
    virtual void Remove(ui::WindowHandle window) = 0;
};
