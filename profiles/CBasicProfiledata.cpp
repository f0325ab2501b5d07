/*
 * Holds one device's profile document in memory and moves it between typed records and JSON files.
 * Load fills one of two slots, the current document or the other one, from a profile file. When
 * that file has no device document it falls back to the defaults file's, and stores that fallback
 * in the profile file when the file parses. Get methods read the current document and cache what
 * they read, Set methods change only the in-memory document, and Save or SaveOtherProfile merge a
 * slot back into its file through WriteDeviceDocument. GetCustomEffect needs SetLightConfigPath,
 * LoadLightConfig and a GetLightInfo or SetLightInfo that fixes the mode to have run first.
 */
#include "profiles/CBasicProfiledata.h"

#include "base/JsonFile.h"
#include "base/JsonRead.h"
#include "base/Trace.h"
#include "profiles/JsonEdit.h"
#include "profiles/PlainFileName.h"
#include "profiles/ProfileRecordJson.h"
#include "profiles/StoredDocument.h"

#include <algorithm>

namespace {

// The device document of a profile or defaults file: element `index` of
// "Device" when it is an object.
Json::Value DeviceDocumentOf(const Json::Value& file, Json::ArrayIndex index)
{
    // A missing "Device", an array too short for index, or an element that is not an object all
    // give null, which Load reads as no document.
    const Json::Value& element = JsonElement(JsonMember(file, "Device"), index);
    return element.isObject() ? element : Json::Value();
}

// The folder of a file path, with its trailing '/'; empty without one.
std::string FolderOf(const std::string& path)
{
    // For "/p/q/r.json" this gives "/p/q/"; a bare "r.json" gives an empty string, which
    // GetCustomEffect treats as having no folder.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

void CBasicProfiledata::SetProfilePath(const std::string& path)
{
    if (!path.empty())
        profilePath_ = path;
}

void CBasicProfiledata::SetDefaultsPath(const std::string& path)
{
    if (!path.empty())
        defaultsPath_ = path;
}

void CBasicProfiledata::SetDeviceIndex(int index)
{
    // The clamp comes before the cast, so a negative index selects element 0 instead of turning
    // into a huge unsigned index.
    deviceIndex_ = static_cast<Json::ArrayIndex>(std::max(index, 0));
}

Json::Value CBasicProfiledata::LoadProfile(const std::string& path)
{
    return Load(document_, path);
}

Json::Value CBasicProfiledata::LoadOtherProfile(const std::string& path)
{
    return Load(otherDocument_, path);
}

Json::Value CBasicProfiledata::Load(Json::Value& slot, const std::string& path)
{
    StoredDocument stored = ReadStoredDocument(path);
    slot = DeviceDocumentOf(stored.document, deviceIndex_);
    // Only a null slot falls back; an object element that is present, even an empty one, is used
    // as read.
    if (slot.isNull()) {
        slot = DeviceDocumentOf(ReadJsonFile(defaultsPath_), deviceIndex_);
        // A damaged file is not rewritten, so its bytes stay on disk until a later Save or
        // WriteDeviceDocument replaces them; the defaults live only in this slot.
        if (stored.damaged) {
            Trace("profile: %s does not parse; the defaults stand in and the file is kept", path.c_str());
        } else {
            // Only this device's element of "Device" is replaced; the file's other members and
            // elements are written back as they were.
            EditElement(EditMember(stored.document, "Device"), deviceIndex_) = slot;
            WriteJsonFile(stored.document, path);
        }
    }
    return slot;
}

void CBasicProfiledata::Save()
{
    WriteDeviceDocument(document_, profilePath_);
}

void CBasicProfiledata::WriteDeviceDocument(const Json::Value& deviceDocument, const std::string& path)
{
    if (path.empty())
        return;
    // The file is read again on every write, so members this object does not hold, such as
    // profilename, are kept.
    Json::Value file = ReadStoredDocument(path).document;
    EditElement(EditMember(file, "Device"), deviceIndex_) = deviceDocument;
    WriteJsonFile(file, path);
}

void CBasicProfiledata::SaveOtherProfile(const std::string& path)
{
    WriteDeviceDocument(otherDocument_, path);
}

bool CBasicProfiledata::WriteJsonFile(const Json::Value& value, const std::string& path)
{
    // Virtual so a subclass can change how files reach disk; Load's write-back and
    // WriteDeviceDocument both go through it.
    return ::WriteJsonFile(value, path);
}

Json::Value CBasicProfiledata::LoadLightConfig(const std::string& path)
{
    lightConfig_ = ReadJsonFile(path);
    return lightConfig_;
}

const Json::Value& CBasicProfiledata::Present(std::string_view key) const
{
    return JsonMember(document_, key);
}

LightInfoRecord CBasicProfiledata::GetLightInfo()
{
    const Json::Value& light = Present("LightInfo");
    // A profile without LightInfo gives a default record, and that default still replaces the
    // cache.
    lightInfo_ = light.isNull() ? LightInfoRecord{} : ReadLightInfo(light);
    return lightInfo_;
}

void CBasicProfiledata::SetLightInfo(const LightInfoRecord& record)
{
    lightInfo_ = record;
    WriteLightInfo(EditMember(document_, "LightInfo"), record);
}

AudioLightInfoRecord CBasicProfiledata::GetAudioLightInfo()
{
    const Json::Value& audio = Present("AudioLightInfo");
    audioLightInfo_ = audio.isNull() ? AudioLightInfoRecord{} : ReadAudioLightInfo(audio);
    // colourType is forced to 1 only when the member exists; without it the default record's value
    // is what is cached.
    if (!audio.isNull())
        audioLightInfo_.colourType = 1;
    return audioLightInfo_;
}

void CBasicProfiledata::SetAudioLightInfo(const AudioLightInfoRecord& record)
{
    audioLightInfo_ = record;
    WriteAudioLightInfo(EditMember(document_, "AudioLightInfo"), record);
}

std::vector<LightListEntry> CBasicProfiledata::GetLightList()
{
    lightList_.clear();
    // The cache is rebuilt from nothing, so entries gone from the document also leave the cached
    // list.
    for (const Json::Value& element : JsonToArray(Present("LightList")))
        lightList_.push_back(ReadLightListEntry(element));
    return lightList_;
}

std::vector<LightEffectStep> CBasicProfiledata::GetCustomEffect()
{
    customEffect_.clear();
    // The cached light record's mode picks the entry, so GetLightInfo or SetLightInfo must have
    // run on the intended profile first; lightInfo_ starts as a default record.
    const Json::Value& entry =
        JsonElement(JsonElement(JsonMember(lightConfig_, "LightInfo"), deviceIndex_), lightInfo_.mode);
    const std::string guid = JsonText(entry, "Guid");
    const std::string folder = FolderOf(lightConfigPath_);
    // The Guid must pass IsPlainFileName before it is joined to the folder, and with no folder
    // nothing is read. Example: folder "/cfg/" and Guid "abc" read "/cfg/abc.light".
    if (!IsPlainFileName(guid) || folder.empty())
        return customEffect_;
    const Json::Value effect = ReadJsonFile(folder + guid + ".light");
    for (const Json::Value& step : JsonArray(effect, "LEDEffectList"))
        customEffect_.push_back(ReadLightEffectStep(step));
    return customEffect_;
}

std::vector<KeyAssignmentEntry> CBasicProfiledata::ReadKeyList(const Json::Value& document)
{
    std::vector<KeyAssignmentEntry> list;
    const Json::Value& keys = JsonArray(document, "KeyList");
    for (Json::ArrayIndex i = 0; i < keys.size(); ++i) {
        // Both assignments are unpacked with the element's array position as their key index.
        const auto index = static_cast<uint16_t>(i);
        list.push_back({UnpackKeyAssignment(JsonInt(keys[i], "Assignment"), index),
                        UnpackKeyAssignment(JsonInt(keys[i], "DefaultAssignment"), index)});
    }
    return list;
}

void CBasicProfiledata::WriteKeyList(Json::Value& document, const std::vector<KeyAssignmentEntry>& list)
{
    // Entries are matched to array elements by position, so the list must keep the document's key
    // order.
    Json::Value& keys = EditMember(document, "KeyList");
    for (size_t i = 0; i < list.size(); ++i)
        EditMember(EditElement(keys, static_cast<Json::ArrayIndex>(i)), "Assignment") =
            PackKeyAssignment(list[i].current);
}

std::vector<KeyAssignmentEntry> CBasicProfiledata::GetKeyList()
{
    keyList_ = ReadKeyList(document_);
    return keyList_;
}

std::vector<KeyAssignmentEntry> CBasicProfiledata::GetOtherKeyList()
{
    otherKeyList_ = ReadKeyList(otherDocument_);
    return otherKeyList_;
}

void CBasicProfiledata::SetKeyList(const std::vector<KeyAssignmentEntry>& list)
{
    keyList_ = list;
    WriteKeyList(document_, list);
}

void CBasicProfiledata::SetOtherKeyList(const std::vector<KeyAssignmentEntry>& list)
{
    otherKeyList_ = list;
    WriteKeyList(otherDocument_, list);
}
