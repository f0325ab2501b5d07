/*
 * Collects the user's macros that a device's keys name and renumbers those assignments as slots in
 * the device's macro memory. It also builds that memory's image from the macro files. Used gives
 * the starting slot list, ForDevice maps each assignment and may append slots to that same list,
 * and Image then builds from the final list.
 */
#include "models/DeviceMacros.h"

#include "keys/KeyAssignmentTypes.h"
#include "models/mouse/DownloadImage.h"

#include <algorithm>

std::optional<MacroListDocument> DeviceMacros::List(const std::string& folder)
{
    return MacroListDocument::Read(folder + MacroListDocument::kFileName);
}

size_t DeviceMacros::Count(const std::string& folder)
{
    const std::optional<MacroListDocument> list = List(folder);
    return list ? list->Count() : 0;
}

// Walks only the first min(keys, assignments.size()) entries and skips keys that hasDeviceKey
// rejects. It keeps each macro once, in order of first use: keys naming macros 4, 1, 4 give {4,
// 1}.
std::vector<int> DeviceMacros::Used(const std::vector<KeyAssignmentEntry>& assignments, size_t keys, size_t macroCount,
                                    const std::function<bool(size_t)>& hasDeviceKey)
{
    std::vector<int> used;
    for (size_t key = 0; key < keys && key < assignments.size(); ++key) {
        if (!hasDeviceKey(key))
            continue;
        const KeyAssignment& current = assignments[key].current;
        if (AssignmentType::IsMacro(current.type) && current.param1 < macroCount &&
            std::find(used.begin(), used.end(), current.param1) == used.end())
            used.push_back(current.param1);
    }
    return used;
}

// Non-macro assignments pass through unchanged. A macro at or past macroCount becomes the key's
// standard assignment. Otherwise param1 becomes the macro's slot in `used`: with used {4, 1},
// macro 1 becomes 1, and an unseen macro 7 is appended and becomes 2.
KeyAssignment DeviceMacros::ForDevice(const KeyAssignmentEntry& entry, size_t macroCount, std::vector<int>& used)
{
    KeyAssignment assignment = entry.current;
    if (!AssignmentType::IsMacro(assignment.type))
        return assignment;
    if (assignment.param1 >= macroCount)
        return entry.standard;
    auto found = std::find(used.begin(), used.end(), assignment.param1);
    if (found == used.end())
        found = used.insert(used.end(), assignment.param1);
    assignment.param1 = static_cast<uint8_t>(found - used.begin());
    return assignment;
}

int DeviceMacros::Image(const std::string& folder, const std::vector<int>& used, size_t capacity,
                        std::vector<uint8_t>& image)
{
    // An empty list clears the image and succeeds without reading the macro list.
    if (used.empty()) {
        image.clear();
        return 0;
    }
    const std::optional<MacroListDocument> list = List(folder);
    if (!list)
        return kFailed;
    std::vector<DownloadImage::Entry> entries;
    for (int index : used) {
        const bool listed = index >= 0 && static_cast<size_t>(index) < list->Count();
        // An entry whose identifier names no file plays nothing.
        const std::string path =
            listed ? MacroListDocument::MacroPath(folder, list->Entries()[static_cast<size_t>(index)].guid) : "";
        entries.push_back(path.empty() ? DownloadImage::Entry{} : DownloadImage::ReadEventsFile(path));
    }
    const size_t total = DownloadImage::Length(entries);
    // On overflow the image is left untouched, and the excess divided by 4, plus one, is returned:
    // a total of 1030 against a capacity of 1024 gives 6 / 4 + 1 = 2.
    if (total > capacity)
        return static_cast<int>((total - capacity) / 4 + 1);
    image = DownloadImage::Build(entries);
    return 0;
}
