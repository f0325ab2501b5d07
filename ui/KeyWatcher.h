#pragma once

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

// Sees every key of one window before the focused control (or its native
// editor) and the window do; a key it takes goes no further. UI thread only.
class KeyWatcher {
public:
    virtual ~KeyWatcher() = default;
    virtual bool OnPhysicalKey(const PhysicalKey& key) = 0;
};

} // namespace ui
