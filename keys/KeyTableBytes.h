#pragma once

#include "device/driver/KeyAssignment.h"

#include <array>
#include <cstdint>

// A key's slot in a device's key table: three bytes, the assignment's type,
// param1 and param2.
inline std::array<uint8_t, 3> KeyTableBytes(const KeyAssignment& assignment)
{
    return {assignment.type, assignment.param1, assignment.param2};
}

inline KeyAssignment FromKeyTableBytes(uint16_t keyIndex, const std::array<uint8_t, 3>& bytes)
{
    return {keyIndex, bytes[0], bytes[1], bytes[2], 0};
}
