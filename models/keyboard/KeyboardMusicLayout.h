#pragma once

#include <array>
#include <cstdint>

// The keyboard's LEDs as the music effects see them: 23 columns of six
// places from the top row (place 0) to the bottom row (place 5). Unlike the
// wave's columns, an empty place (255) keeps its place, so a row of the
// music effects is one place across every column.
namespace KeyboardMusicLayout {

constexpr int kColumnCount = 23;
constexpr int kRowCount = 6;
constexpr uint8_t kEmpty = 255;
// Stored places at or above the LED count are empty.
constexpr uint8_t kLedCount = 170;

using Column = std::array<uint8_t, kRowCount>;
constexpr std::array<Column, kColumnCount> kColumns{{
    {255, 255, 255, 255, 255, 255}, {255, 255, 255, 255, 255, 255},
    {0, 21, 42, 63, 84, 105},       {1, 22, 43, 64, 102, 106},
    {2, 23, 44, 65, 85, 107},       {3, 24, 45, 66, 86, 255},
    {4, 25, 46, 67, 87, 255},       {5, 26, 47, 68, 88, 255},
    {6, 27, 48, 69, 89, 108},       {7, 28, 49, 70, 90, 255},
    {8, 29, 50, 71, 91, 255},       {9, 30, 51, 72, 92, 109},
    {10, 31, 52, 73, 93, 110},      {11, 32, 53, 74, 94, 112},
    {12, 33, 54, 62, 100, 255},     {255, 34, 255, 255, 95, 113},
    {56, 34, 55, 75, 255, 114},     {255, 255, 255, 255, 96, 115},
    {255, 36, 37, 58, 57, 255},     {255, 255, 255, 255, 255, 255},
    {255, 255, 255, 255, 255, 255}, {255, 255, 255, 255, 255, 255},
    {255, 255, 255, 255, 255, 255},
}};

constexpr bool IsEmpty(uint8_t led) { return led >= kLedCount; }

// The LED at column `column`, row `row`; kEmpty outside the table.
constexpr uint8_t At(int column, int row)
{
    if (column < 0 || column >= kColumnCount || row < 0 || row >= kRowCount)
        return kEmpty;
    return kColumns[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

} // namespace KeyboardMusicLayout
