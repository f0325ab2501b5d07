#include "keys/ShootPatternFiles.h"

#include "base/FileCopy.h"
#include "base/JsonFile.h"
#include "base/JsonRead.h"
#include "base/Trace.h"
#include "keys/MacroEvent.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace {

bool SlotInRange(int slot)
{
    return slot >= 0 && slot < ShootPattern::kGunCount;
}

bool Exists(const std::string& path)
{
    struct stat info{};
    return lstat(path.c_str(), &info) == 0;
}

void PutWord(std::vector<uint8_t>& image, size_t at, size_t value)
{
    image[at] = static_cast<uint8_t>(value);
    image[at + 1] = static_cast<uint8_t>(value >> 8);
}

// A pattern event as the mouse keeps it; the distance is held to its byte
// rather than wrapped, as the page shows it.
PackedMacroEvent PackShootEvent(const Json::Value& event)
{
    MacroEvent parsed = MacroEvent::FromJson(event);
    parsed.button = static_cast<uint8_t>(std::clamp(JsonInt(event, "Button"), 0, ShootPattern::kMaxDistance));
    return PackedMacroEvent::Pack(parsed);
}

} // namespace

ShootPatternFiles::ShootPatternFiles(std::string userFolder, std::string defaultFolder)
    : userFolder_(std::move(userFolder)), defaultFolder_(std::move(defaultFolder))
{
}

std::string ShootPatternFiles::UserPath(int slot) const
{
    return userFolder_ + ShootPattern::FileName(slot);
}

std::string ShootPatternFiles::DefaultPath(int slot) const
{
    return defaultFolder_ + ShootPattern::FileName(slot);
}

void ShootPatternFiles::KeepBroken(int slot) const
{
    const std::string path = UserPath(slot);
    if (!Exists(path))
        return;
    if (std::rename(path.c_str(), (path + ".bak").c_str()) == 0)
        Trace("pattern file %s unusable, kept as .bak", ShootPattern::FileName(slot).c_str());
}

bool ShootPatternFiles::Prepare(int slot) const
{
    if (!SlotInRange(slot))
        return false;
    if (ShootPattern::IsUsable(ReadJsonFile(UserPath(slot))))
        return true;
    KeepBroken(slot);
    return Restore(slot);
}

ShootPattern::Bullet ShootPatternFiles::LoadBullet(int slot, int bullet) const
{
    if (!SlotInRange(slot))
        return {};
    return ShootPattern::ReadBullet(ReadJsonFile(UserPath(slot)), bullet);
}

bool ShootPatternFiles::SaveBullet(int slot, int bullet, const ShootPattern::Bullet& values) const
{
    if (!SlotInRange(slot))
        return false;
    Json::Value document = ReadJsonFile(UserPath(slot));
    if (!ShootPattern::IsUsable(document)) {
        KeepBroken(slot);
        document = ReadJsonFile(DefaultPath(slot));
    }
    ShootPattern::WriteBullet(document, bullet, values);
    return WriteJsonFile(document, UserPath(slot));
}

bool ShootPatternFiles::Restore(int slot) const
{
    return SlotInRange(slot) && CopyFileAtomically(DefaultPath(slot), UserPath(slot));
}

ShootPatternFiles::ImportResult ShootPatternFiles::Import(int slot, const std::string& path) const
{
    if (!SlotInRange(slot) || path.empty())
        return ImportResult::Failed;
    std::string bytes;
    if (!ReadRegularFile(path, bytes, kMaxImportBytes) || !ParseJsonText(bytes).isObject())
        return ImportResult::Invalid;
    return CopyFileAtomically(path, UserPath(slot)) ? ImportResult::Imported : ImportResult::Failed;
}

bool ShootPatternFiles::Export(int slot, const std::string& path) const
{
    return SlotInRange(slot) && !path.empty() && CopyFileAtomically(UserPath(slot), path);
}

std::vector<uint8_t> BuildShootImage(const std::string& folder)
{
    constexpr size_t kHeader = 16;
    constexpr size_t kSlots = ShootPattern::kGunCount;
    std::vector<std::vector<PackedMacroEvent>> entries(kSlots);
    size_t length = kHeader + 6 * kSlots;
    for (size_t slot = 0; slot < kSlots; ++slot) {
        const Json::Value document = ReadJsonFile(folder + ShootPattern::FileName(static_cast<int>(slot)));
        for (const Json::Value& event : JsonArray(document, "Events")) {
            if (entries[slot].size() == ShootPattern::kEventsPerSlot)
                break;
            if (event.isObject())
                entries[slot].push_back(PackShootEvent(event));
        }
        length += 4 * entries[slot].size();
    }
    std::vector<uint8_t> image(length, 0);
    image[0] = 0xAA;
    image[1] = 0x55;
    PutWord(image, 2, length);
    PutWord(image, 4, kSlots);
    size_t at = kHeader + 2 * kSlots;
    for (size_t slot = 0; slot < kSlots; ++slot) {
        PutWord(image, kHeader + 2 * slot, at);
        PutWord(image, at, entries[slot].size());
        at += 4;
        for (const PackedMacroEvent& event : entries[slot]) {
            std::copy(event.bytes.begin(), event.bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
            at += 4;
        }
    }
    return image;
}
