#include "lighting/LightRecordLimits.h"

#include <algorithm>

namespace LightRecordLimits {

LightInfoRecord Clamped(LightInfoRecord record)
{
    record.brightness = std::min<uint8_t>(record.brightness, kMaxBrightness);
    record.speed = std::min<uint8_t>(record.speed, kMaxSpeed);
    record.direction = record.direction != 0 ? 1 : 0;
    return record;
}

} // namespace LightRecordLimits
