/*
 * Translates between the page's lighting and DPI state and the mouse's per-profile settings
 * record. Build starts from an all-zero record and fills fixed offsets, leaving reserved bytes 0.
 * The stage helpers write and read one 9-byte DPI stage. The mode helpers map mode indexes to
 * device codes and back through the preset list's codes.
 */
#include "models/mouse/MouseSettingsRecord.h"

#include <algorithm>

namespace MouseSettingsRecord {

uint8_t ModeCode(int mode, std::span<const int> modeCodes)
{
    // An index outside 0-9 is first replaced by 0, so mode 12 is written as modeCodes[0], or as 0
    // when the list is empty.
    if (mode < 0 || mode >= kLightModes)
        mode = 0;
    if (static_cast<size_t>(mode) < modeCodes.size())
        return static_cast<uint8_t>(modeCodes[static_cast<size_t>(mode)]);
    return static_cast<uint8_t>(mode);
}

int ModeIndex(uint8_t code, std::span<const int> modeCodes)
{
    // The first mode with that code wins; an unknown code is returned unchanged and may be 10 or
    // more.
    const auto found = std::find(modeCodes.begin(), modeCodes.end(), static_cast<int>(code));
    if (found != modeCodes.end())
        return static_cast<int>(found - modeCodes.begin());
    return code;
}

// Nine bytes from at are written: both DPI values low byte first, then the colour bytes as given.
void PutStage(uint8_t* at, const DpiStageRecord& stage)
{
    at[0] = stage.enabled;
    at[1] = stage.xyFlag;
    at[2] = static_cast<uint8_t>(stage.dpiX);
    at[3] = static_cast<uint8_t>(stage.dpiX >> 8);
    at[4] = static_cast<uint8_t>(stage.dpiY);
    at[5] = static_cast<uint8_t>(stage.dpiY >> 8);
    at[6] = stage.red;
    at[7] = stage.green;
    at[8] = stage.blue;
}

DpiStageRecord GetStage(const uint8_t* at)
{
    DpiStageRecord stage;
    stage.enabled = at[0];
    stage.xyFlag = at[1];
    stage.dpiX = static_cast<uint16_t>(at[2] | (at[3] << 8));
    stage.dpiY = static_cast<uint16_t>(at[4] | (at[5] << 8));
    stage.red = at[6];
    stage.green = at[7];
    stage.blue = at[8];
    return stage;
}

Record Build(const Source& source)
{
    Record record{};
    record[0] = source.firstByte;
    record[1] = ModeCode(source.light.mode, source.modeCodes);
    record[2] = source.light.brightness;
    // Speed is stored inverted after clamping to 4: speed 1 becomes 3, and any speed above 4
    // becomes 0.
    record[3] = static_cast<uint8_t>(4 - std::min<uint8_t>(source.light.speed, 4));
    record[4] = source.light.direction;
    record[5] = source.light.multiColor;
    record[6] = source.light.red;
    record[7] = source.light.green;
    record[8] = source.light.blue;
    // The report rate and active stage keep only their low byte; no range is checked here.
    record[11] = static_cast<uint8_t>(source.reportRate);
    record[12] = static_cast<uint8_t>(source.activeStage);
    const size_t stages = std::min<size_t>(source.stages.size(), kStages);
    // Stage i lies at 14 + 9i, so stage 4 ends at byte 58, just before the flag at 59; stages past
    // the fifth are ignored.
    for (size_t i = 0; i < stages; ++i)
        PutStage(record.data() + kFirstStage + kStageLength * i, source.stages[i]);
    record[59] = source.flag;
    record[60] = static_cast<uint8_t>(source.width);
    record[61] = static_cast<uint8_t>(source.width >> 8);
    record[62] = static_cast<uint8_t>(source.height);
    record[63] = static_cast<uint8_t>(source.height >> 8);
    // Only the first correction with a nonzero select is written; with none selected, bytes 64 and
    // 65 stay 0.
    const auto selected = std::find_if(source.corrections.begin(), source.corrections.end(),
                                       [](const CorrectInfoEntry& entry) { return entry.select != 0; });
    if (selected != source.corrections.end()) {
        record[64] = selected->minSq;
        record[65] = selected->pixThresh;
    }
    return record;
}

} // namespace MouseSettingsRecord
