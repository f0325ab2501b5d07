#pragma once

#include <array>
#include <cstdint>

// The keyboard's light layout by LED (page key): the wave's 23 columns from
// left to right, and the rings around the U key that the multicolour static
// light colours. 255 marks an empty place.
namespace KeyboardLightTables {

constexpr uint8_t kEmpty = 255;

using Column = std::array<uint8_t, 6>;
constexpr std::array<Column, 23> kColumns{{
    {255, 255, 255, 255, 255, 255}, {255, 255, 255, 255, 255, 255},
    {0, 21, 42, 63, 84, 105},       {1, 22, 43, 64, 102, 106},
    {2, 23, 44, 65, 85, 107},       {3, 24, 45, 66, 86, 255},
    {4, 25, 46, 67, 87, 255},       {5, 26, 47, 68, 88, 255},
    {6, 27, 48, 69, 89, 108},       {7, 28, 49, 70, 90, 255},
    {8, 29, 50, 71, 91, 255},       {9, 30, 51, 72, 92, 109},
    {10, 31, 52, 73, 93, 110},      {11, 32, 53, 74, 94, 112},
    {12, 33, 54, 62, 100, 255},     {34, 95, 113, 255, 255, 255},
    {56, 34, 55, 75, 114, 255},     {96, 115, 255, 255, 255, 255},
    {36, 37, 58, 57, 255, 255},     {255, 255, 255, 255, 255, 255},
    {255, 255, 255, 255, 255, 255}, {255, 255, 255, 255, 255, 255},
    {255, 255, 255, 255, 255, 255},
}};

using Ring = std::array<uint8_t, 12>;
constexpr std::array<Ring, 12> kRings{{
    {49, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
    {28, 29, 48, 50, 70, 69, 255, 255, 255, 255, 255, 255},
    {6, 7, 8, 27, 30, 47, 51, 68, 71, 89, 90, 91},
    {5, 9, 26, 31, 46, 67, 88, 108, 92, 72, 52, 255},
    {4, 25, 45, 66, 87, 10, 32, 53, 73, 93, 109, 255},
    {3, 24, 44, 86, 11, 33, 54, 74, 94, 110, 62, 65},
    {2, 23, 43, 64, 85, 107, 12, 34, 55, 75, 95, 112},
    {1, 22, 102, 106, 113, 96, 56, 255, 255, 255, 255, 255},
    {0, 21, 42, 63, 84, 105, 114, 57, 37, 58, 36, 255},
    {115, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
    {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
    {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
}};

// The wave's step through the colour wheel and the wave curve between columns.
constexpr int kColumnStride = 7;
// The multicolour static light: ring r takes wheel entry 138 - 12r.
constexpr int kRingWheelStart = 138;
constexpr int kRingWheelStride = 12;

} // namespace KeyboardLightTables
