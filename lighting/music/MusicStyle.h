#pragma once

#include <array>
#include <cstdint>
#include <string>

// The four named colour groups of the music window: the chosen group, the
// groups' names, and red, green, blue levels (0 to 9) of group 0, then 1, 2, 3.
struct MusicStyle {
    static constexpr int kGroups = 4;
    static constexpr int kMaxLevel = 9;

    uint8_t group = 0;
    std::array<std::u16string, kGroups> names;
    std::array<uint8_t, kGroups * 3> levels{};

    bool operator==(const MusicStyle&) const = default;
};
