/*
 * Runs the profile page's demo scripts inside the program fixture and checks the files they leave
 * in the mouse data folder under the fixture's temp folder. The first script must leave a list of
 * two profiles with the second one selected. It must also leave one document per profile whose
 * device part equals the shipped defaults, plus an exported copy and a screenshot. A second script
 * run must then leave the list file's text exactly as it was.
 */
#include "base/AppFolders.h"
#include "base/JsonFile.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/PrivateBus.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

using namespace programtest;

std::string Script(const std::string& name)
{
    // Scripts are read in place from the source tree named by the build's definition, so the test
    // does not depend on the working folder.
    return std::string(VELTRANE_SOURCE_DIR) + "/tests/profiles/scripts/" + name;
}

class ProfileScriptRun : public DemoScriptTest {
protected:
    std::optional<int> Run(const std::string& script) { return RunScript(Script(script)); }
    // The trailing slash lets callers append file names by plain string concatenation.
    std::string Folder() const { return temp / "data/Veltrane Software/mouse/"; }
    std::set<std::string> FolderEntries() const
    {
        std::set<std::string> names;
        // Only direct entries are listed, and a set makes the comparison independent of directory
        // order.
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            names.insert(entry.path().filename().string());
        return names;
    }

    PrivateBus bus;
};

TEST_F(ProfileScriptRun, TheFilesHoldWhatThePageShowedAndTheNextRunShowsItAgain)
{
    ASSERT_EQ(Run("profiles-edit.script"), 0) << Errors();
    const Json::Value list = ReadJsonFile(Folder() + "ProfileList.ini");
    ASSERT_EQ(list["profilelist"].size(), 2u) << StyledJsonText(list);
    EXPECT_EQ(list["profilelist"][0]["profilename"], "profile1");
    EXPECT_EQ(list["profilelist"][1]["profilename"], "Work");
    // Index 1 means the selected profile is "Work".
    EXPECT_EQ(list["profileselect"], 1);

    // The UUIDs from the list also name each profile's own file, as "<uuid>.Json".
    const std::string first = list["profilelist"][0]["profileUUID"].asString();
    const std::string work = list["profilelist"][1]["profileUUID"].asString();
    // Beside the profiles, the recoil page's four patterns (shipped ones,
    // given at page start).
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"ProfileList.ini", first + ".Json", work + ".Json",
                                                      "ShootData_0.Shoot", "ShootData_1.Shoot", "ShootData_2.Shoot",
                                                      "ShootData_3.Shoot"}))
        << "the deleted profile's file is gone";
    // Both profiles must carry exactly the shipped mouse device section.
    const Json::Value factory = ReadJsonFile(DefaultDataFolder() + "mouse.Json")["Device"];
    for (const auto& [name, uuid] : {std::pair{"profile1", first}, std::pair{"Work", work}}) {
        const Json::Value profile = ReadJsonFile(Folder() + uuid + ".Json");
        EXPECT_EQ(profile["profilename"], name);
        EXPECT_EQ(profile["profileUUID"], uuid);
        EXPECT_EQ(profile["Device"], factory) << name;
    }
    // The export is compared as parsed JSON, so whitespace or key layout differences do not
    // matter.
    EXPECT_EQ(ReadJsonFile(temp / "exported.json"), ReadJsonFile(Folder() + work + ".Json"));
    EXPECT_EQ(PngSize(temp / "profiles.png"), std::make_pair(1000u, 640u));

    // This is a byte-for-byte text comparison, so the second run must not rewrite the list even in
    // a different format.
    const std::string before = ReadText(Folder() + "ProfileList.ini");
    ASSERT_EQ(Run("profiles-again.script"), 0) << Errors();
    EXPECT_EQ(ReadText(Folder() + "ProfileList.ini"), before);
}

} // namespace
