/*
 * Keeps the date of the last update check as a string in a small JSON file in the application data
 * folder. It also formats today's local date in the same form that Write stores.
 */
#include "update/CheckDateFile.h"

#include "base/AppFolders.h"
#include "base/JsonFile.h"
#include "base/JsonRead.h"

#include <ctime>

namespace CheckDateFile {

std::string DefaultPath()
{
    return AppDataFolder() + "updatetime.config";
}

std::string Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is used rather than localtime so no shared static buffer is involved. tm_year
    // counts from 1900 and tm_mon from 0, which is why the offsets are added.
    localtime_r(&now, &local);
    return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
           std::to_string(local.tm_mday);
}

std::string Read(const std::string& path)
{
    const Json::Value document = ReadJsonFile(path);
    // A missing file, object or member gives a value that is not a string, so the result is "".
    const Json::Value& value = JsonMember(JsonObject(document, "updatelasttime"), "value");
    return value.isString() ? value.asString() : std::string();
}

bool Write(const std::string& path, const std::string& date)
{
    // The file is rebuilt from scratch, so any other members it held are lost.
    Json::Value document(Json::objectValue);
    document["updatelasttime"]["value"] = date;
    return WriteJsonFile(document, path);
}

} // namespace CheckDateFile
