#pragma once

#include "keys/KeyFunctionTables.h"

#include <array>
#include <span>

// The labels of the functions a device defines itself and carries in its
// factory assignments (the key-set page offers them only as the default):
// each row names one assignment by its type, param1 and param2.
struct KeyTooltipTables {
    static const std::array<KeyFunctionRow, 3> kMouseFactory;    // type 0x16
    static const std::array<KeyFunctionRow, 3> kKeyboardLights;  // type 0x22
    static const std::array<KeyFunctionRow, 2> kKeyboardLayers;  // type 0x23
    static const std::array<KeyFunctionRow, 2> kModeKeys;        // type 0xA0
    // The keyboard's macro-key labels (type 0xD0), matched by param1 alone.
    static const std::array<KeyFunctionRow, 2> kKeyboardMacroKeys;

    // The factory table for `type`; empty for the other types.
    static std::span<const KeyFunctionRow> ForFactoryType(uint8_t type);
};
