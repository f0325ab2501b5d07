/*
 * Reads an image's size without decoding its pixels: the file must begin with the PNG signature
 * followed by an IHDR chunk, whose width and height become a LoadedImage.
 */
#include "ui/HeadlessImageLoader.h"

#include "base/RegularFile.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ui {

std::shared_ptr<LoadedImage> HeadlessImageLoader::Load(const std::string& path)
{
    std::string bytes;
    if (!ReadRegularFile(path, bytes))
        return nullptr;
    // The header is zero-filled, and a file shorter than 24 bytes is refused below, before
    // anything is read from the zero padding.
    std::array<unsigned char, 24> header{};
    const size_t got = std::min(bytes.size(), header.size());
    std::memcpy(header.data(), bytes.data(), got);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got < header.size() || std::memcmp(header.data(), signature, 8) != 0 || std::memcmp(&header[12], "IHDR", 4) != 0)
        return nullptr;
    // Reads a big-endian 32-bit field; a value with the top bit set turns negative in the cast.
    auto be32 = [&](size_t at) {
        return static_cast<int>((static_cast<uint32_t>(header[at]) << 24) | (static_cast<uint32_t>(header[at + 1]) << 16) |
                                (static_cast<uint32_t>(header[at + 2]) << 8) | header[at + 3]);
    };
    const int width = be32(16);
    const int height = be32(20);
    // Zero or negative sizes, including those large values, yield no image.
    if (width <= 0 || height <= 0)
        return nullptr;
    return std::make_shared<LoadedImage>(width, height);
}

} // namespace ui
