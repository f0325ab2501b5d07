#include "keys/MacroFile.h"

#include "base/FileCopy.h"
#include "base/JsonFile.h"
#include "base/JsonRead.h"

namespace MacroFile {

Json::Value ReadEvents(const std::string& path)
{
    if (path.empty())
        return Json::Value(Json::arrayValue);
    return JsonArray(ReadJsonFile(path), "Events");
}

bool Write(const std::string& path, const std::string& name, const std::string& guid, const Json::Value& events)
{
    if (path.empty())
        return false;
    Json::Value document(Json::objectValue);
    document["MacroName"] = name;
    document["Guid"] = guid;
    document["Events"] = events.isArray() ? events : Json::Value(Json::arrayValue);
    document["Version"] = kVersion;
    return WriteJsonFile(document, path);
}

bool Copy(const std::string& from, const std::string& to)
{
    return CopyFileAtomically(from, to);
}

} // namespace MacroFile
