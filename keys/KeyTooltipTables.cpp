/*
 * Holds the label rows for device-defined assignment types and maps a type byte to its table.
 * DescribeKeyFunction matches all three bytes against these rows, except the macro-key rows, which
 * it scans itself by type and param1.
 */
#include "keys/KeyTooltipTables.h"

namespace {

// Same shape as the key-set helper: the row number is the key index and the fifth field is 0.
constexpr KeyFunctionRow Row(uint16_t row, uint8_t type, uint8_t param1, uint8_t param2, std::string_view label)
{
    return {{row, type, param1, param2, 0}, label};
}

} // namespace

// The mouse's own functions: the sniper shift holds a low DPI while the
// button is down; the two cycles step through the onboard profiles and the
// light modes.
const std::array<KeyFunctionRow, 3> KeyTooltipTables::kMouseFactory{{
    Row(0, 0x16, 0x90, 0x01, "key_tip_dpi_shift"),
    Row(1, 0x16, 0x91, 0x01, "key_tip_profile_cycle"),
    Row(2, 0x16, 0x92, 0x01, "key_tip_light_cycle"),
}};

const std::array<KeyFunctionRow, 3> KeyTooltipTables::kKeyboardLights{{
    Row(0, 0x22, 0x01, 0x00, "key_tip_light_next"),
    Row(1, 0x22, 0x02, 0x00, "key_tip_brightness_up"),
    Row(2, 0x22, 0x03, 0x00, "key_tip_brightness_down"),
}};

const std::array<KeyFunctionRow, 2> KeyTooltipTables::kKeyboardLayers{{
    Row(0, 0x23, 0x01, 0x00, "key_tip_win_lock"),
    Row(1, 0x23, 0x02, 0x00, "key_tip_profile_cycle"),
}};

const std::array<KeyFunctionRow, 2> KeyTooltipTables::kModeKeys{{
    Row(0, 0xA0, 0x1B, 0x00, "keyboard_key_GM"),
    Row(1, 0xA0, 0x01, 0x00, "keyboard_key_FN"),
}};

const std::array<KeyFunctionRow, 2> KeyTooltipTables::kKeyboardMacroKeys{{
    Row(0, 0xD0, 0xA1, 0x00, "key_tip_macro_record"),
    Row(1, 0xD0, 0xA3, 0x00, "key_tip_macro_stop"),
}};

// The macro-key table (0xD0) is never returned here. Unknown types get an empty span, which Find
// answers with -1.
std::span<const KeyFunctionRow> KeyTooltipTables::ForFactoryType(uint8_t type)
{
    switch (type) {
    case 0x16:
        return kMouseFactory;
    case 0x22:
        return kKeyboardLights;
    case 0x23:
        return kKeyboardLayers;
    case 0xA0:
        return kModeKeys;
    default:
        return {};
    }
}
