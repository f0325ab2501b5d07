// The mouse's key table, macros and recoil patterns.
#include "models/mouse/CKestrelMouseDevice.h"

#include "base/JsonFile.h"
#include "base/JsonRead.h"
#include "models/mouse/DownloadImage.h"
#include "profiles/PlainFileName.h"

#include <algorithm>
#include <optional>

namespace {

constexpr uint8_t kMacroType = 0x70;
constexpr uint8_t kMacroRepeatType = 0x71;
constexpr int kShootPatterns = 4;
constexpr size_t kMaxImageLength = 0xFFFF;
constexpr int kDownloadFailed = -1;

bool IsMacro(uint8_t type)
{
    return type == kMacroType || type == kMacroRepeatType;
}

// The identifiers of the macro list ("macro.config"), in list order; nothing
// when the list cannot be read.
std::optional<std::vector<std::string>> MacroGuids(const std::string& folder)
{
    const Json::Value document = ReadJsonFile(folder + "macro.config");
    if (!document.isObject())
        return std::nullopt;
    std::vector<std::string> guids;
    for (const Json::Value& entry : JsonArray(document, "MacroInfo"))
        guids.push_back(JsonText(entry, "Guid"));
    return guids;
}

} // namespace

std::vector<int> CKestrelMouseDevice::GetMacroRecords()
{
    const size_t macros = MacroGuids(UserFolder()).value_or(std::vector<std::string>{}).size();
    std::vector<int> used;
    for (int button = 0; button < kPageButtons && static_cast<size_t>(button) < assignments_.size(); ++button) {
        if (pageButtonMap_[static_cast<size_t>(button)] == kNoDeviceKey)
            continue;
        const KeyAssignment& current = assignments_[static_cast<size_t>(button)].current;
        if (IsMacro(current.type) && current.param1 < macros &&
            std::find(used.begin(), used.end(), current.param1) == used.end())
            used.push_back(current.param1);
    }
    return used;
}

int CKestrelMouseDevice::WriteKeyAssignments(int bank, const std::vector<KeyAssignmentEntry>& assignments)
{
    DeviceDriver& driver = Driver();
    if (!driver.IsCommandOpen())
        return 0;
    if (driver.ViaReceiver() && !IsLinkUp())
        return 0;
    DeviceProtocol& channel = driver.CommandChannel();
    MouseDeviceInfo info;
    const int result = channel.ReadDeviceInfo(info.bytes.data());
    if (result != kResultOk)
        return result;
    info_ = info;
    std::array<uint8_t, kKeyTableLength> table{};
    const size_t valid = std::min<size_t>(static_cast<size_t>(info_.KeyCount()) * 3, kKeyTableLength);
    std::copy_n(keyTable_.begin(), valid, table.begin());

    const size_t macros = MacroGuids(UserFolder()).value_or(std::vector<std::string>{}).size();
    std::vector<int> used;
    for (int button = 0; button < kPageButtons && static_cast<size_t>(button) < assignments.size(); ++button) {
        const int key = pageButtonMap_[static_cast<size_t>(button)];
        if (key == kNoDeviceKey || static_cast<size_t>(key) * 3 + 3 > valid)
            continue;
        const KeyAssignmentEntry& entry = assignments[static_cast<size_t>(button)];
        KeyAssignment assignment = entry.current;
        if (IsMacro(assignment.type)) {
            if (assignment.param1 < macros) {
                // The device numbers macros by their place in its macro memory.
                auto found = std::find(used.begin(), used.end(), assignment.param1);
                if (found == used.end())
                    found = used.insert(used.end(), assignment.param1);
                assignment.param1 = static_cast<uint8_t>(found - used.begin());
            } else {
                assignment = entry.standard;
            }
        }
        uint8_t* slot = table.data() + 3 * key;
        slot[0] = assignment.type;
        slot[1] = assignment.param1;
        slot[2] = assignment.param2;
    }
    if (driver.ViaReceiver() && !IsLinkUp())
        return 0;
    int written = channel.BeginTransfer();
    if (written == kResultOk)
        written = channel.WriteKeyTable(table.data(), static_cast<unsigned>(bank));
    if (written == kResultOk) {
        keyTable_ = table;
        written = channel.EndTransfer();
    }
    return written;
}

int CKestrelMouseDevice::WriteKeyLights(int bank)
{
    return WriteKeyAssignments(bank, assignments_);
}

int CKestrelMouseDevice::WriteMacros(const std::vector<int>& usedMacros)
{
    // 0 is these downloads' success: a closed channel, a silent mouse or a
    // failed read must never read as it.
    DeviceDriver& driver = Driver();
    if (!driver.IsCommandOpen())
        return kDownloadFailed;
    if (driver.ViaReceiver() && !IsLinkUp())
        return kDownloadFailed;
    DeviceProtocol& channel = driver.CommandChannel();
    MouseDeviceInfo info;
    if (channel.ReadDeviceInfo(info.bytes.data()) != kResultOk)
        return kDownloadFailed;
    info_ = info;
    const std::optional<std::vector<std::string>> guids = MacroGuids(UserFolder());
    if (usedMacros.empty())
        return 0;
    if (!guids)
        return kDownloadFailed;
    std::vector<DownloadImage::Entry> entries;
    for (int index : usedMacros) {
        const std::string guid =
            index >= 0 && static_cast<size_t>(index) < guids->size() ? (*guids)[static_cast<size_t>(index)] : "";
        // Only a plain name may pick a file beside the list.
        entries.push_back(IsPlainFileName(guid) ? DownloadImage::ReadEventsFile(UserFolder() + guid + ".mac")
                                                : DownloadImage::Entry{});
    }
    const size_t total = DownloadImage::Length(entries);
    const size_t capacity = static_cast<size_t>(info_.MacroCapacity());
    if (total > capacity)
        return static_cast<int>((total - capacity) / 4 + 1);
    const std::vector<uint8_t> image = DownloadImage::Build(entries);
    if (driver.ViaReceiver() && !IsLinkUp())
        return kDownloadFailed;
    int result = channel.BeginTransfer();
    if (result == kResultOk)
        result = channel.WriteMacroMemory(image.data(), image.size());
    if (result == kResultOk)
        result = channel.EndTransfer();
    return result == kResultOk ? 0 : (result == kResultNoReply ? kDownloadFailed : result);
}

int CKestrelMouseDevice::WriteShootPatterns()
{
    // 0 is these downloads' success: a closed channel, a silent mouse or a
    // failed read must never read as it.
    DeviceDriver& driver = Driver();
    if (!driver.IsCommandOpen())
        return kDownloadFailed;
    if (driver.ViaReceiver() && !IsLinkUp())
        return kDownloadFailed;
    DeviceProtocol& channel = driver.CommandChannel();
    MouseDeviceInfo info;
    if (channel.ReadDeviceInfo(info.bytes.data()) != kResultOk)
        return kDownloadFailed;
    info_ = info;
    std::vector<DownloadImage::Entry> entries;
    for (int pattern = 0; pattern < kShootPatterns; ++pattern)
        entries.push_back(DownloadImage::ReadEventsFile(UserFolder() + "ShootData_" + std::to_string(pattern) + ".Shoot"));
    if (DownloadImage::Length(entries) > kMaxImageLength)
        return kDownloadFailed;
    const std::vector<uint8_t> image = DownloadImage::Build(entries);
    int result = channel.BeginTransfer();
    if (result == kResultOk)
        result = channel.WriteShootMemory(image.data(), image.size());
    if (result == kResultOk)
        result = channel.EndTransfer();
    return result == kResultOk ? 0 : (result == kResultNoReply ? kDownloadFailed : result);
}
