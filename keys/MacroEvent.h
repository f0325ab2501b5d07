#pragma once

#include <array>
#include <cstdint>
#include <json/value.h>
#include <string>

// The event types of a macro.
namespace MacroEventType {
constexpr uint8_t kMouseButton = 1; // Button: mask 0x01 left, 0x02 right, 0x04 middle, 0x08 back, 0x10 forward
constexpr uint8_t kMoveX = 4;       // Button: distance; "down" to the left, "up" to the right
constexpr uint8_t kMoveY = 5;       // Button: distance; "down" up, "up" down
constexpr uint8_t kModifier = 9;    // Button: HID modifier bit
constexpr uint8_t kKey = 10;        // Button: HID key usage
} // namespace MacroEventType

// One event of a macro (an element of the "Events" array of a macro or recoil
// pattern file): "Action" "down" or "up", "Button", "Type" and "Delay", the
// milliseconds to wait after it, stored as decimal text (an integer in
// recoil pattern files).
struct MacroEvent {
    static constexpr uint16_t kMaxDelay = 65535;

    bool down = false;
    uint8_t type = 0;
    uint8_t button = 0;
    uint16_t delay = 0;

    // Reads any JSON value: members that are missing or of another kind read
    // as 0 or "up"; "Type" and "Button" keep their low 7 and 8 bits.
    static MacroEvent FromJson(const Json::Value& event);
    // "Delay" as a number: decimal text or an integer, clamped to 0..65535;
    // anything else reads as 0.
    static uint16_t DelayOf(const Json::Value& event);
    static std::string DelayText(uint16_t delay) { return std::to_string(delay); }
    // A delay as the user typed it: its digits read as a decimal number,
    // clamped to 0..65535; empty or not a number reads as 0.
    static uint16_t ParseDelay(std::string_view text);

    Json::Value ToJson() const;
};

// An event as a device keeps it in its macro and recoil memory: delay (little
// endian), type with bit 7 set for a press, button.
struct PackedMacroEvent {
    std::array<uint8_t, 4> bytes{};

    static PackedMacroEvent Pack(const MacroEvent& event);
};
