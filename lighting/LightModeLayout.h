#pragma once

#include <cstdint>
#include <span>

// Which controls of the lighting page each light mode uses, per table of
// device kinds: the keyboard's, the mouse's, the pad's (mouse pad, headset
// and kind 4) and the small table of kind 5. Constant data; the page applies
// a row after the table's starting step.
namespace LightModeLayout {

enum class Table { None, Keyboard, Mouse, Pad, Small };

// What a row does to one control: leave it as the starting step left it,
// enable it, disable it.
enum class Cell : uint8_t { Keep, On, Off };

// A pair of texts (language ids) for the two direction options.
struct DirectionTexts {
    const char* left;  // "deng_FXL_check", direction 1
    const char* right; // "deng_FXR_check", direction 0
};

struct Row {
    // The modes of the row: inclusive ranges; `last` 255 reaches every mode
    // above `first`.
    struct Range {
        uint8_t first;
        uint8_t last;
    };
    std::span<const Range> modes;
    Cell seven;     // "deng_7color_check"
    Cell colour;    // "deng_color_layout" and "colorpallet_layout"
    Cell direction; // "deng_fx_layout"
    Cell bright;    // "deng_light_layout"
    Cell speed;     // "deng_speed_layout"
    // What else the row does.
    struct Also {
        bool speedHidden = false;
        bool sameMode = false;         // the synchronise button may show
        bool colourSectionOff = false; // "light_color_layout" disabled
        bool rgbOff = false;           // "deng_rgb_layout" disabled
        bool showSubMode = false;      // "light_combo_ZZCCmodeSelectLayout"
        bool showCustomGroup = false;  // "lightcustom_layout"
        bool showAudioMode = false;    // "light_combo_AudiomodeSelectLayout"
        int colourPage = -1;           // page of "light_color_tablayout", -1 keeps it
        const DirectionTexts* texts = nullptr;
    } also = {};
};

// The table of a device kind: 1 keyboard, 2 mouse, 3, 4 and 7 pad, 5 small,
// any other none.
Table TableOf(int kind);
// The rows of a table, each mode in exactly one of them.
std::span<const Row> Rows(Table table);
// The row of `mode` in the table; nullptr for Table::None.
const Row* RowFor(Table table, int mode);

// The keyboard's starting direction texts.
extern const DirectionTexts kLeftRightTexts;

} // namespace LightModeLayout
