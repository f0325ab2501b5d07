/*
 * Rebuilds, after each read of the keyboard's images, which device key and which frame position
 * each page key has, and answers lookups from those two tables. Rebuild gives out device keys in
 * three passes of falling priority, and each pass skips a device key that is already taken. The
 * passes are: the key a page key had before, then the device key holding the bytes this program
 * wrote for it, then the first device key holding its factory bytes. Last, it reads each assigned
 * key's LED from the key map, and the lookups only read the arrays Rebuild leaves behind.
 */
#include "models/keyboard/KeyboardKeyMaps.h"

#include "models/keyboard/KeyboardKeyTable.h"

#include <algorithm>

std::array<uint8_t, KeyboardKeyMaps::kPageKeys> KeyboardKeyMaps::Filled()
{
    std::array<uint8_t, kPageKeys> map{};
    map.fill(kNone);
    return map;
}

void KeyboardKeyMaps::Rebuild(const Image& keyTable, const Image& keyMap, int keyCount, const KeyBytes* written)
{
    // A device key's three bytes and its LED must lie inside the images,
    // and 255 is the marker of "none".
    const int keys = std::clamp(keyCount, 0, std::min<int>(kImageLength / 3, kNone));
    std::array<bool, kImageLength / 3> taken{};
    std::array<uint8_t, kPageKeys> previous = deviceKey_;
    // A different key count drops the earlier assignments, so no device key is carried over from
    // another keyboard.
    if (keys != keyCount_)
        previous = Filled();
    keyCount_ = keys;
    deviceKey_ = Filled();
    led_ = Filled();
    const auto holds = [&](int k, uint8_t type, uint8_t param1, uint8_t param2) {
        const uint8_t* bytes = keyTable.data() + 3 * k;
        return bytes[0] == type && bytes[1] == param1 && bytes[2] == param2;
    };
    const auto take = [&](int j, int k) {
        taken[static_cast<size_t>(k)] = true;
        deviceKey_[static_cast<size_t>(j)] = static_cast<uint8_t>(k);
    };
    for (int j = 0; j < kPageKeys; ++j) {
        const int k = previous[static_cast<size_t>(j)];
        if (k < keys && !taken[static_cast<size_t>(k)])
            take(j, k);
    }
    if (written) {
        for (int j = 0; j < kPageKeys; ++j) {
            const KeyboardKeyRow& row = KeyboardKeyTable::kRows[static_cast<size_t>(j)];
            const auto& bytes = (*written)[static_cast<size_t>(j)];
            if (deviceKey_[static_cast<size_t>(j)] != kNone ||
                (bytes[0] == row.type && bytes[1] == row.param1 && bytes[2] == row.param2))
                continue;
            for (int k = 0; k < keys; ++k)
                if (!taken[static_cast<size_t>(k)] && holds(k, bytes[0], bytes[1], bytes[2])) {
                    take(j, k);
                    break;
                }
        }
    }
    for (int j = 0; j < kPageKeys; ++j) {
        if (deviceKey_[static_cast<size_t>(j)] != kNone)
            continue;
        const KeyboardKeyRow& row = KeyboardKeyTable::kRows[static_cast<size_t>(j)];
        for (int k = 0; k < keys; ++k) {
            if (!holds(k, row.type, row.param1, row.param2))
                continue;
            if (!taken[static_cast<size_t>(k)])
                take(j, k);
            // Stops at the first device key holding the factory bytes even when that key is taken.
            // The page key is then left without one and does not take a later key with the same
            // bytes.
            break;
        }
    }
    for (int j = 0; j < kPageKeys; ++j) {
        const int k = deviceKey_[static_cast<size_t>(j)];
        if (k == kNone)
            continue;
        const uint8_t position = keyMap[static_cast<size_t>(k)];
        if (position < keys)
            led_[static_cast<size_t>(j)] = position;
    }
}

int KeyboardKeyMaps::DeviceKey(int pageKey) const
{
    return pageKey >= 0 && pageKey < kPageKeys ? deviceKey_[static_cast<size_t>(pageKey)] : kNone;
}

int KeyboardKeyMaps::LedPosition(int pageKey) const
{
    return pageKey >= 0 && pageKey < kPageKeys ? led_[static_cast<size_t>(pageKey)] : kNone;
}

int KeyboardKeyMaps::PageKeyAt(int position) const
{
    // Position 255 and above returns -1 without searching, since 255 is the marker every unmapped
    // entry holds.
    if (position < 0 || position >= kNone)
        return -1;
    const auto found = std::find(led_.begin(), led_.end(), static_cast<uint8_t>(position));
    return found == led_.end() ? -1 : static_cast<int>(found - led_.begin());
}
