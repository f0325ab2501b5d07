#pragma once

#include "device/light/LightInfoRecord.h"

// The ranges of the light record's steps: brightness and speed index the
// five-entry level and speed tables, the direction chooses one of two. A
// record from a profile file or a device may hold anything in these bytes.
namespace LightRecordLimits {

constexpr int kMaxBrightness = 4;
constexpr int kMaxSpeed = 4;

// The record with brightness and speed clamped to their tables and any
// direction other than 0 read as 1; the other fields as they are.
LightInfoRecord Clamped(LightInfoRecord record);

} // namespace LightRecordLimits
