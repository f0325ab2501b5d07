#pragma once

#include <cstdint>
#include <string>

// The records a profile document holds besides the light effect record
// (device/light/LightInfoRecord.h), the music-lighting record
// (device/light/AudioLightInfoRecord.h), the custom effect step
// (device/light/LightEffectStep.h) and the key assignments
// (device/driver/KeyAssignment.h), which the device side shares.

// One LED's own light effect in the document's light list.
struct LightListEntry {
    uint8_t mode = 0;
    uint8_t brightness = 0;
    uint8_t speed = 0;
    uint8_t direction = 0;
    uint8_t multiColor = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t valid = 0; // 0 for a null element of the list, whose fields are then 0

    bool operator==(const LightListEntry&) const = default;
};

// One DPI stage of the mouse; the mouse keeps it as 9 bytes in this order
// (the 16-bit values little-endian).
struct DpiStageRecord {
    uint8_t enabled = 0; // takes part in DPI cycling
    uint8_t xyFlag = 0;  // separate X and Y values
    uint16_t dpiX = 0;   // in the sensor's DPI steps
    uint16_t dpiY = 0;
    uint8_t red = 0; // the stage's indicator colour
    uint8_t green = 0;
    uint8_t blue = 0;

    bool operator==(const DpiStageRecord&) const = default;
};

// The mouse's pointer settings and its report rate.
struct MouseSystemRecord {
    uint16_t doubleClickTime = 0;
    uint16_t pointerSpeed = 0;
    uint16_t pointerPrecision = 0;
    uint16_t scrollByPage = 0;
    uint16_t wheelLines = 0;
    uint16_t reportRate = 0; // index of the report rate option

    bool operator==(const MouseSystemRecord&) const = default;
};

// A movement correction preset of the mouse.
struct CorrectInfoEntry {
    uint8_t pixThresh = 0;
    uint8_t minSq = 0;
    uint8_t select = 0; // the first entry with select not 0 is the one in use
    std::string name;

    bool operator==(const CorrectInfoEntry&) const = default;
};

// The keyboard's key repeat, polling rate and lock settings ("SystemStages").
struct KeyboardSystemRecord {
    uint16_t repeatRate = 0;  // "repeat_rate_slider", 0 to 31
    uint16_t repeatDelay = 0; // repeat delay option, 0 to 3
    uint16_t sixKeyFlag = 0;
    uint16_t pollingRate = 0; // polling rate option, 0 to 3
    uint16_t wFlag = 0;
    uint16_t winLockFlag = 0;

    bool operator==(const KeyboardSystemRecord&) const = default;
};

// One key's colour in a custom light group of the keyboard.
struct CustomLightColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;

    bool operator==(const CustomLightColor&) const = default;
};

// The headset's voice changer, equaliser and microphone settings
// ("SystemSetStages").
struct HeadsetSystemRecord {
    int32_t magicEnable = 0;
    int32_t magicType = 0;
    int32_t eqType = 0; // 1 to 12 a preset, 13 the chosen custom curve
    int32_t customEqIndex = 0;
    int32_t micInSelect = 0;
    int32_t micInValue = 0;
    int32_t micMonitorSelect = 0;
    int32_t micMonitorValue = 0;

    bool operator==(const HeadsetSystemRecord&) const = default;
};
