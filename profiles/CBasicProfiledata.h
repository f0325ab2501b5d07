#pragma once

#include "device/driver/KeyAssignment.h"
#include "device/light/AudioLightInfoRecord.h"
#include "device/light/LightEffectStep.h"
#include "device/light/LightInfoRecord.h"
#include "profiles/ProfileRecords.h"

#include <json/value.h>
#include <string>
#include <vector>

// A device's profile in memory: the device document of the profile file
// (element deviceIndex of its "Device" array), read and written as typed
// records, plus the light configuration and custom effect files it reads.
// The profile file is
//   { "profilename": ..., "profileUUID": ..., "Device": [ DeviceDocument ] }
// and the shipped defaults file has the same form. The mouse pad uses this
// class; the mouse's document adds its own members (CMouseProfiledata).
//
// Get operations read the document afresh each time and keep the result as
// the cached record; Set operations change the document in memory only, and
// Save writes it. Members this object does not know (another device kind's)
// stay in the document and are written back unchanged.
//
// Paths are UTF-8. No lock: the owning device calls it from the UI thread.
class CBasicProfiledata {
public:
    CBasicProfiledata() = default;
    virtual ~CBasicProfiledata() = default;
    CBasicProfiledata(const CBasicProfiledata&) = delete;
    CBasicProfiledata& operator=(const CBasicProfiledata&) = delete;

    // An empty path leaves the one set before.
    void SetProfilePath(const std::string& path);
    const std::string& GetProfilePath() const { return profilePath_; }
    void SetDefaultsPath(const std::string& path);
    const std::string& GetDefaultsPath() const { return defaultsPath_; }
    void SetLightConfigPath(const std::string& path) { lightConfigPath_ = path; }
    const std::string& GetLightConfigPath() const { return lightConfigPath_; }
    // Every device passes 0; a negative index counts as 0.
    void SetDeviceIndex(int index);
    int GetDeviceIndex() const { return static_cast<int>(deviceIndex_); }

    // Loads the device document of the profile file at `path`. When the file
    // has none (missing, without "Device", too short), the defaults file's
    // takes its place and is written into the profile file, whose other
    // members stay. A profile file that is there but does not parse is left
    // as it is: the defaults are used in memory until the user changes the
    // profile. Answers a copy of the document.
    Json::Value LoadProfile(const std::string& path);
    // The same into the second slot, for editing a profile that is not current.
    Json::Value LoadOtherProfile(const std::string& path);

    // Writes the document into the profile file.
    virtual void Save();
    // Stores `deviceDocument` as this device's element of "Device" of the file
    // at `path`, keeping the file's other members (a missing or damaged file
    // becomes a file with only "Device").
    virtual void WriteDeviceDocument(const Json::Value& deviceDocument, const std::string& path);
    // Writes the second slot's document into the file at `path`.
    virtual void SaveOtherProfile(const std::string& path);
    // The shared styled, atomic writer; false when nothing was written.
    virtual bool WriteJsonFile(const Json::Value& value, const std::string& path);

    // Reads the light configuration file (the custom effects' names and Guids).
    Json::Value LoadLightConfig(const std::string& path);

    LightInfoRecord GetLightInfo();
    void SetLightInfo(const LightInfoRecord& record);
    // colourType always reads as 1.
    AudioLightInfoRecord GetAudioLightInfo();
    void SetAudioLightInfo(const AudioLightInfoRecord& record);
    std::vector<LightListEntry> GetLightList();
    // The steps of the custom effect that the cached light record's mode
    // names in the light configuration; its file, Guid + ".light", is taken
    // from the light configuration's folder. Empty when there is none.
    std::vector<LightEffectStep> GetCustomEffect();
    // One entry per "KeyList" element; both key indexes are its position.
    std::vector<KeyAssignmentEntry> GetKeyList();
    std::vector<KeyAssignmentEntry> GetOtherKeyList();
    // Writes the current assignment of entry i into element i's "Assignment";
    // the factory "DefaultAssignment" is never written.
    void SetKeyList(const std::vector<KeyAssignmentEntry>& list);
    void SetOtherKeyList(const std::vector<KeyAssignmentEntry>& list);

    const Json::Value& Document() const { return document_; }
    const Json::Value& OtherDocument() const { return otherDocument_; }
    const Json::Value& LightConfig() const { return lightConfig_; }

protected:
    Json::Value& DocumentForEdit() { return document_; }
    // The document's member `key` when it is there and not null; else null.
    const Json::Value& Present(std::string_view key) const;

private:
    Json::Value Load(Json::Value& slot, const std::string& path);
    static std::vector<KeyAssignmentEntry> ReadKeyList(const Json::Value& document);
    static void WriteKeyList(Json::Value& document, const std::vector<KeyAssignmentEntry>& list);

    std::string profilePath_;
    std::string defaultsPath_;
    std::string lightConfigPath_;
    Json::ArrayIndex deviceIndex_ = 0;
    Json::Value document_;
    Json::Value otherDocument_;
    Json::Value lightConfig_;
    LightInfoRecord lightInfo_;
    AudioLightInfoRecord audioLightInfo_;
    std::vector<LightListEntry> lightList_;
    std::vector<LightEffectStep> customEffect_;
    std::vector<KeyAssignmentEntry> keyList_;
    std::vector<KeyAssignmentEntry> otherKeyList_;
};
