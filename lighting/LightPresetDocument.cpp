/*
 * Reads the shipped light preset document and the light configuration document into one kind's
 * lists of mode names, visibility flags, codes and area names, using the preset index to pick that
 * kind's array from each top-level member.
 */
#include "lighting/LightPresetDocument.h"

#include "base/JsonFile.h"
#include "base/JsonRead.h"

namespace LightPresetDocument {

namespace {

const Json::Value& KindList(const Json::Value& document, const char* member, int presetIndex)
{
    // A negative index gets an empty list directly instead of being cast to the unsigned
    // ArrayIndex.
    if (presetIndex < 0)
        return JsonToArray(Json::Value::nullSingleton());
    return JsonToArray(JsonElement(JsonMember(document, member), static_cast<Json::ArrayIndex>(presetIndex)));
}

std::vector<std::string> Names(const Json::Value& list)
{
    std::vector<std::string> names;
    for (const Json::Value& element : list)
        names.push_back(JsonText(element, "LightName"));
    return names;
}

} // namespace

LightPresetModes Read(const std::string& path, int presetIndex)
{
    const Json::Value document = ReadJsonFile(path);
    LightPresetModes modes;
    for (const Json::Value& element : KindList(document, "DefaultLightName", presetIndex)) {
        modes.names.push_back(JsonText(element, "LightName"));
        // A missing visible member counts as shown; the flag is stored as 1 or 0.
        modes.visible.push_back(JsonBool(element, "visible", true) ? 1 : 0);
        modes.codes.push_back(JsonInt(element, "value"));
    }
    modes.areaNames = Names(KindList(document, "AreaLightName", presetIndex));
    return modes;
}

std::vector<std::string> CustomEffectNames(const std::string& path, int presetIndex)
{
    return Names(KindList(ReadJsonFile(path), "LightInfo", presetIndex));
}

} // namespace LightPresetDocument
