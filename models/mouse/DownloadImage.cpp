/*
 * Builds the byte image of the macro and recoil-pattern container from lists of 4-byte events, and
 * reads one entry's events from a file. Build sizes the image with Length and writes the header.
 * In one pass it then fills the offset table and each entry's block, placing each block right
 * after the one before.
 */
#include "models/mouse/DownloadImage.h"

#include "keys/MacroEvent.h"
#include "keys/MacroFile.h"

#include <algorithm>

namespace {

// Writes the low 16 bits of value, low byte first, at at and at + 1; higher bits are dropped, so a
// length or offset above 65535 is stored truncated.
void PutWord(std::vector<uint8_t>& image, size_t at, size_t value)
{
    image[at] = static_cast<uint8_t>(value);
    image[at + 1] = static_cast<uint8_t>(value >> 8);
}

} // namespace

size_t DownloadImage::Length(const std::vector<Entry>& entries)
{
    size_t length = kHeaderLength + 6 * entries.size();
    for (const Entry& entry : entries)
        length += 4 * entry.size();
    return length;
}

std::vector<uint8_t> DownloadImage::Build(const std::vector<Entry>& entries)
{
    std::vector<uint8_t> image(Length(entries), 0);
    image[0] = 0xAA;
    image[1] = 0x55;
    PutWord(image, 2, image.size());
    PutWord(image, 4, entries.size());
    // Blocks start right after the offset table. With two entries of 3 and 1 events, the table is
    // at 16-19, the first block at 20 (4 header bytes + 12) and the second at 36, giving 44 bytes,
    // which matches Length's 16 + 12 + 16.
    size_t at = kHeaderLength + 2 * entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        PutWord(image, kHeaderLength + 2 * i, at);
        PutWord(image, at, entries[i].size());
        at += 4;
        for (const Event& event : entries[i]) {
            std::copy(event.begin(), event.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
            at += 4;
        }
    }
    return image;
}

DownloadImage::Entry DownloadImage::ReadEventsFile(const std::string& path)
{
    Entry entry;
    for (const Json::Value& event : MacroFile::ReadEvents(path))
        entry.push_back(PackedMacroEvent::Pack(MacroEvent::FromJson(event)).bytes);
    return entry;
}
