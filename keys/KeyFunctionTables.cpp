/*
 * Defines the fixed choice tables behind the key-set page's function combos, and looks rows up by
 * their assignment bytes. Each row is a KeyAssignment built by small helpers, paired with a label
 * key. ForFunction picks the table for a page function, and Find turns a stored record back into a
 * combo index. A row's position is both its combo item and the key index in its record.
 */
#include "keys/KeyFunctionTables.h"

#include "keys/KeyAssignmentTypes.h"

namespace {

// The row number becomes the record's key index, and the fifth field is always 0 in these tables.
constexpr KeyFunctionRow Row(uint16_t row, uint8_t type, uint8_t param1, uint8_t param2, std::string_view label)
{
    return {{row, type, param1, param2, 0}, label};
}

// A consumer usage goes as its low byte then its high byte.
constexpr KeyFunctionRow Media(uint16_t row, uint16_t usage, std::string_view label)
{
    // Example: usage 0x0183 gives param1 0x83 and param2 0x01.
    return Row(row, AssignmentType::kMedia, static_cast<uint8_t>(usage & 0xFF), static_cast<uint8_t>(usage >> 8),
               label);
}

// Every office shortcut holds the right Ctrl key with a letter or sign.
constexpr KeyFunctionRow Office(uint16_t row, uint8_t usage, std::string_view label)
{
    return Row(row, AssignmentType::kKey, 0x10, usage, label);
}

} // namespace

// Rows follow the combo order, not the mask bits: middle is row 1 with mask 0x04, and right is row
// 2 with mask 0x02.
const std::array<KeyFunctionRow, 5> KeyFunctionTables::kMouseButtons{{
    Row(0, AssignmentType::kMouseButton, 0x01, 0, "mouse_key_left"),
    Row(1, AssignmentType::kMouseButton, 0x04, 0, "mouse_key_middle"),
    Row(2, AssignmentType::kMouseButton, 0x02, 0, "mouse_key_right"),
    Row(3, AssignmentType::kMouseButton, 0x10, 0, "mouse_key_forward"),
    Row(4, AssignmentType::kMouseButton, 0x08, 0, "mouse_key_back"),
}};

const std::array<KeyFunctionRow, 3> KeyFunctionTables::kDpiFunctions{{
    Row(0, AssignmentType::kDpi, 1, 0, "mouse_key_DPI_add"),
    Row(1, AssignmentType::kDpi, 2, 0, "mouse_key_DPI_sub"),
    Row(2, AssignmentType::kDpi, 3, 0, "mouse_key_DPI_loop"),
}};

const std::array<KeyFunctionRow, 18> KeyFunctionTables::kMediaKeys{{
    Media(0, 0x0183, "media_text"),    Media(1, 0x00CD, "media_play"),     Media(2, 0x00B7, "media_stop"),
    Media(3, 0x00B6, "media_prev"),    Media(4, 0x00B5, "media_next"),     Media(5, 0x00EA, "media_vol_sub"),
    Media(6, 0x00E9, "media_vol_add"), Media(7, 0x00E2, "media_mute"),     Media(8, 0x0223, "web_text"),
    Media(9, 0x0227, "web_refresh"),   Media(10, 0x0226, "wed_stop"),      Media(11, 0x0224, "wed_back"),
    Media(12, 0x0225, "wed_forward"),  Media(13, 0x022A, "wed_favorite"),  Media(14, 0x0221, "web_search"),
    Media(15, 0x0194, "media_mypc"),   Media(16, 0x0192, "media_calc"),    Media(17, 0x018A, "media_mail"),
}};

const std::array<KeyFunctionRow, 3> KeyFunctionTables::kSystemKeys{{
    Row(0, AssignmentType::kSystem, 0x01, 0, "system_power"),
    Row(1, AssignmentType::kSystem, 0x02, 0, "system_sleep"),
    Row(2, AssignmentType::kSystem, 0x04, 0, "system_wake_up"),
}};

const std::array<KeyFunctionRow, 11> KeyFunctionTables::kOfficeShortcuts{{
    Office(0, 0x12, "custem_open"),       Office(1, 0x11, "custem_new"),    Office(2, 0x1D, "custem_undo"),
    Office(3, 0x16, "custem_save"),       Office(4, 0x06, "custem_copy"),   Office(5, 0x1B, "custem_cut"),
    Office(6, 0x19, "custem_paste"),      Office(7, 0x09, "custem_find"),   Office(8, 0x04, "custem_select_all"),
    Office(9, 0x2D, "custem_narrow"),     Office(10, 0x2E, "custem_magnify"),
}};

// These are plain label keys without records, indexed by the recoil pattern held in param1 of a
// recoil-key assignment.
const std::array<std::string_view, 4> KeyFunctionTables::kRecoilNames{"gun_1_txt", "gun_2_txt", "gun_3_txt",
                                                                       "gun_4_txt"};

std::span<const KeyFunctionRow> KeyFunctionTables::ForFunction(int function)
{
    // Swing, wheel, fire, keyboard key, macro, recoil and default have no fixed table here, so
    // they fall to the empty span.
    switch (function) {
    case KeySetFunction::kMouseButton:
        return kMouseButtons;
    case KeySetFunction::kDpi:
        return kDpiFunctions;
    case KeySetFunction::kMedia:
        return kMediaKeys;
    case KeySetFunction::kSystem:
        return kSystemKeys;
    case KeySetFunction::kOfficeShortcut:
        return kOfficeShortcuts;
    default:
        return {};
    }
}

int KeyFunctionTables::Find(std::span<const KeyFunctionRow> table, const KeyAssignment& record)
{
    // A linear scan where the first match wins. Neither the key index nor the fifth field is
    // compared, so a record read from any key finds its row.
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].record.type == record.type && table[i].record.param1 == record.param1 &&
            table[i].record.param2 == record.param2)
            return static_cast<int>(i);
    // Also the answer for the empty span ForFunction gives the other functions.
    return -1;
}
