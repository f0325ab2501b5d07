#pragma once

#include <array>
#include <cstdint>

// A Linux input key code (linux/input-event-codes.h) as a PC keyboard
// reports the same key: its set-1 make code with the E0 (extended) flag and
// its virtual-key code. Key capture and macro recording name keys by the
// set-1 code, as the key table does.
struct LinuxKeyRow {
    uint16_t code = 0;
    uint8_t scanCode = 0;
    bool extended = false;
    uint16_t virtualKey = 0;
};

// One row for every key of the key table that carries a scan code.
struct LinuxKeyCodes {
    // X11 and Wayland number keys as the Linux key code plus 8.
    static constexpr uint32_t kX11Offset = 8;

    static const std::array<LinuxKeyRow, 113> kRows;

    // The row of a Linux key code; nullptr for a key the table does not name.
    static const LinuxKeyRow* Find(uint32_t code);
    // The first row with this virtual-key code (the main block's key before
    // the keypad's); nullptr when none has it.
    static const LinuxKeyRow* FindByVirtualKey(uint16_t virtualKey);
    // The row of a set-1 make code with or without the E0 prefix.
    static const LinuxKeyRow* FindByScanCode(uint32_t scanCode, bool extended);
};
