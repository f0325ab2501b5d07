/*
 * Moves the headset's settings between typed records and the profile's JSON document. Most reads
 * use the present document through Present. GetEqValues and GetCustomEqValues go through
 * DocumentForEdit, so reading a missing preset row creates it filled with zeros. Writes go through
 * EditMember and EditElement, which replace a member of the wrong type instead of throwing. EqRow
 * turns an equaliser type code into a preset row before any access. ReadBands and WriteBands
 * handle the ten band values of both presets and custom curves. system_ is overwritten on every
 * settings read and write.
 */
#include "profiles/CHs6533Profiledata.h"

#include "base/JsonRead.h"
#include "profiles/JsonEdit.h"

#include <algorithm>

namespace {

bool IsCustomCurve(int index)
{
    // With kCustomCurveCount 20, only indexes 0 to 19 pass. Get and Set refuse any other index.
    return index >= 0 && index < CHs6533Profiledata::kCustomCurveCount;
}

} // namespace

int CHs6533Profiledata::EqRow(int eqType)
{
    // Type 13 has no preset row. Callers treat -1 as nothing to read or write.
    if (eqType == kCustomEqType)
        return -1;
    // Any other code falls back to row 1, so types 0 and 15 both use row 1. Row 0 of EQHzValueInfo
    // is never chosen.
    return eqType >= 1 && eqType <= 12 ? eqType : 1;
}

HeadsetSystemRecord CHs6533Profiledata::GetSystemSettings()
{
    HeadsetSystemRecord record;
    // Without SystemSetStages, every field keeps the value of a default-constructed record.
    const Json::Value& system = Present("SystemSetStages");
    if (!system.isNull()) {
        record.magicEnable = JsonInt(system, "MagicEnable");
        record.magicType = JsonInt(system, "MagicType");
        record.eqType = JsonInt(system, "EqType");
        record.customEqIndex = JsonInt(system, "CustomEqSeletIndex");
        record.micInSelect = JsonInt(system, "MicInSelect");
        record.micInValue = JsonInt(system, "MicInValue");
        record.micMonitorSelect = JsonInt(system, "MicMoniterSelect");
        record.micMonitorValue = JsonInt(system, "MicMoniterValue");
    }
    // The cache is replaced even when the section is missing, so it never keeps the previous
    // profile's values.
    system_ = record;
    return system_;
}

void CHs6533Profiledata::SetSystemSettings(const HeadsetSystemRecord& record)
{
    system_ = record;
    // A SystemSetStages that is not an object becomes one first, so all eight members are written.
    Json::Value& system = EditMember(DocumentForEdit(), "SystemSetStages");
    EditMember(system, "MagicEnable") = record.magicEnable;
    EditMember(system, "MagicType") = record.magicType;
    EditMember(system, "EqType") = record.eqType;
    EditMember(system, "CustomEqSeletIndex") = record.customEqIndex;
    EditMember(system, "MicInSelect") = record.micInSelect;
    EditMember(system, "MicInValue") = record.micInValue;
    EditMember(system, "MicMoniterSelect") = record.micMonitorSelect;
    EditMember(system, "MicMoniterValue") = record.micMonitorValue;
}

std::vector<int> CHs6533Profiledata::ReadBands(Json::Value& row)
{
    std::vector<int> values;
    // A row that is not an array is rebuilt. EditElement makes it an array, and each of the ten
    // elements gets "value" 0, so the next save writes a full row.
    if (!row.isArray()) {
        for (Json::ArrayIndex i = 0; i < kBandCount; ++i)
            EditMember(EditElement(row, i), "value") = 0;
        return std::vector<int>(kBandCount, 0);
    }
    // Exactly ten values are read by position, whatever the stored array's length.
    for (Json::ArrayIndex i = 0; i < kBandCount; ++i)
        values.push_back(JsonInt(JsonElement(row, i), "value"));
    return values;
}

void CHs6533Profiledata::WriteBands(Json::Value& row, const std::vector<int>& values)
{
    // Values past ten are dropped, and a short list leaves the later bands alone. Writing {1,2,3}
    // changes bands 0 to 2 only.
    const size_t count = std::min(values.size(), static_cast<size_t>(kBandCount));
    for (size_t i = 0; i < count; ++i)
        EditMember(EditElement(row, static_cast<Json::ArrayIndex>(i)), "value") = values[i];
}

std::vector<int> CHs6533Profiledata::GetEqValues(int eqType)
{
    const int row = EqRow(eqType);
    if (row < 0)
        return {};
    // Reaching the row through the edit path creates EQHzValueInfo and the row when they are
    // missing.
    return ReadBands(EditElement(EditMember(DocumentForEdit(), "EQHzValueInfo"), static_cast<Json::ArrayIndex>(row)));
}

void CHs6533Profiledata::SetEqValues(int eqType, const std::vector<int>& values)
{
    const int row = EqRow(eqType);
    if (row < 0)
        return;
    WriteBands(EditElement(EditMember(DocumentForEdit(), "EQHzValueInfo"), static_cast<Json::ArrayIndex>(row)), values);
}

std::vector<std::string> CHs6533Profiledata::GetCustomEqNames()
{
    std::vector<std::string> names;
    // Names keep their stored order, so name i belongs to curve i of CustomEQHzValueInfo.
    for (const Json::Value& element : JsonToArray(Present("CustomEQNameInfo")))
        names.push_back(JsonText(element, "Name"));
    return names;
}

void CHs6533Profiledata::SetCustomEqNames(const std::vector<std::string>& names)
{
    // The whole list is replaced. Old elements past the new count are dropped, along with any
    // other members the old elements carried.
    Json::Value list(Json::arrayValue);
    for (const std::string& name : names) {
        Json::Value element(Json::objectValue);
        element["Name"] = name;
        list.append(element);
    }
    EditMember(DocumentForEdit(), "CustomEQNameInfo") = list;
}

std::vector<int> CHs6533Profiledata::GetCustomEqValues(int index)
{
    // An index past the stored curves reads as zeros and adds nothing.
    const Json::Value& present = Present("CustomEQHzValueInfo");
    // The size is checked on the present document first so a read never grows it. Index 5 with
    // three stored curves returns ten zeros and leaves the document untouched.
    if (!IsCustomCurve(index) || !present.isArray() || static_cast<Json::ArrayIndex>(index) >= present.size())
        return std::vector<int>(kBandCount, 0);
    // Only an element that already exists reaches ReadBands, which still repairs it when it is not
    // an array.
    return ReadBands(
        EditElement(EditMember(DocumentForEdit(), "CustomEQHzValueInfo"), static_cast<Json::ArrayIndex>(index)));
}

void CHs6533Profiledata::SetCustomEqValues(int index, const std::vector<int>& values)
{
    // A write may reach past the stored curves. Writing index 4 with two curves stored makes
    // elements 2 and 3 null.
    if (!IsCustomCurve(index))
        return;
    WriteBands(EditElement(EditMember(DocumentForEdit(), "CustomEQHzValueInfo"), static_cast<Json::ArrayIndex>(index)),
               values);
}

void CHs6533Profiledata::RemoveCustomEqValues(int index)
{
    const Json::Value& present = Present("CustomEQHzValueInfo");
    // An index outside the stored array leaves the document unchanged.
    if (!present.isArray() || index < 0 || static_cast<Json::ArrayIndex>(index) >= present.size())
        return;
    Json::Value removed;
    // removeIndex shifts the later curves down, so curve i+1 becomes curve i, as the names list
    // does when its entry is removed.
    DocumentForEdit()["CustomEQHzValueInfo"].removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
}
