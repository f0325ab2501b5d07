#pragma once

#include "device/light/LightInfoRecord.h"
#include "profiles/ProfileRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The mouse's per-profile settings record: profile p's record lies at
// p × 128 of the settings memory; the host writes 66 bytes and reads 71.
//
//   0      first byte (the caller's)       11     report rate index
//   1      light mode code                 12     current DPI stage (0-4)
//   2      brightness (0-4)                13     0
//   3      4 - speed                       14-58  five DPI stages of 9 bytes
//   4      direction                       59     flag (the caller's)
//   5      multicolour                     60-61  screen width
//   6-8    red, green, blue                62-63  screen height
//   9, 10  0                               64, 65 the selected movement
//                                                 correction's minimum square
//                                                 and pixel threshold
namespace MouseSettingsRecord {

constexpr size_t kWriteLength = 66;
constexpr size_t kReadLength = 71;
constexpr uint16_t kProfileStride = 128;
constexpr int kStages = 5;
constexpr size_t kStageLength = 9;
constexpr size_t kFirstStage = 14;
// The mouse's light modes; a mode index past them is written as mode 0.
constexpr int kLightModes = 10;

struct Source {
    std::vector<DpiStageRecord> stages; // at most five are written; missing stages stay 0
    int activeStage = 0;
    int reportRate = 0;
    LightInfoRecord light;
    // The device code of each light mode, by mode index (the light preset
    // document's list); a mode without one is written as its index.
    std::vector<int> modeCodes;
    std::vector<CorrectInfoEntry> corrections;
    uint8_t firstByte = 0;
    uint8_t flag = 1;
    uint16_t width = 0;
    uint16_t height = 0;
};

using Record = std::array<uint8_t, kWriteLength>;

Record Build(const Source& source);

// The light mode code of mode index `mode`.
uint8_t ModeCode(int mode, std::span<const int> modeCodes);
// The mode index of a code read from the device: the first mode whose code
// it is, else the code itself.
int ModeIndex(uint8_t code, std::span<const int> modeCodes);

void PutStage(uint8_t* at, const DpiStageRecord& stage);
DpiStageRecord GetStage(const uint8_t* at);

} // namespace MouseSettingsRecord
