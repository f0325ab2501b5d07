#include "keys/MacroListDocument.h"

#include "base/JsonFile.h"
#include "base/JsonRead.h"
#include "base/TextConvert.h"
#include "base/Trace.h"
#include "profiles/PlainFileName.h"
#include "profiles/StoredDocument.h"

#include <cstdio>

std::optional<MacroListDocument> MacroListDocument::Read(const std::string& path)
{
    StoredDocument stored = ReadStoredDocument(path);
    if (stored.damaged) {
        const std::string kept = path + ".bak";
        if (std::rename(path.c_str(), kept.c_str()) == 0)
            Trace("macro list: %s does not parse; kept as %s", path.c_str(), kept.c_str());
        return std::nullopt;
    }
    if (stored.document.isNull())
        return std::nullopt;
    MacroListDocument list;
    const Json::Value& info = JsonArray(stored.document, "MacroInfo");
    for (Json::ArrayIndex i = 0; i < info.size(); ++i)
        // Shown as text: a malformed UTF-8 sequence shows as U+FFFD.
        list.entries_.push_back({ToUtf8(FromUtf8(JsonText(info[i], "MacroName"))), JsonText(info[i], "Guid")});
    return list;
}

bool MacroListDocument::Write(const std::string& path) const
{
    Json::Value document(Json::objectValue);
    Json::Value& info = document["MacroInfo"] = Json::Value(Json::arrayValue);
    for (const Entry& entry : entries_) {
        Json::Value element(Json::objectValue);
        element["MacroName"] = entry.name;
        element["Guid"] = entry.guid;
        info.append(std::move(element));
    }
    return WriteJsonFile(document, path);
}

std::vector<std::string> MacroListDocument::Names() const
{
    std::vector<std::string> names;
    for (const Entry& entry : entries_)
        names.push_back(entry.name);
    return names;
}

int MacroListDocument::Find(const std::string& guid, int hint) const
{
    if (hint >= 0 && static_cast<size_t>(hint) < entries_.size() && entries_[static_cast<size_t>(hint)].guid == guid)
        return hint;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].guid == guid)
            return static_cast<int>(i);
    return -1;
}

void MacroListDocument::Remove(size_t index)
{
    if (index < entries_.size())
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

void MacroListDocument::SetName(size_t index, const std::string& name)
{
    if (index < entries_.size())
        entries_[index].name = name;
}

std::string MacroListDocument::MacroPath(const std::string& folder, const std::string& guid)
{
    return IsPlainFileName(guid) ? folder + guid + kMacroExtension : std::string();
}
