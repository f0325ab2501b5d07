/*
 * Reads and writes single members of the settings document, going back to the file at path_ on
 * every call, so nothing is kept between calls.
 */
#include "app/SettingsStore.h"

#include "base/AppFolders.h"
#include "base/JsonFile.h"
#include "base/JsonRead.h"

std::string SettingsStore::DefaultPath()
{
    return ConfigFolder() + "settings.json";
}

std::optional<int> SettingsStore::ReadInt(std::string_view name) const
{
    const Json::Value document = ReadJsonFile(path_);
    const Json::Value& value = JsonMember(document, name);
    // Only integral JSON values count; text, other kinds and a missing member all read as nothing.
    if (!value.isIntegral())
        return std::nullopt;
    return JsonToInt(value);
}

std::optional<std::string> SettingsStore::ReadText(std::string_view name) const
{
    const Json::Value document = ReadJsonFile(path_);
    const Json::Value& value = JsonMember(document, name);
    if (!value.isString())
        return std::nullopt;
    return value.asString();
}

bool SettingsStore::WriteInt(std::string_view name, int value)
{
    Json::Value document = ReadJsonFile(path_);
    // A top level that is not an object is replaced by an empty object before the member is set,
    // dropping whatever it held.
    if (!document.isObject())
        document = Json::Value(Json::objectValue);
    document[std::string(name)] = value;
    return WriteJsonFile(document, path_);
}
