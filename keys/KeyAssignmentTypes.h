#pragma once

#include <cstdint>

// The assignment types the key-set page produces or recognises (the type
// byte of a KeyAssignment). Keyboards carry further device-defined types in
// their factory assignments; the page only shows those as the default.
namespace AssignmentType {
constexpr uint8_t kNone = 0x00;
constexpr uint8_t kMouseButton = 0x10; // param1: HID mouse button mask
constexpr uint8_t kSwing = 0x11;       // param1: delay << 4 | speed; param2: count, bit 7 right
constexpr uint8_t kWheel = 0x12;       // param1 as swing; param2: count up, or -count down
constexpr uint8_t kDpi = 0x13;         // param1: 1 up, 2 down, 3 cycle
constexpr uint8_t kFire = 0x14;        // param1: interval; param2: shots
constexpr uint8_t kKey = 0x20;         // param1: HID modifier byte; param2: HID key usage
constexpr uint8_t kMedia = 0x30;       // param1, param2: consumer usage, low and high byte
constexpr uint8_t kSystem = 0x40;      // param1: 1 power, 2 sleep, 4 wake
constexpr uint8_t kMacro = 0x70;       // param1: macro index; param2: repeat mode 0..3
constexpr uint8_t kMacroCycled = 0x71; // param1: macro index; param2: number of cycles
constexpr uint8_t kRecoilKey = 0x72;   // param1: recoil pattern 0..3
constexpr uint8_t kOfficePage = 0xB0;  // device-defined office shortcut

constexpr bool IsMacro(uint8_t type) { return type == kMacro || type == kMacroCycled; }
} // namespace AssignmentType

// The functions of the key-set page; each item of the function combo carries
// its index as user data and page n of the function tabs holds function n.
namespace KeySetFunction {
constexpr int kDefault = 0;
constexpr int kMouseButton = 1;
constexpr int kSwing = 2;
constexpr int kWheel = 3;
constexpr int kDpi = 4;
constexpr int kFire = 5;
constexpr int kKeyboardKey = 6;
constexpr int kMedia = 7;
constexpr int kSystem = 8;
constexpr int kMacro = 9;
constexpr int kRecoilKey = 10;
constexpr int kOfficeShortcut = 11;
constexpr int kCount = 12;
} // namespace KeySetFunction
