#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The container the mouse keeps its macros and its recoil patterns in:
//
//   0   2    0x55AA (bytes 0xAA, 0x55)
//   2   2    total length in bytes
//   4   2    number of entries n
//   6   10   reserved (0)
//   16  2n   each entry's offset from the start of the image
//   ...      per entry: 2 bytes event count c, 2 reserved bytes, c events of 4 bytes
//
// An event is the delay (16-bit), the type with bit 7 set for a press, and
// the button. All numbers little-endian.
namespace DownloadImage {

using Event = std::array<uint8_t, 4>;
using Entry = std::vector<Event>;

constexpr size_t kHeaderLength = 16;

// 16 + 6n + 4 × (all events).
size_t Length(const std::vector<Entry>& entries);
std::vector<uint8_t> Build(const std::vector<Entry>& entries);

// The events of a macro or recoil pattern file (its "Events" array): "Delay"
// as decimal text or a number, "Type", "Action" ("down" sets bit 7 of the
// type) and "Button". A file that is missing or does not parse gives none.
Entry ReadEventsFile(const std::string& path);

} // namespace DownloadImage
