/*
 * Keeps one entry per catalogue row, in catalogue order, so an entry's row in the table is also
 * its row in kSupportedDevices. Interfaces are matched in two steps: first by the four path fields
 * before opening, then by those plus usage page and usage once the interface's capabilities are
 * known.
 */
#include "device/catalogue/DeviceEntryTable.h"

namespace {

bool SameInterface(const SupportedDeviceEntry& a, const SupportedDeviceEntry& b)
{
    return a.vendorId == b.vendorId && a.productId == b.productId &&
           a.interfaceNumber == b.interfaceNumber && a.collectionNumber == b.collectionNumber;
}

bool SameInterfaceAndUsage(const SupportedDeviceEntry& a, const SupportedDeviceEntry& b)
{
    return SameInterface(a, b) && a.usagePage == b.usagePage && a.usage == b.usage;
}

} // namespace

DeviceEntryTable::DeviceEntryTable()
{
    for (size_t row = 0; row < entries_.size(); ++row)
        entries_[row] = DeviceIdentity(kSupportedDevices[row]);
}

bool DeviceEntryTable::IsCandidate(const DeviceIdentity& identity) const
{
    bool catalogued = false;
    // Catalogued when any row has the four values; a free entry with the same four must also
    // exist.
    for (const SupportedDeviceEntry& row : kSupportedDevices)
        catalogued = catalogued || SameInterface(row, identity);
    if (!catalogued)
        return false;
    for (const DeviceIdentity& entry : entries_)
        if (SameInterface(entry, identity) && entry.IsFree())
            return true;
    return false;
}

std::optional<size_t> DeviceEntryTable::ClaimEntry(DeviceIdentity& identity)
{
    const SupportedDeviceEntry* match = nullptr;
    // The first catalogue row with all six values supplies kind and role; when no row matches, the
    // identity is left unchanged.
    for (const SupportedDeviceEntry& row : kSupportedDevices) {
        if (SameInterfaceAndUsage(row, identity)) {
            match = &row;
            break;
        }
    }
    if (!match)
        return std::nullopt;
    identity.kind = match->kind;
    identity.role = match->role;

    // Entries are scanned in row order, so when two free entries share an interface the lower row
    // is claimed first, and a second device of that product takes the next.
    for (size_t row = 0; row < entries_.size(); ++row) {
        DeviceIdentity& entry = entries_[row];
        if (SameInterfaceAndUsage(entry, identity) && entry.IsFree()) {
            entry.connected = 1;
            entry.devicePath = identity.devicePath;
            return row;
        }
    }
    return std::nullopt;
}

void DeviceEntryTable::ReleaseEntry(size_t row)
{
    // Both fields are cleared because IsFree needs connected at zero and an empty path.
    entries_[row].connected = 0;
    entries_[row].devicePath.clear();
}

bool DeviceEntryTable::AllEntriesClaimed() const
{
    for (const DeviceIdentity& entry : entries_)
        if (entry.IsFree())
            return false;
    return true;
}
