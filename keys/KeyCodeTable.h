#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// One key the program can name or send: the language key of its name, its
// virtual-key code (above 0xFF for keys reported under another code), the
// assignment bytes that make a device send it, and, for the keys a keyboard
// reports with a scan code, the set-1 make code with its E0 (extended) flag.
struct KeyCodeRow {
    std::string_view nameKey;
    uint16_t virtualKey = 0;
    uint8_t type = 0;
    uint8_t param1 = 0;
    uint8_t param2 = 0;
    uint8_t scanCode = 0; // 0: the key has no scan code
    bool extended = false;
};

// The 142 keys, shared by the key-set page, the macro events and the device
// pages. Rows 0 to 7 are the modifiers in the order of the HID modifier bits
// (the key-set page relies on it); rows 0 to 112 carry scan codes and are the
// keys a key capture can recognise.
struct KeyCodeTable {
    static constexpr size_t kRowCount = 142;
    static constexpr int kModifierRows = 8;
    static constexpr int kCapturableRows = 113;

    static const std::array<KeyCodeRow, kRowCount> kRows;

    // The first capturable row with this scan code and extended flag; -1
    // when none.
    static int FindByScanCode(uint8_t scanCode, bool extended);
    // The first row from `first` on with these assignment bytes; -1 when none.
    static int FindByAssignment(uint8_t type, uint8_t param1, uint8_t param2, int first = 0);
};
