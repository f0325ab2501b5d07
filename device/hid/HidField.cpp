/*
 * Reads a report field of 1 to 32 bits, least significant bit first, and refuses any field that
 * would run past the data.
 */
#include "device/hid/HidField.h"

bool HidField::Extract(const uint8_t* data, size_t length, uint32_t bit, uint32_t size, uint32_t& value)
{
    if (size == 0 || size > 32)
        return false;
    // Summed in 64 bits so that a bit offset near the top of uint32_t cannot wrap and pass the
    // check.
    const uint64_t end = static_cast<uint64_t>(bit) + size;
    if (end > static_cast<uint64_t>(length) * 8)
        return false;
    uint64_t result = 0;
    for (uint32_t i = 0; i < size; ++i) {
        const uint64_t at = bit + i;
        if (data[at / 8] & (1u << (at % 8)))
            result |= uint64_t{1} << i;
    }
    value = static_cast<uint32_t>(result);
    return true;
}
