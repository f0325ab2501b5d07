#pragma once

#include "ui/Geometry.h"

#include <cstdint>

namespace ui {

// A key as the keyboard reported it, before the toolkit made a virtual key
// of it: the host's native key code (on X11 and Wayland the Linux key code
// plus 8; the headless host takes it from the caller).
struct PhysicalKey {
    uint32_t nativeCode = 0;
    bool pressed = false;
    bool autoRepeat = false;
};

// A mouse button pressed or released over a window, numbered as X11 numbers
// them (1 left, 2 middle, 3 right, 8 back, 9 forward), at a screen position.
struct PhysicalButton {
    int button = 0;
    bool pressed = false;
    Point screen;
};

// Sees every key of one window before the focused control (or its native
// editor) and the window do; a key it takes goes no further. It sees the
// window's buttons too, which go on to the controls. UI thread only.
class KeyWatcher {
public:
    virtual ~KeyWatcher() = default;
    virtual bool OnPhysicalKey(const PhysicalKey& key) = 0;
    virtual void OnPhysicalButton(const PhysicalButton& /*button*/) {}
};

} // namespace ui
