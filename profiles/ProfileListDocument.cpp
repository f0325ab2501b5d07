/*
 * Reads, checks, edits and writes a device kind's profile list. Read drops unusable entries and
 * remaps the selection. After that, the accessors check every index against Count. Edits change
 * only the document in memory, so a caller must call Write to keep them. Write stores the whole
 * document, including members it never touched.
 */
#include "profiles/ProfileListDocument.h"

#include "base/JsonFile.h"
#include "base/JsonRead.h"
#include "base/TextConvert.h"
#include "base/Trace.h"
#include "profiles/PlainFileName.h"
#include "profiles/StoredDocument.h"

#include <cstdio>

ProfileListDocument::ProfileListDocument()
{
    // Starting with an empty array and selection 0 means entries() finds an array from the start.
    document_ = Json::Value(Json::objectValue);
    document_["profilelist"] = Json::Value(Json::arrayValue);
    document_["profileselect"] = 0;
}

std::optional<ProfileListDocument> ProfileListDocument::Read(const std::string& path)
{
    StoredDocument stored = ReadStoredDocument(path);
    if (stored.damaged) {
        // The damaged contents are moved aside, so the next Write cannot overwrite them. When the
        // rename fails, the file stays and nothing is traced.
        const std::string kept = path + ".bak";
        if (std::rename(path.c_str(), kept.c_str()) == 0)
            Trace("profile list: %s does not parse; kept as %s", path.c_str(), kept.c_str());
        return std::nullopt;
    }
    // A missing file reads as a null document.
    if (stored.document.isNull())
        return std::nullopt;

    // The selection follows its entry when entries before it are left out.
    const Json::Value& raw = JsonArray(stored.document, "profilelist");
    const int rawSelected = JsonInt(stored.document, "profileselect");
    Json::Value kept(Json::arrayValue);
    int selected = 0;
    for (Json::ArrayIndex i = 0; i < raw.size(); ++i) {
        if (!raw[i].isObject() || !IsPlainFileName(JsonText(raw[i], "profileUUID"))) {
            Trace("profile list: entry %u of %s names no profile file and is left out", i, path.c_str());
            continue;
        }
        // Example: raw entries 0 and 1 are dropped and the selection is 3. Raw entries 2 and 3
        // become 0 and 1, so the selection becomes 1. A selection on a dropped entry, or outside
        // the list, becomes 0.
        if (static_cast<int>(i) == rawSelected)
            selected = static_cast<int>(kept.size());
        kept.append(raw[i]);
    }
    ProfileListDocument list;
    list.document_ = std::move(stored.document);
    list.document_["profilelist"] = std::move(kept);
    list.document_["profileselect"] = selected;
    return list;
}

bool ProfileListDocument::Write(const std::string& path) const
{
    return WriteJsonFile(document_, path);
}

std::string ProfileListDocument::Name(size_t index) const
{
    // Shown as text: a malformed UTF-8 sequence in the file shows as U+FFFD.
    return index < Count() ? ToUtf8(FromUtf8(JsonText(entries()[static_cast<Json::ArrayIndex>(index)], "profilename")))
                           : std::string();
}

std::string ProfileListDocument::Uuid(size_t index) const
{
    return index < Count() ? JsonText(entries()[static_cast<Json::ArrayIndex>(index)], "profileUUID") : std::string();
}

std::vector<std::string> ProfileListDocument::Names() const
{
    std::vector<std::string> names;
    for (size_t i = 0; i < Count(); ++i)
        names.push_back(Name(i));
    return names;
}

int ProfileListDocument::Selected() const
{
    // Checked on each read because SetSelected stores any number. With three entries, 5 or -1
    // reads as 0.
    const int selected = JsonInt(document_, "profileselect");
    return selected >= 0 && static_cast<size_t>(selected) < Count() ? selected : 0;
}

void ProfileListDocument::SetSelected(int index)
{
    document_["profileselect"] = index;
}

void ProfileListDocument::Clear()
{
    // Only the entries are cleared. profileselect keeps its number, and Selected reads it as 0
    // while it is out of range.
    entries() = Json::Value(Json::arrayValue);
}

void ProfileListDocument::Append(const std::string& name, const std::string& uuid)
{
    Json::Value entry(Json::objectValue);
    entry["profilename"] = name;
    entry["profileUUID"] = uuid;
    // New entries carry the same link members as entries read from a file, set as unlinked.
    entry["profileislink"] = 0;
    entry["profilelinkmame"] = "";
    entries().append(std::move(entry));
}

void ProfileListDocument::Remove(size_t index)
{
    Json::Value removed;
    // An index outside the list is ignored. profileselect is not adjusted, so the caller must
    // reset it after removing an entry before the selection.
    if (index < Count())
        entries().removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
}

void ProfileListDocument::SetName(size_t index, const std::string& name)
{
    if (index < Count())
        entries()[static_cast<Json::ArrayIndex>(index)]["profilename"] = name;
}

int ProfileListDocument::Find(const std::string& uuid, int hint) const
{
    // A stale hint falls back to the scan. Hint 2 for an entry that has moved to 0 returns 0.
    if (hint >= 0 && Uuid(static_cast<size_t>(hint)) == uuid)
        return hint;
    // With duplicate UUIDs the first match wins, unless the hint points at another one.
    for (size_t i = 0; i < Count(); ++i)
        if (Uuid(i) == uuid)
            return static_cast<int>(i);
    return -1;
}
