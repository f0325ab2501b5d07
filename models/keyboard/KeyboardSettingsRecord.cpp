/*
 * Converts between the host's light and system state and the keyboard's 26-byte per-profile
 * settings record. Build places each source field at its byte offset and passes the mode through
 * ModeCode. LightFromRecord reads a record back on top of the current state and maps the mode code
 * back through ModeIndex. Speed is stored inverted both ways, so a value from 0 to 4 written by
 * Build reads back unchanged.
 */
#include "models/keyboard/KeyboardSettingsRecord.h"

#include <algorithm>

namespace KeyboardSettingsRecord {

// The music modes become the host-driven code whatever modeCodes holds. A mode with a table entry
// takes that entry, cut to a byte. Any other mode, e.g. 40 with a 30-entry table, is written as
// 40.
uint8_t ModeCode(int mode, std::span<const int> modeCodes)
{
    if (mode == kMusicMode || mode == kLinkedMusicMode)
        return kHostDrivenCode;
    if (mode >= 0 && static_cast<size_t>(mode) < modeCodes.size())
        return static_cast<uint8_t>(modeCodes[static_cast<size_t>(mode)]);
    return static_cast<uint8_t>(mode);
}

// The linear search gives the lowest index when codes repeat. An unfound code comes back
// unchanged, so a mode written as its own index reads back as that index unless a table entry also
// equals it.
int ModeIndex(uint8_t code, std::span<const int> modeCodes)
{
    const auto found = std::find(modeCodes.begin(), modeCodes.end(), static_cast<int>(code));
    if (found != modeCodes.end())
        return static_cast<int>(found - modeCodes.begin());
    return code;
}

Record Build(const Source& source)
{
    Record record{};
    record[0] = source.firstByte;
    record[1] = ModeCode(source.light.mode, source.modeCodes);
    record[2] = source.light.brightness;
    // Speed is held at 4 and then inverted: speed 1 is written as 3, and speed 9 as 0.
    record[3] = static_cast<uint8_t>(4 - std::min<uint8_t>(source.light.speed, 4));
    record[4] = source.light.direction;
    record[5] = source.light.multiColor;
    record[6] = source.light.red;
    record[7] = source.light.green;
    record[8] = source.light.blue;
    record[18] = source.light.subMode;
    record[19] = static_cast<uint8_t>(source.system.wFlag);
    record[20] = static_cast<uint8_t>(source.system.sixKeyFlag);
    record[21] = static_cast<uint8_t>(source.system.winLockFlag);
    record[22] = static_cast<uint8_t>(source.system.pollingRate);
    record[25] = source.light.customGroup;
    return record;
}

LightInfoRecord LightFromRecord(const Record& record, const LightInfoRecord& current, std::span<const int> modeCodes)
{
    LightInfoRecord light = current;
    // The host-driven code names no mode index, so the mode shown now is kept.
    if (record[1] != kHostDrivenCode)
        light.mode = static_cast<uint8_t>(ModeIndex(record[1], modeCodes));
    light.brightness = std::min<uint8_t>(record[2], 4);
    // Undoes Build's inversion after holding the byte at 4: byte 0 gives speed 4, and byte 7 gives
    // speed 0.
    light.speed = static_cast<uint8_t>(4 - std::min<uint8_t>(record[3], 4));
    light.direction = record[4];
    light.multiColor = record[5];
    light.red = record[6];
    light.green = record[7];
    light.blue = record[8];
    light.subMode = record[18];
    light.customGroup = record[25];
    return light;
}

} // namespace KeyboardSettingsRecord
