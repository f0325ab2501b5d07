#pragma once

#include "ui/Geometry.h"

#include <cstdint>

// The key messages of the input hook's keyboard reports (their wParam):
// press and release, the "system" pair while Alt is held or pressed.
namespace KeyMessage {
constexpr uint32_t kKeyDown = 0x0100;
constexpr uint32_t kKeyUp = 0x0101;
constexpr uint32_t kSysKeyDown = 0x0104;
constexpr uint32_t kSysKeyUp = 0x0105;

constexpr bool IsPress(uint32_t message) { return message == kKeyDown || message == kSysKeyDown; }
} // namespace KeyMessage

namespace KeyHookFlag {
constexpr uint32_t kExtended = 0x01; // the key's set-1 code has the E0 prefix
constexpr uint32_t kReleased = 0x80;
} // namespace KeyHookFlag

// The mouse messages of the input hook's mouse reports (their wParam).
namespace MouseMessage {
constexpr uint32_t kLeftDown = 0x0201;
constexpr uint32_t kLeftUp = 0x0202;
constexpr uint32_t kRightDown = 0x0204;
constexpr uint32_t kRightUp = 0x0205;
constexpr uint32_t kMiddleDown = 0x0207;
constexpr uint32_t kMiddleUp = 0x0208;
constexpr uint32_t kXDown = 0x020B;
constexpr uint32_t kXUp = 0x020C;

// The X button number in the high word of an X button's mouse data.
constexpr uint32_t kXButtonBack = 1;
constexpr uint32_t kXButtonForward = 2;
} // namespace MouseMessage

// One key event of the input hook; the lParam of its keyboard messages points
// at it while the message is handled. A key the program has no set-1 code
// for comes with scan code 0. `tick` is the hook's clock (milliseconds) when
// the event reached the hook.
struct HookKeyRecord {
    uint32_t virtualKey = 0;
    uint32_t scanCode = 0; // set-1 make code
    uint32_t flags = 0;    // KeyHookFlag bits
    uint64_t tick = 0;
    bool autoRepeat = false;

    bool Extended() const { return (flags & KeyHookFlag::kExtended) != 0; }
};

// One mouse button event of the input hook, the lParam of its mouse messages:
// the pointer's screen position, the X button number in the high word of
// `mouseData` (X buttons only) and the hook's clock at its arrival.
struct HookMouseRecord {
    ui::Point pt;
    uint32_t mouseData = 0;
    uint64_t tick = 0;

    uint32_t XButton() const { return mouseData >> 16; }
};
