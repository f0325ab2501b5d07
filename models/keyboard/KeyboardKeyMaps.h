#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Which device key and which light frame position each of the keyboard's
// 170 page keys has, rebuilt from the device's key table and key map images
// after every read of them.
//
// Page key j's device key is the first device key whose table bytes are j's
// factory bytes, unless an earlier page key has it already: the places
// without a key share their bytes, and one device key must never carry two
// page keys' assignments or colours. Its frame position is that key's key
// map byte, unless the byte is at or above the key count (no LED).
class KeyboardKeyMaps {
public:
    static constexpr int kPageKeys = 170;
    static constexpr size_t kImageLength = 512;
    static constexpr uint8_t kNone = 255;

    using Image = std::array<uint8_t, kImageLength>;

    void Rebuild(const Image& keyTable, const Image& keyMap, int keyCount);

    // kNone for a key outside 0 to 169 or without one.
    int DeviceKey(int pageKey) const;
    int LedPosition(int pageKey) const;
    const std::array<uint8_t, kPageKeys>& PageKeyMap() const { return deviceKey_; }
    const std::array<uint8_t, kPageKeys>& LedMap() const { return led_; }
    // The page key whose LED sits at frame position `position`; -1 for none.
    int PageKeyAt(int position) const;

private:
    std::array<uint8_t, kPageKeys> deviceKey_ = Filled();
    std::array<uint8_t, kPageKeys> led_ = Filled();

    static std::array<uint8_t, kPageKeys> Filled();
};
