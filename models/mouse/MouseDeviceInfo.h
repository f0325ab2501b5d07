#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The mouse's 34-byte device information record as ReadDeviceInfo gives it.
struct MouseDeviceInfo {
    static constexpr size_t kLength = 34;
    // The sensor whose DPI steps above 48 count 200 DPI each.
    static constexpr uint16_t kCoarseStepSensor = 0x3325;

    std::array<uint8_t, kLength> bytes{};

    // The key table holds 3 bytes per key.
    int KeyCount() const { return bytes[5]; }
    // Macro memory in bytes (the record gives 128-byte units).
    int MacroCapacity() const { return bytes[6] * 128; }
    uint16_t Sensor() const { return Word(9); }
    int DpiStep() const { return bytes[11]; }
    // The DPI sliders' maximum.
    int DpiSteps() const { return Word(12); }
    int MinimumDpi() const { return Word(14); }

private:
    uint16_t Word(size_t at) const { return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)); }
};
