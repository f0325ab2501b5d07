/*
 * Moves the keyboard's system settings and custom light colours between typed records and the
 * profile's JSON document. Each last value read or written is cached in system_, customColors_ or
 * customGroup_. Settings and the group index are read from the present document. Colour reads go
 * through DocumentForEdit, so missing or malformed entries are repaired in place. Writes use
 * EditMember and EditElement, which replace members of the wrong type instead of throwing.
 */
#include "profiles/CKeyboardProfiledata.h"

#include "base/JsonRead.h"
#include "profiles/JsonEdit.h"

#include <algorithm>

namespace {

uint16_t Word(const Json::Value& object, std::string_view key)
{
    // Keeps the low 16 bits, so a stored 70000 reads as 4464.
    return static_cast<uint16_t>(JsonInt(object, key));
}

uint8_t Byte(const Json::Value& object, std::string_view key)
{
    // Keeps the low 8 bits, so a stored 300 reads as 44.
    return static_cast<uint8_t>(JsonInt(object, key));
}

void WriteColor(Json::Value& element, const CustomLightColor& color)
{
    // The element becomes an object first when it was anything else, and all four channels are
    // set.
    EditMember(element, "Red") = color.red;
    EditMember(element, "Green") = color.green;
    EditMember(element, "Blue") = color.blue;
    EditMember(element, "Alpha") = color.alpha;
}

} // namespace

KeyboardSystemRecord CKeyboardProfiledata::GetSystemSettings()
{
    KeyboardSystemRecord record;
    const Json::Value& system = Present("SystemStages");
    if (!system.isNull()) {
        record.repeatRate = Word(system, "Repeat");
        record.repeatDelay = Word(system, "RepeatDelay");
        record.sixKeyFlag = Word(system, "Key6Flag");
        record.pollingRate = Word(system, "PollingRate");
        record.wFlag = Word(system, "WFlag");
        record.winLockFlag = Word(system, "WinFlag");
    }
    system_ = record;
    return system_;
}

void CKeyboardProfiledata::SetSystemSettings(const KeyboardSystemRecord& record)
{
    system_ = record;
    Json::Value& system = EditMember(DocumentForEdit(), "SystemStages");
    EditMember(system, "Repeat") = record.repeatRate;
    EditMember(system, "RepeatDelay") = record.repeatDelay;
    EditMember(system, "Key6Flag") = record.sixKeyFlag;
    EditMember(system, "PollingRate") = record.pollingRate;
    EditMember(system, "WFlag") = record.wFlag;
    EditMember(system, "WinFlag") = record.winLockFlag;
}

std::vector<CustomLightColor> CKeyboardProfiledata::GetCustomLightColors(int group, int count)
{
    // A negative count gives an empty list instead of a huge size_t.
    const auto keys = static_cast<size_t>(std::max(count, 0));
    // The cache is reset before the group check, so an invalid group still caches and returns
    // `count` zero colours.
    customColors_.assign(keys, CustomLightColor{});
    if (!IsCustomGroup(group))
        return customColors_;
    // The edit path creates CustomLightMode, LightColorInfo and the group's array when any is
    // missing.
    Json::Value& colors = EditElement(EditMember(EditMember(DocumentForEdit(), "CustomLightMode"), "LightColorInfo"),
                                      static_cast<Json::ArrayIndex>(group));
    for (size_t j = 0; j < keys; ++j) {
        Json::Value& element = EditElement(colors, static_cast<Json::ArrayIndex>(j));
        // A null entry (from growth) or one of another type is written as zeros, and its cached
        // colour stays zero.
        if (!element.isObject()) {
            WriteColor(element, CustomLightColor{});
            continue;
        }
        customColors_[j] = {Byte(element, "Red"), Byte(element, "Green"), Byte(element, "Blue"),
                            Byte(element, "Alpha")};
    }
    return customColors_;
}

void CKeyboardProfiledata::SetCustomLightColors(const std::vector<CustomLightColor>& colors, int group)
{
    // An invalid group leaves both the cache and the document untouched.
    if (!IsCustomGroup(group))
        return;
    customColors_ = colors;
    Json::Value& list = EditElement(EditMember(EditMember(DocumentForEdit(), "CustomLightMode"), "LightColorInfo"),
                                    static_cast<Json::ArrayIndex>(group));
    for (size_t i = 0; i < colors.size(); ++i)
        WriteColor(EditElement(list, static_cast<Json::ArrayIndex>(i)), colors[i]);
}

int CKeyboardProfiledata::GetCustomLightGroup()
{
    // Read from the present document, so a missing CustomLightMode is not created.
    customGroup_ = JsonInt(Present("CustomLightMode"), "CustomLightModeGroupIndex");
    return customGroup_;
}

void CKeyboardProfiledata::SetCustomLightGroup(int group)
{
    customGroup_ = group;
    // Creates CustomLightMode when it is missing, so HasCustomLightMode answers true afterwards.
    EditMember(EditMember(DocumentForEdit(), "CustomLightMode"), "CustomLightModeGroupIndex") = group;
}

bool CKeyboardProfiledata::HasCustomLightMode() const
{
    return Present("CustomLightMode").isObject();
}
