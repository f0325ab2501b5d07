/*
 * Scans kSupportedDevices from row 0 and returns the first index whose vendor, product, kind and
 * role all match; the interface and collection columns play no part.
 */
#include "device/catalogue/SupportedDevices.h"

int FindEntryRow(uint16_t vendorId, uint16_t productId, uint16_t kind, uint16_t role)
{
    for (std::size_t row = 0; row < kSupportedDevices.size(); ++row) {
        const SupportedDeviceEntry& entry = kSupportedDevices[row];
        if (entry.vendorId == vendorId && entry.productId == productId && entry.kind == kind &&
            entry.role == role)
            return static_cast<int>(row);
    }
    return -1;
}
