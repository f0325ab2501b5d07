/*
 * Keeps the "Device" member of the style file as a JSON value in memory. Load and
 * ResetAudioDocument fill it from disk, and GetMusicStyle reads the style out of its
 * "AudioLightInfo" object. SetMusicStyle writes a new object there, and SaveAudioDocument merges
 * it back into the user's file. style_ follows each read and each write.
 */
#include "lighting/music/AudioStyleDocument.h"

#include "base/JsonFile.h"
#include "base/JsonRead.h"
#include "base/TextConvert.h"

#include <filesystem>

namespace {

constexpr const char* kStyleKey = "AudioLightInfo";
constexpr const char* kLevelKeys[] = {"nStyleR", "nStyleG", "nStyleB"};

std::string NameKey(int group)
{
    // Names count from 1: group 0 is "nStyleName1".
    return "nStyleName" + std::to_string(group + 1);
}

std::string LevelKey(int group, int channel)
{
    // Levels count groups from 0 and put the channel first: group 2, green, is "nStyleG2".
    return kLevelKeys[channel] + std::to_string(group);
}

// An integer member within [0, max]; anything else reads as 0.
uint8_t Ranged(const Json::Value& parent, const std::string& key, int max)
{
    const Json::Value& value = JsonMember(parent, key);
    // Booleans and non-integers read as 0, and so does a number above max, such as a level of 10
    // against kMaxLevel 9.
    if (!value.isIntegral() || value.isBool())
        return 0;
    const int n = JsonToInt(value, 0);
    return n >= 0 && n <= max ? static_cast<uint8_t>(n) : 0;
}

} // namespace

AudioStyleDocument::AudioStyleDocument(std::string userFolder, std::string defaultFolder)
    : userFolder_(std::move(userFolder)), defaultFolder_(std::move(defaultFolder))
{
}

void AudioStyleDocument::Load()
{
    std::error_code error;
    Json::Value file;
    if (std::filesystem::exists(UserFile(), error)) {
        file = ReadJsonFile(UserFile());
        // A user file that does not parse falls back to the shipped styles and is not overwritten.
        if (file.isNull())
            file = ReadJsonFile(ShippedFile());
    } else {
        file = ReadJsonFile(ShippedFile());
        if (!file.isNull())
            WriteJsonFile(file, UserFile());
    }
    document_ = JsonMember(file, "Device");
    // Parses at once so that style() is current after loading.
    GetMusicStyle();
}

MusicStyle AudioStyleDocument::GetMusicStyle()
{
    MusicStyle style;
    const Json::Value& info = JsonObject(document_, kStyleKey);
    // A group outside 0 to 3 reads as group 0.
    style.group = Ranged(info, "nAudioStyle", MusicStyle::kGroups - 1);
    for (int group = 0; group < MusicStyle::kGroups; ++group) {
        style.names[group] = FromUtf8(JsonText(info, NameKey(group)));
        for (int channel = 0; channel < 3; ++channel)
            style.levels[group * 3 + channel] = Ranged(info, LevelKey(group, channel), MusicStyle::kMaxLevel);
    }
    style_ = style;
    return style;
}

void AudioStyleDocument::SetMusicStyle(const MusicStyle& style)
{
    style_ = style;
    Json::Value info(Json::objectValue);
    info["nAudioStyle"] = style.group;
    for (int group = 0; group < MusicStyle::kGroups; ++group) {
        info[NameKey(group)] = ToUtf8(style.names[group]);
        for (int channel = 0; channel < 3; ++channel)
            info[LevelKey(group, channel)] = style.levels[group * 3 + channel];
    }
    // A missing or non-object document is replaced so that the member can be set.
    if (!document_.isObject())
        document_ = Json::Value(Json::objectValue);
    document_[kStyleKey] = info;
}

bool AudioStyleDocument::SaveAudioDocument()
{
    // Reading the user's file again keeps its other members; only "Device" is replaced.
    Json::Value file = ReadJsonFile(UserFile());
    if (!file.isObject())
        file = Json::Value(Json::objectValue);
    file["Device"] = document_;
    return WriteJsonFile(file, UserFile());
}

void AudioStyleDocument::ResetAudioDocument()
{
    const Json::Value file = ReadJsonFile(ShippedFile());
    // Without a shipped copy the user's file is kept rather than made "null".
    if (!file.isNull())
        WriteJsonFile(file, UserFile());
    document_ = JsonMember(file, "Device");
    GetMusicStyle();
}
