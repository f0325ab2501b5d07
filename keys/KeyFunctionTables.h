#pragma once

#include "device/driver/KeyAssignment.h"

#include <array>
#include <span>
#include <string_view>

// One choice of a function's combo box on the key-set page: the record it
// gives (its key index is the row number) and the language key of its label,
// which the device pages also show as the tooltip of a key so assigned.
struct KeyFunctionRow {
    KeyAssignment record;
    std::string_view labelKey;
};

// The fixed tables; item i of a function's combo box is row i.
struct KeyFunctionTables {
    static const std::array<KeyFunctionRow, 5> kMouseButtons;
    static const std::array<KeyFunctionRow, 3> kDpiFunctions;
    static const std::array<KeyFunctionRow, 18> kMediaKeys;
    static const std::array<KeyFunctionRow, 3> kSystemKeys;
    static const std::array<KeyFunctionRow, 11> kOfficeShortcuts;
    // Recoil patterns 0 to 3.
    static const std::array<std::string_view, 4> kRecoilNames;

    static constexpr std::string_view kSwingLeft = "mouse_key_left_Swing";
    static constexpr std::string_view kSwingRight = "mouse_key_right_Swing";
    static constexpr std::string_view kWheelUp = "mouse_key_up_Swing";
    static constexpr std::string_view kWheelDown = "mouse_key_down_Swing";
    static constexpr std::string_view kFire = "mouse_key_fire_key";

    // The table of page function `function` (mouse button, DPI, media,
    // system, office shortcut); empty for the others.
    static std::span<const KeyFunctionRow> ForFunction(int function);
    // The row whose type, param1 and param2 equal the record's; -1 when none.
    static int Find(std::span<const KeyFunctionRow> table, const KeyAssignment& record);
};
