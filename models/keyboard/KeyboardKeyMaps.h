#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Which device key and which light frame position each of the keyboard's
// 170 page keys has, rebuilt from the device's key table and key map images
// after every read of them.
//
// A device key is a physical key: once a page key has one, it keeps it over
// later reads of the same keyboard (same key count), whatever the key does
// now. Otherwise the table's bytes tell: first the bytes this program wrote
// for a reassigned page key (`written`), then page key j's factory bytes.
// Without that, a key given a macro or another key's function lost its
// device key at the next read, so its macro was never written again and the
// key could not be set back.
//
// By its factory bytes, page key j takes the first device key holding them,
// unless an earlier page key has it already: the places without a key share
// their bytes, and one device key must never carry two page keys'
// assignments or colours. Its frame position is that key's key map byte,
// unless the byte is at or above the key count (no LED).
class KeyboardKeyMaps {
public:
    static constexpr int kPageKeys = 170;
    static constexpr size_t kImageLength = 512;
    static constexpr uint8_t kNone = 255;

    using Image = std::array<uint8_t, kImageLength>;
    // Each page key's three table bytes as this program writes them.
    using KeyBytes = std::array<std::array<uint8_t, 3>, kPageKeys>;

    void Rebuild(const Image& keyTable, const Image& keyMap, int keyCount, const KeyBytes* written = nullptr);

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
    int keyCount_ = 0;

    static std::array<uint8_t, kPageKeys> Filled();
};
