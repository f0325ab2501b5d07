#pragma once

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

// One key event of the input hook; the lParam of its keyboard messages points
// at it while the message is handled. A key the program has no set-1 code
// for comes with scan code 0.
struct KeyHookRecord {
    uint32_t virtualKey = 0;
    uint32_t scanCode = 0; // set-1 make code
    uint32_t flags = 0;    // KeyHookFlag bits
    bool autoRepeat = false;

    bool Extended() const { return (flags & KeyHookFlag::kExtended) != 0; }
};
