#include "models/keyboard/KeyboardKeyMaps.h"

#include "models/keyboard/KeyboardKeyTable.h"

#include <algorithm>

std::array<uint8_t, KeyboardKeyMaps::kPageKeys> KeyboardKeyMaps::Filled()
{
    std::array<uint8_t, kPageKeys> map{};
    map.fill(kNone);
    return map;
}

void KeyboardKeyMaps::Rebuild(const Image& keyTable, const Image& keyMap, int keyCount)
{
    // A device key's three bytes and its LED must lie inside the images,
    // and 255 is the marker of "none".
    const int keys = std::clamp(keyCount, 0, std::min<int>(kImageLength / 3, kNone));
    std::array<bool, kImageLength / 3> taken{};
    deviceKey_ = Filled();
    led_ = Filled();
    for (int j = 0; j < kPageKeys; ++j) {
        const KeyboardKeyRow& row = KeyboardKeyTable::kRows[static_cast<size_t>(j)];
        for (int k = 0; k < keys; ++k) {
            const uint8_t* bytes = keyTable.data() + 3 * k;
            if (bytes[0] != row.type || bytes[1] != row.param1 || bytes[2] != row.param2)
                continue;
            if (taken[static_cast<size_t>(k)])
                break;
            taken[static_cast<size_t>(k)] = true;
            deviceKey_[static_cast<size_t>(j)] = static_cast<uint8_t>(k);
            const uint8_t position = keyMap[static_cast<size_t>(k)];
            if (position < keys)
                led_[static_cast<size_t>(j)] = position;
            break;
        }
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
    if (position < 0 || position >= kNone)
        return -1;
    const auto found = std::find(led_.begin(), led_.end(), static_cast<uint8_t>(position));
    return found == led_.end() ? -1 : static_cast<int>(found - led_.begin());
}
