#pragma once

#include "device/light/LightInfoRecord.h"
#include "profiles/ProfileRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The keyboard's per-profile settings record: profile p's 26 bytes lie at
// p × 26 of the settings memory (byte 0 of the memory is the profile in use).
//
//   0      first byte (the caller's)     18     alternate light mode
//   1      light mode code               19     "WFlag"
//   2      brightness (0-4)              20     "Key6Flag"
//   3      4 - speed                     21     "WinFlag"
//   4      direction                     22     polling rate option
//   5      multicolour                   23-24  0
//   6-8    red, green, blue              25     custom light group
//   9-16   0
//   17     the device's own state byte (reported back, never shown)
namespace KeyboardSettingsRecord {

constexpr size_t kLength = 26;
constexpr uint16_t kProfileStride = 26;
// The music modes the host streams: the device is told "host drives it".
constexpr int kMusicMode = 29;
constexpr int kLinkedMusicMode = 30;
constexpr uint8_t kHostDrivenCode = 0xFE;

struct Source {
    LightInfoRecord light;
    KeyboardSystemRecord system;
    // The device code of each light mode, by mode index; a mode without one
    // is written as its index.
    std::vector<int> modeCodes;
    uint8_t firstByte = 0;
};

using Record = std::array<uint8_t, kLength>;

Record Build(const Source& source);

uint8_t ModeCode(int mode, std::span<const int> modeCodes);
// The mode index of a code read back: the first mode with that code, else
// the code itself.
int ModeIndex(uint8_t code, std::span<const int> modeCodes);

// The light state a record read from the device gives, on top of `current`
// (the state shown now): 0xFE keeps the current mode; brightness and speed
// beyond 0 to 4 are held at the nearest end.
LightInfoRecord LightFromRecord(const Record& record, const LightInfoRecord& current, std::span<const int> modeCodes);

} // namespace KeyboardSettingsRecord
