#include "models/mouse/DownloadImage.h"

#include "base/JsonFile.h"
#include "base/JsonRead.h"

#include <algorithm>
#include <charconv>

namespace {

void PutWord(std::vector<uint8_t>& image, size_t at, size_t value)
{
    image[at] = static_cast<uint8_t>(value);
    image[at + 1] = static_cast<uint8_t>(value >> 8);
}

uint16_t DelayOf(const Json::Value& event)
{
    const Json::Value& delay = JsonMember(event, "Delay");
    long long value = 0;
    if (delay.isString()) {
        const std::string text = delay.asString();
        std::from_chars(text.data(), text.data() + text.size(), value);
    } else {
        value = JsonToInt(delay);
    }
    return static_cast<uint16_t>(std::clamp<long long>(value, 0, 0xFFFF));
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
    const Json::Value document = ReadJsonFile(path);
    for (const Json::Value& event : JsonArray(document, "Events")) {
        const uint16_t delay = DelayOf(event);
        const bool down = JsonText(event, "Action") == "down";
        const uint8_t type = static_cast<uint8_t>((JsonInt(event, "Type") & 0x7F) | (down ? 0x80 : 0));
        entry.push_back({static_cast<uint8_t>(delay), static_cast<uint8_t>(delay >> 8), type,
                         static_cast<uint8_t>(JsonInt(event, "Button"))});
    }
    return entry;
}
