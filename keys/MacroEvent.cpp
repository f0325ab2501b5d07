#include "keys/MacroEvent.h"

#include "base/JsonRead.h"
#include "keys/BoundedNumber.h"

#include <algorithm>

namespace {

constexpr uint8_t kDownBit = 0x80;

uint16_t Clamped(long long value)
{
    return static_cast<uint16_t>(std::clamp<long long>(value, 0, MacroEvent::kMaxDelay));
}

} // namespace

uint16_t MacroEvent::ParseDelay(std::string_view text)
{
    // A negative delay is no delay; it never wraps to a long one.
    return static_cast<uint16_t>(ParseBoundedNumber(text, kMaxDelay));
}

uint16_t MacroEvent::DelayOf(const Json::Value& event)
{
    const Json::Value& delay = JsonMember(event, "Delay");
    if (delay.isString())
        return ParseDelay(delay.asString());
    if (delay.isInt64())
        return Clamped(delay.asInt64());
    if (delay.isUInt64())
        return kMaxDelay;
    return 0;
}

MacroEvent MacroEvent::FromJson(const Json::Value& event)
{
    MacroEvent result;
    result.down = JsonText(event, "Action") == "down";
    result.type = static_cast<uint8_t>(JsonInt(event, "Type") & 0x7F);
    result.button = static_cast<uint8_t>(JsonInt(event, "Button") & 0xFF);
    result.delay = DelayOf(event);
    return result;
}

Json::Value MacroEvent::ToJson() const
{
    Json::Value event(Json::objectValue);
    event["Action"] = down ? "down" : "up";
    event["Button"] = button;
    event["Type"] = type;
    event["Delay"] = DelayText(delay);
    return event;
}

PackedMacroEvent PackedMacroEvent::Pack(const MacroEvent& event)
{
    PackedMacroEvent packed;
    packed.bytes[0] = static_cast<uint8_t>(event.delay & 0xFF);
    packed.bytes[1] = static_cast<uint8_t>(event.delay >> 8);
    packed.bytes[2] = static_cast<uint8_t>((event.type & 0x7F) | (event.down ? kDownBit : 0));
    packed.bytes[3] = event.button;
    return packed;
}
