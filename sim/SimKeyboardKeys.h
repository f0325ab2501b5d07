#pragma once

#include <array>
#include <cstdint>

// The simulated keyboard's keys in its own order (the order of its key
// table and key map): the factory function bytes of each key and the light
// frame position its LED takes (0xFF: no LED).
struct SimKeyboardKey {
    uint8_t type;
    uint8_t param1;
    uint8_t param2;
    uint8_t framePosition;
};

struct SimKeyboardKeys {
    static constexpr int kCount = 170;
    static const std::array<SimKeyboardKey, kCount> kKeys;
};
