/*
 * Holds the constant tables that say, for each group of device kinds, which lighting-page controls
 * each light mode enables, disables or leaves alone. TableOf maps a device kind to a table, Rows
 * hands out that table's rows, and RowFor picks the row whose inclusive mode ranges hold a mode.
 */
#include "lighting/LightModeLayout.h"

#include <array>

namespace LightModeLayout {

namespace {

using Range = Row::Range;
// Short cell names keep the rows aligned: E enables a control, D disables it, and K leaves it as
// the starting step set it.
constexpr Cell E = Cell::On;
constexpr Cell D = Cell::Off;
constexpr Cell K = Cell::Keep;

// Each pair is the left then the right option text; kUpDownTexts is kDownUpTexts swapped, so the
// same ids label opposite directions.
const DirectionTexts kClockwiseTexts{"light_set_clockwise_text", "light_set_anticlockwise_text"};
const DirectionTexts kDownUpTexts{"light_set_down_to_up_text", "light_set_up_to_down_text"};
const DirectionTexts kUpDownTexts{"light_set_up_to_down_text", "light_set_down_to_up_text"};
const DirectionTexts kOutsideInTexts{"light_set_outside_to_inside_text", "light_set_inside_to_outside_text"};

// Keyboard.
constexpr std::array<Range, 1> kKb1{{{1, 2}}};
constexpr std::array<Range, 2> kKb3{{{3, 3}, {24, 24}}};
constexpr std::array<Range, 1> kKb4{{{4, 4}}};
constexpr std::array<Range, 2> kKb5{{{5, 5}, {23, 23}}};
constexpr std::array<Range, 1> kKb6{{{6, 6}}};
constexpr std::array<Range, 1> kKb16{{{16, 16}}};
constexpr std::array<Range, 4> kKb7{{{7, 10}, {13, 15}, {22, 22}, {25, 25}}};
constexpr std::array<Range, 2> kKb11{{{11, 11}, {26, 26}}};
constexpr std::array<Range, 1> kKb12{{{12, 12}}};
constexpr std::array<Range, 1> kKb17{{{17, 17}}};
constexpr std::array<Range, 1> kKb18{{{18, 18}}};
constexpr std::array<Range, 1> kKb20{{{20, 20}}};
constexpr std::array<Range, 1> kKb21{{{21, 21}}};
constexpr std::array<Range, 1> kKb27{{{27, 27}}};
constexpr std::array<Range, 1> kKb28{{{28, 28}}};
constexpr std::array<Range, 1> kKb29{{{29, 29}}};
constexpr std::array<Range, 1> kKb30{{{30, 30}}};
// Collects the modes that no other keyboard row names (0, 19 and 31 upward), so each mode from 0
// to 255 falls in exactly one row.
constexpr std::array<Range, 3> kKbOther{{{0, 0}, {19, 19}, {31, 255}}};

// The keyboard's breathing, static, blink, spectrum and off may be shared
// with every device (the synchronise button shows with them).
const std::array<Row, 18> kKeyboard{{
    {kKb1, E, E, K, E, E},
    {kKb3, E, E, K, E, E, {.texts = &kClockwiseTexts}},
    {kKb4, D, D, D, E, E, {.sameMode = true, .colourSectionOff = true}},
    {kKb5, E, E, D, E, E, {.sameMode = true}},
    {kKb6, E, E, D, E, D, {.sameMode = true}},
    {kKb16, E, E, D, E, D},
    {kKb7, E, E, D, E, E},
    {kKb11, D, D, D, E, E, {.colourSectionOff = true}},
    {kKb12, D, D, K, E, E, {.rgbOff = true, .texts = &kDownUpTexts}},
    {kKb17, D, D, D, E, E, {.speedHidden = true, .colourSectionOff = true, .showSubMode = true}},
    {kKb18, D, D, E, E, D, {.colourSectionOff = true, .texts = &kOutsideInTexts}},
    {kKb20, D, E, D, E, D, {.speedHidden = true, .showCustomGroup = true}},
    {kKb21, E, E, K, E, E, {.texts = &kUpDownTexts}},
    {kKb27, D, D, D, E, E},
    {kKb28, D, D, D, D, D, {.sameMode = true}},
    {kKb29, E, E, K, E, D, {.speedHidden = true, .showAudioMode = true, .colourPage = 1}},
    {kKb30, D, D, D, E, D, {.colourSectionOff = true}},
    {kKbOther, D, D, D, D, D},
}};

// Mouse.
constexpr std::array<Range, 2> kMs0{{{0, 0}, {5, 5}}};
constexpr std::array<Range, 1> kMs1{{{1, 1}}};
constexpr std::array<Range, 3> kMs2{{{2, 2}, {4, 4}, {6, 6}}};
constexpr std::array<Range, 1> kMs3{{{3, 3}}};
constexpr std::array<Range, 1> kMs7{{{7, 8}}};
constexpr std::array<Range, 1> kMs9{{{9, 9}}};
constexpr std::array<Range, 1> kMsOther{{{10, 255}}};

// Mode 3 enables only colour and brightness; mode 9 disables all five controls yet may show the
// synchronise button, unlike 10 and above.
const std::array<Row, 7> kMouse{{
    {kMs0, E, E, K, E, E},
    {kMs1, D, D, D, E, E, {.sameMode = true}},
    {kMs2, E, E, D, E, E, {.sameMode = true}},
    {kMs3, D, E, D, E, D, {.sameMode = true}},
    {kMs7, D, D, D, E, E},
    {kMs9, D, D, D, D, D, {.sameMode = true}},
    {kMsOther, D, D, D, D, D},
}};

// Mouse pad, headset and kind 4.
constexpr std::array<Range, 1> kPad0{{{0, 0}}};
constexpr std::array<Range, 1> kPad1{{{1, 1}}};
constexpr std::array<Range, 2> kPad2{{{2, 2}, {4, 4}}};
constexpr std::array<Range, 1> kPad3{{{3, 3}}};
constexpr std::array<Range, 2> kPad5{{{5, 7}, {9, 255}}};
constexpr std::array<Range, 1> kPad8{{{8, 8}}};

// The catch-all row skips mode 8, whose row differs only in allowing the synchronise button.
const std::array<Row, 6> kPad{{
    {kPad0, E, E, K, E, E},
    {kPad1, D, D, D, E, E, {.sameMode = true}},
    {kPad2, E, E, D, E, E, {.sameMode = true}},
    {kPad3, D, E, D, E, D, {.sameMode = true}},
    {kPad5, D, D, D, D, D},
    {kPad8, D, D, D, D, D, {.sameMode = true}},
}};

// Kind 5: no direction column.
constexpr std::array<Range, 2> kSmall0{{{0, 0}, {2, 3}}};
constexpr std::array<Range, 1> kSmall1{{{1, 1}}};
constexpr std::array<Range, 1> kSmall4{{{4, 4}}};
constexpr std::array<Range, 1> kSmallOther{{{5, 255}}};

// Every row has K for direction, so kind 5 never has that control switched; modes 5 and up disable
// the other four.
const std::array<Row, 4> kSmall{{
    {kSmall0, E, E, K, E, E},
    {kSmall1, D, E, K, E, D},
    {kSmall4, D, D, K, E, E},
    {kSmallOther, D, D, K, D, D},
}};

// Mode 200 matches the range {31, 255} because 31 <= 200 <= 255.
bool Contains(const Row& row, int mode)
{
    for (const Range& range : row.modes)
        if (mode >= range.first && mode <= range.last)
            return true;
    return false;
}

} // namespace

const DirectionTexts kLeftRightTexts{"light_set_right_to_left_text", "light_set_left_to_right_text"};

// Kinds 0 and 6, negative kinds and anything above 7 give None, for which Rows is empty and RowFor
// returns nullptr.
Table TableOf(int kind)
{
    switch (kind) {
    case 1:
        return Table::Keyboard;
    case 2:
        return Table::Mouse;
    case 3:
    case 4:
    case 7:
        return Table::Pad;
    case 5:
        return Table::Small;
    default:
        return Table::None;
    }
}

// The arrays have static storage, so the returned spans stay valid for the program's life.
std::span<const Row> Rows(Table table)
{
    switch (table) {
    case Table::Keyboard:
        return kKeyboard;
    case Table::Mouse:
        return kMouse;
    case Table::Pad:
        return kPad;
    case Table::Small:
        return kSmall;
    case Table::None:
        break;
    }
    return {};
}

const Row* RowFor(Table table, int mode)
{
    const std::span<const Row> rows = Rows(table);
    if (rows.empty())
        return nullptr;
    // A mode past the 8-bit range (or below it) is one of the "above" rows.
    const int clamped = mode < 0 || mode > 255 ? 255 : mode;
    for (const Row& row : rows)
        if (Contains(row, clamped))
            return &row;
    // Reached only if no range holds the mode, which the shown tables never allow; the pad table's
    // last row is mode 8's, not its catch-all.
    return &rows.back();
}

} // namespace LightModeLayout
