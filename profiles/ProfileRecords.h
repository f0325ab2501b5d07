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
