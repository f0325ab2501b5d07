/*
 * Tests loading and saving the music style held in the user folder's AudioFile.json, with a
 * shipped copy as fallback. Load copies the shipped file when the user has none. When the user's
 * file does not parse, Load reads the shipped styles but leaves that file untouched. Members under
 * "Device"/"AudioLightInfo" are read with type and range checks. SaveAudioDocument writes the
 * style back and keeps other top-level members; ResetAudioDocument restores the shipped copy.
 */
#include "lighting/music/AudioStyleDocument.h"

#include "base/JsonFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Reads the whole file as bytes, so a test can compare exact content.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The user's folder and a shipped folder holding the program's own copy.
struct Folders {
    // The shipped folder gets the file from the source tree's DefaultData, while the user folder
    // exists but stays empty.
    Folders()
    {
        std::filesystem::create_directories(user.path());
        std::filesystem::copy_file(std::string(VELTRANE_SOURCE_DIR) + "/DefaultData/AudioFile.json",
                                   shipped / "AudioFile.json");
    }
    std::string UserFile() const { return user / "AudioFile.json"; }
    TempFolder user;
    TempFolder shipped;
};

TEST(AudioStyleDocument, FirstStartCopiesTheShippedStyles)
{
    Folders folders;
    AudioStyleDocument document(folders.user.path(), folders.shipped.path());
    document.Load();
    EXPECT_EQ(ReadJsonFile(folders.UserFile()), ReadJsonFile(folders.shipped / "AudioFile.json"));
    EXPECT_EQ(document.style().names[2], u"第三组");
    EXPECT_EQ(document.style().levels[2], 9);   // group 0's blue
}

TEST(AudioStyleDocument, AnUnparsableFileStaysUntilAStyleIsSaved)
{
    Folders folders;
    // Truncated JSON that cannot parse.
    std::ofstream(folders.UserFile()) << "{ \"Device\": ";
    AudioStyleDocument document(folders.user.path(), folders.shipped.path());
    document.Load();
    // Load leaves the broken file unchanged, byte for byte.
    EXPECT_EQ(Slurp(folders.UserFile()), "{ \"Device\": ");
    EXPECT_EQ(document.style().names[0], u"第一组");   // the shipped styles stand in
    MusicStyle style = document.style();
    style.group = 2;
    // Saving replaces the broken file, so a fresh document reads back the saved style.
    document.SetMusicStyle(style);
    ASSERT_TRUE(document.SaveAudioDocument());
    AudioStyleDocument again(folders.user.path(), folders.shipped.path());
    again.Load();
    EXPECT_EQ(again.style(), style);
}

TEST(AudioStyleDocument, SavedStylesComeBackAndOtherMembersStay)
{
    Folders folders;
    Json::Value file;
    file["Other"] = "kept";
    WriteJsonFile(file, folders.UserFile());
    AudioStyleDocument document(folders.user.path(), folders.shipped.path());
    document.Load();
    // The file parses, so the shipped styles are not used here.
    EXPECT_EQ(document.style(), MusicStyle{});   // no "Device": the empty style
    MusicStyle style;
    style.group = 3;
    // The names mix scripts and include an empty string, to check that the text survives a round
    // trip through the file.
    style.names = {u"一", u"two", u"", u"четыре"};
    for (size_t i = 0; i < style.levels.size(); ++i)
        style.levels[i] = static_cast<uint8_t>(i % 10);
    document.SetMusicStyle(style);
    ASSERT_TRUE(document.SaveAudioDocument());
    AudioStyleDocument again(folders.user.path(), folders.shipped.path());
    again.Load();
    EXPECT_EQ(again.style(), style);
    EXPECT_EQ(ReadJsonFile(folders.UserFile())["Other"].asString(), "kept");
}

// Values of another type or out of range read as 0, never throw.
TEST(AudioStyleDocument, MembersAreTypeChecked)
{
    struct Case {
        const char* key;
        Json::Value value;
    };
    // Each case puts one bad member into an otherwise empty "Device" object. The cases cover
    // groups 4 and -1, a string and a bool for the group, 10 for a level, and a fraction, an array
    // and an object. Every case must still load as the default style.
    const Case cases[] = {{"nAudioStyle", 4},       {"nAudioStyle", -1},   {"nAudioStyle", "2"},
                          {"nAudioStyle", true},    {"nStyleR0", 10},      {"nStyleG1", 2.5},
                          {"nStyleB3", Json::arrayValue}, {"nStyleName1", Json::objectValue}};
    for (const Case& c : cases) {
        Folders folders;
        Json::Value file;
        file["Device"]["AudioLightInfo"][c.key] = c.value;
        WriteJsonFile(file, folders.UserFile());
        AudioStyleDocument document(folders.user.path(), folders.shipped.path());
        document.Load();
        EXPECT_EQ(document.style(), MusicStyle{}) << c.key << " " << c.value.toStyledString();
    }
}

TEST(AudioStyleDocument, ResetPutsTheShippedCopyBack)
{
    Folders folders;
    AudioStyleDocument document(folders.user.path(), folders.shipped.path());
    document.Load();
    MusicStyle style = document.style();
    style.names[2].clear();
    document.SetMusicStyle(style);
    // The emptied name is saved first, so the reset has to overwrite a user file that differs from
    // the shipped one.
    document.SaveAudioDocument();
    document.ResetAudioDocument();
    EXPECT_EQ(document.style().names[2], u"第三组");
    EXPECT_EQ(ReadJsonFile(folders.UserFile()), ReadJsonFile(folders.shipped / "AudioFile.json"));
}

} // namespace
