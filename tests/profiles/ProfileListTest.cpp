/*
 * Drives the profile list panel inside a headless test window built from the shipped skin, with
 * its list file, profile files and template kept in a temporary device folder.
 * ScriptedIdsProfileUI lets a test fix the ids that new profiles receive. The fixture's helpers
 * write a list with one profile file per entry and read back the stored names, the selection and
 * the combo texts. Tests write their files and then call InitList before any operation. They check
 * that add, copy, import, delete, rename, reset and export keep the list file, the profile files
 * and the combo in step, and that ids which are not plain file names never reach a file.
 */
#include "base/AppFolders.h"
#include "base/JsonFile.h"
#include "profiles/CDeviceProfileUI.h"
#include "profiles/PlainFileName.h"
#include "tests/profiles/ProfileTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Combo.h"
#include "ui/LayoutBuilder.h"
#include "ui/Option.h"

#include <algorithm>
#include <csignal>
#include <deque>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

using namespace profiletest;

constexpr const char* kTemplate = R"({"Device": [{"LightInfo": {"SelectItem": 2, "Red": 255}}]})";

// The profile list with the ids its new profiles get, in order.
class ScriptedIdsProfileUI : public CDeviceProfileUI {
public:
    // Ids are handed out front first. The member is mutable because NextTimestampId is const.
    mutable std::deque<std::string> ids;

protected:
    std::string NextTimestampId() const override
    {
        // Once the scripted ids run out, the base class supplies ids, so a test needs to script
        // only as many as it checks.
        if (ids.empty())
            return CDeviceProfileUI::NextTimestampId();
        std::string id = ids.front();
        ids.pop_front();
        return id;
    }
};

struct Entry {
    std::string name;
    std::string uuid;
};

// The shipped profile panel in a window of its own on the headless platform,
// keeping its list in a temporary device folder.
class ProfileList : public ::testing::Test {
protected:
    // Registers the shipped panel and a one-window main layout with the test skin. It installs a
    // factory that makes the scripted list control and builds the panel inside it, then opens the
    // window before looking up the controls by name. The template and folder exist before
    // SetPaths, and kind 2 is the kind the mouse tab case below uses.
    ProfileList()
    {
        const std::string panel = "XML/CustomControlXML/DeviceProfile.xml";
        skin.Add(panel, ReadText(SkinFolder() + panel));
        skin.Add("main.xml", R"(<Window size="320,640"><VerticalLayout>)"
                             R"(<DeviceProfile name="DeviceProfileItem" width="256"><DeviceProfileUI/></DeviceProfile>)"
                             R"(</VerticalLayout></Window>)");
        window.factory = [this](std::string_view tag) -> ui::Control* {
            if (tag == "DeviceProfile")
                return new ScriptedIdsProfileUI;
            if (tag == "DeviceProfileUI")
                return ui::LayoutBuilder().Build("XML\\CustomControlXML\\DeviceProfile.xml", &window.GetPaintManager(),
                                                 &window);
            return nullptr;
        };
        window.Open(320, 640);
        list = window.FindAs<ScriptedIdsProfileUI>("DeviceProfileItem");
        combo = window.FindAs<ui::Combo>("device_profile_combo");
        WriteText(Template(), kTemplate);
        std::filesystem::create_directories(Folder());
        list->SetDeviceKind(2);
        list->SetPaths(Folder(), Template());
    }

    std::string Folder() const { return temp / "mouse/"; }
    std::string Template() const { return temp / "DefaultData/mouse.Json"; }
    std::string ListPath() const { return Folder() + "ProfileList.ini"; }
    std::string ProfilePath(const std::string& uuid) const { return Folder() + uuid + ".Json"; }

    // A list file and, for each entry, a profile file whose light red is its position.
    void WriteList(const std::vector<Entry>& entries, const std::string& selection)
    {
        std::string text = R"({"profilelist": [)";
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            text += (i ? "," : "") + std::string(R"({"profilename": ")") + e.name + R"(", "profileUUID": ")" + e.uuid +
                    R"(", "profileislink": 0, "profilelinkmame": ""})";
            if (IsPlainFileName(e.uuid))
                WriteText(ProfilePath(e.uuid), R"({"profilename": ")" + e.name + R"(", "profileUUID": ")" + e.uuid +
                                                   R"(", "Device": [{"LightInfo": {"Red": )" + std::to_string(i) +
                                                   "}}]}");
        }
        WriteText(ListPath(), text + R"(], "profileselect": )" + selection + "}");
    }
    // Writes the list and its profile files, then lets the panel read them. Every test that starts
    // from an existing list goes through here.
    void Init(const std::vector<Entry>& entries, int selection)
    {
        WriteList(entries, std::to_string(selection));
        list->InitList();
    }

    // Reads the list file rather than the combo, so tests can compare what is stored with what is
    // shown.
    std::vector<std::string> StoredNames() const
    {
        std::vector<std::string> names;
        const Json::Value stored = ReadJsonFile(ListPath());
        for (const Json::Value& entry : stored["profilelist"])
            names.push_back(entry["profilename"].asString());
        return names;
    }
    Json::Value StoredSelection() const { return ReadJsonFile(ListPath())["profileselect"]; }
    std::vector<std::string> ComboTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < combo->GetCount(); ++i)
            texts.push_back(combo->GetItemAt(i)->GetText());
        return texts;
    }
    bool Exists(const std::string& uuid) const { return std::filesystem::exists(ProfilePath(uuid)); }
    // The template as the profile `name` with `uuid`.
    static Json::Value FromTemplate(const std::string& name, const std::string& uuid)
    {
        Json::Value profile = Parse(kTemplate);
        profile["profilename"] = name;
        profile["profileUUID"] = uuid;
        return profile;
    }

    TempFolder temp;
    uitest::Skin skin;
    uitest::TestWindow window{"main.xml"};
    ScriptedIdsProfileUI* list = nullptr;
    ui::Combo* combo = nullptr;
};

// With no list file, InitList makes profile1 from the template under the first scripted id. It
// writes both files styled and selects it, in the combo and in the stored selection.
TEST_F(ProfileList, FirstStartMakesProfile1FromTheTemplate)
{
    list->ids = {"2024_03_05_14_07_09_042"};
    list->InitList();
    EXPECT_EQ(ReadJsonFile(ListPath()), Parse(R"({"profilelist": [{"profilename": "profile1",
        "profileUUID": "2024_03_05_14_07_09_042", "profileislink": 0, "profilelinkmame": ""}], "profileselect": 0})"));
    EXPECT_EQ(ReadJsonFile(ProfilePath("2024_03_05_14_07_09_042")), FromTemplate("profile1", "2024_03_05_14_07_09_042"));
    EXPECT_TRUE(IsStyled(ListPath()));
    EXPECT_TRUE(IsStyled(ProfilePath("2024_03_05_14_07_09_042")));
    EXPECT_EQ(ComboTexts(), std::vector<std::string>{"profile1"});
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    EXPECT_EQ(list->GetEditedName(), "profile1");
    EXPECT_EQ(list->GetCurrentUuid(), "2024_03_05_14_07_09_042");
}

// A stored selection of 1 stays, while 2 (past the end), -1 and a string each fall back to 0. The
// corrected value is written back to the list file.
class StoredSelectionAtStart : public ProfileList, public ::testing::WithParamInterface<std::pair<std::string, int>> {};

TEST_P(StoredSelectionAtStart, OutsideTheListSelectsTheFirst)
{
    const auto& [stored, selected] = GetParam();
    WriteList({{"a", "ua"}, {"b", "ub"}}, stored);
    list->InitList();
    EXPECT_EQ(list->GetSelectedIndex(), selected);
    EXPECT_EQ(StoredSelection(), selected);
    EXPECT_EQ(list->GetCurrentUuid(), selected ? "ub" : "ua");
}

INSTANTIATE_TEST_SUITE_P(Values, StoredSelectionAtStart,
                         ::testing::Values(std::make_pair("1", 1), std::make_pair("2", 0), std::make_pair("-1", 0),
                                           std::make_pair("\"b\"", 0)));

// Worked: with profile1 and Profile2 taken, the new name is profile3. The capital P still counts
// as taken, so names compare without regard to case.
TEST_F(ProfileList, AddTakesTheNextFreeNumberAndLeavesTheSelection)
{
    Init({{"profile1", "u1"}, {"Profile2", "u2"}}, 1);
    list->ids = {"u3"};
    EXPECT_TRUE(list->AddProfile());
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"profile1", "Profile2", "profile3"}));
    EXPECT_EQ(ComboTexts(), StoredNames());
    EXPECT_EQ(StoredSelection(), 1) << "the new profile is not selected";
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_EQ(ReadJsonFile(ProfilePath("u3")), FromTemplate("profile3", "u3"));
}

// At kMaxProfiles entries Add fails and leaves everything unchanged: the list file byte for byte,
// no new profile file, and the same combo count.
TEST_F(ProfileList, AddStopsAtFiftyProfiles)
{
    std::vector<Entry> fifty;
    for (int i = 0; i < CDeviceProfileUI::kMaxProfiles; ++i)
        fifty.push_back({"p" + std::to_string(i), "u" + std::to_string(i)});
    Init(fifty, 0);
    const std::string before = ReadText(ListPath());
    list->ids = {"new"};
    EXPECT_FALSE(list->AddProfile());
    EXPECT_EQ(ReadText(ListPath()), before);
    EXPECT_FALSE(Exists("new"));
    EXPECT_EQ(combo->GetCount(), CDeviceProfileUI::kMaxProfiles);
}

// Each copy is taken from the selected profile, which stays Work. The second copy finds Work copy
// taken and adds copy once more. The copy's file is the source file with only the name and id
// replaced.
TEST_F(ProfileList, CopyAddsCopyToTheNameWhileItIsTaken)
{
    Init({{"Work", "u1"}}, 0);
    list->ids = {"c1", "c2"};
    EXPECT_TRUE(list->CopyProfile());
    EXPECT_TRUE(list->CopyProfile());
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Work", "Work copy", "Work copy copy"}));
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    EXPECT_EQ(StoredSelection(), 0);
    Json::Value copy = ReadJsonFile(ProfilePath("u1"));
    copy["profilename"] = "Work copy copy";
    copy["profileUUID"] = "c2";
    EXPECT_EQ(ReadJsonFile(ProfilePath("c2")), copy);
}

// The name comes from the imported file's name, not from its profilename member. Game and Game(1)
// are taken, so the counter goes on to 2 and is appended to the last candidate, giving Game(1)(2).
// The imported file itself is never changed.
TEST_F(ProfileList, ImportAppendsNumbersWhileTheNameIsTakenAndLeavesTheFileAlone)
{
    Init({{"Game", "u1"}, {"Game(1)", "u2"}}, 0);
    const std::string imported = temp / "elsewhere/Game.json";
    const std::string text = R"({"profilename": "Theirs", "profileUUID": "x", "Device": [{"LightInfo": {"Blue": 7}}]})";
    WriteText(imported, text);
    list->ids = {"g"};
    EXPECT_TRUE(list->ImportProfile(imported));
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Game", "Game(1)", "Game(1)(2)"}));
    EXPECT_EQ(ReadText(imported), text);
    Json::Value expected = Parse(text);
    expected["profilename"] = "Game(1)(2)";
    expected["profileUUID"] = "g";
    EXPECT_EQ(ReadJsonFile(ProfilePath("g")), expected);
}

// Deleting the first profile keeps index 0 selected, now pointing at b. Deleting the profile at
// index 1 moves the selection back to index 0. A list with one profile refuses the delete and
// changes nothing.
TEST_F(ProfileList, DeleteSelectsThePreviousProfileAndNeverTheLast)
{
    Init({{"a", "ua"}, {"b", "ub"}, {"c", "uc"}}, 0);
    EXPECT_TRUE(list->DeleteProfile());
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(StoredSelection(), 0) << "the first profile was selected";
    EXPECT_EQ(ComboTexts(), StoredNames());
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    EXPECT_EQ(list->GetCurrentUuid(), "ub");
    EXPECT_EQ(list->GetEditedName(), "b");
    EXPECT_FALSE(Exists("ua"));

    list->SelectProfile(1, false);
    EXPECT_TRUE(list->DeleteProfile());
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"b"});
    EXPECT_EQ(list->GetCurrentUuid(), "ub");
    EXPECT_FALSE(Exists("uc"));

    const std::string before = ReadText(ListPath());
    EXPECT_FALSE(list->DeleteProfile()) << "the only profile stays";
    EXPECT_EQ(ReadText(ListPath()), before);
    EXPECT_TRUE(Exists("ub"));
}

// Two entries share one id. Deleting one leaves the file because the other still names it.
TEST_F(ProfileList, DeleteRemovesAFileOnlyOnceTheListNoLongerNamesIt)
{
    Init({{"a", "shared"}, {"b", "shared"}, {"c", "uc"}}, 1);
    EXPECT_TRUE(list->DeleteProfile());
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(Exists("shared")) << "a still names it";

    // A list that cannot be written keeps naming the profile: its file stays.
    list->SelectProfile(1, false);
    const std::string before = ReadText(ListPath());
    // A 16-byte file size limit makes writing the list fail. SIGXFSZ is ignored so the write
    // returns an error instead of ending the process. The unchanged list and the surviving uc file
    // show that a profile file is removed only after the list has been written.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    list->DeleteProfile();
    // Restores the limit and the handler at once, so later writes in this test and in later tests
    // are unaffected.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadText(ListPath()), before);
    EXPECT_TRUE(Exists("uc"));
}

// names is the expected list after the rename. It is checked against the stored list, the combo
// and the profilename in the first profile's file.
struct RenameCase {
    const char* name;
    std::string newName;
    CDeviceProfileUI::RenameResult result;
    std::vector<std::string> names;
};

class Rename : public ProfileList, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(Rename, ChangesTheListAndTheFileOnlyWhenDone)
{
    const RenameCase& c = GetParam();
    Init({{"Work", "u1"}, {"Game", "u2"}}, 0);
    EXPECT_EQ(list->RenameProfile(c.newName), c.result);
    EXPECT_EQ(StoredNames(), c.names);
    EXPECT_EQ(ComboTexts(), c.names);
    // The first profile's file follows the list in every case, so a refused rename leaves its file
    // as well as the list unchanged.
    EXPECT_EQ(ReadJsonFile(ProfilePath("u1"))["profilename"], c.names[0]);
    if (c.result == CDeviceProfileUI::RenameResult::Done) {
        EXPECT_EQ(list->GetEditedName(), c.newName);
    }
}

// Whitespace alone is Blank. The profile's own name in another case is accepted, while another
// profile's name in any case is NameInUse.
INSTANTIATE_TEST_SUITE_P(
    Names, Rename,
    ::testing::Values(
        RenameCase{"blank", "   ", CDeviceProfileUI::RenameResult::Blank, {"Work", "Game"}},
        RenameCase{"own_name_in_other_case", "WORK", CDeviceProfileUI::RenameResult::Done, {"WORK", "Game"}},
        RenameCase{"other_profiles_name", "game", CDeviceProfileUI::RenameResult::NameInUse, {"Work", "Game"}},
        RenameCase{"new_name", "Home", CDeviceProfileUI::RenameResult::Done, {"Home", "Game"}}),
    CaseName());

// Selecting -1 clears the combo. With no selection, rename, export, reset and delete all refuse
// and write nothing.
TEST_F(ProfileList, WithoutASelectionRenameExportAndResetDoNothing)
{
    Init({{"Work", "u1"}}, 0);
    combo->SelectItem(-1, false, false);
    const std::string list0 = ReadText(ListPath());
    const std::string profile0 = ReadText(ProfilePath("u1"));
    EXPECT_EQ(list->RenameProfile("Home"), CDeviceProfileUI::RenameResult::NoSelection);
    EXPECT_FALSE(list->ExportProfile(temp / "out.json"));
    EXPECT_FALSE(list->ResetProfile());
    EXPECT_FALSE(list->DeleteProfile());
    EXPECT_EQ(ReadText(ListPath()), list0);
    EXPECT_EQ(ReadText(ProfilePath("u1")), profile0);
    EXPECT_FALSE(std::filesystem::exists(temp / "out.json"));
}

TEST_F(ProfileList, ResetRewritesTheProfileFromTheTemplateKeepingItsName)
{
    Init({{"Work", "u1"}, {"Game", "u2"}}, 1);
    EXPECT_TRUE(list->ResetProfile());
    EXPECT_EQ(ReadJsonFile(ProfilePath("u2")), FromTemplate("Game", "u2"));
    // 0 is the red that WriteList gives the first entry; the template's red is 255.
    EXPECT_EQ(ReadJsonFile(ProfilePath("u1"))["Device"][0]["LightInfo"]["Red"], 0) << "the other profile stays";
}

// For kind 7 a reset takes the other members from the template but keeps the profile's
// CustomEQNameInfo and CustomEQHzValueInfo.
TEST_F(ProfileList, HeadsetResetKeepsTheUsersEqualiserCurves)
{
    WriteText(Template(), R"({"Device": [{"Volume": 5, "CustomEQNameInfo": []}]})");
    list->SetDeviceKind(7);
    Init({{"Music", "u1"}}, 0);
    WriteText(ProfilePath("u1"), R"({"profilename": "Music", "profileUUID": "u1", "Device": [{"Volume": 1,
        "CustomEQNameInfo": ["Mine"], "CustomEQHzValueInfo": [[1, 2, 3]]}]})");
    EXPECT_TRUE(list->ResetProfile());
    EXPECT_EQ(ReadJsonFile(ProfilePath("u1")), Parse(R"({"profilename": "Music", "profileUUID": "u1", "Device": [{
        "Volume": 5, "CustomEQNameInfo": ["Mine"], "CustomEQHzValueInfo": [[1, 2, 3]]}]})"));

    // Members the profile and the template lack stay absent, never null.
    WriteText(Template(), R"({"Device": [{"Volume": 5}]})");
    WriteText(ProfilePath("u1"), R"({"profilename": "Music", "profileUUID": "u1", "Device": [{"Volume": 1}]})");
    EXPECT_TRUE(list->ResetProfile());
    EXPECT_EQ(ReadJsonFile(ProfilePath("u1")),
              Parse(R"({"profilename": "Music", "profileUUID": "u1", "Device": [{"Volume": 5}]})"));
}

// Export copies the selected profile's file. When that file does not parse, export writes the
// template with the list's name and id instead.
TEST_F(ProfileList, ExportWritesTheSelectedProfileOrTheDefaultsItRunsOn)
{
    Init({{"Work", "u1"}, {"Game", "u2"}}, 1);
    EXPECT_TRUE(list->ExportProfile(temp / "out.json"));
    EXPECT_EQ(ReadJsonFile(temp / "out.json"), ReadJsonFile(ProfilePath("u2")));
    EXPECT_TRUE(IsStyled(temp / "out.json"));

    WriteText(ProfilePath("u2"), "{ broken");
    EXPECT_TRUE(list->ExportProfile(temp / "out.json"));
    EXPECT_EQ(ReadJsonFile(temp / "out.json"), FromTemplate("Game", "u2"));
}

// Accepts a name only if it is one non-empty path component without separators or "..". The check
// covers both slashes, any ".." inside the name as in a..b, and an embedded NUL given through an
// explicit length of 3.
TEST(PlainFileName, AcceptsOnlyABaseName)
{
    for (const char* name : {"2024_03_05_14_07_09_042", "{4695579F-999A}", "a.b"})
        EXPECT_TRUE(IsPlainFileName(name)) << name;
    for (std::string_view name : {std::string_view(""), std::string_view("."), std::string_view(".."),
                                  std::string_view("../x"), std::string_view("a/b"), std::string_view("/abs"),
                                  std::string_view("a\\b"), std::string_view("a..b"), std::string_view("a\0b", 3)})
        EXPECT_FALSE(IsPlainFileName(name)) << name;
}

// InitList drops every entry whose id is not a plain name, from the combo and from the stored
// list. The stored selection of 1, which pointed at Good, becomes 0. The operations that follow
// must leave the files outside and below the folder untouched.
TEST_F(ProfileList, EntriesWhoseUuidIsNoPlainNameAreLeftAlone)
{
    WriteText(temp / "victim.Json", "victim");
    WriteText(Folder() + "sub/u1.Json", "nested");
    Init({{"Bad1", "../victim"}, {"Good", "u1"}, {"Bad2", "sub/u1"}, {"Bad3", ""}, {"Bad4", ".."}, {"Bad5", "a\\\\b"}},
         1);
    EXPECT_EQ(ComboTexts(), std::vector<std::string>{"Good"});
    EXPECT_EQ(list->GetCurrentUuid(), "u1") << "the stored selection follows its entry";
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"Good"});
    EXPECT_EQ(StoredSelection(), 0);
    list->ids = {"u2"};
    list->AddProfile();
    list->SelectProfile(1, false);
    list->DeleteProfile();
    list->ResetProfile();
    EXPECT_EQ(ReadText(temp / "victim.Json"), "victim");
    EXPECT_EQ(ReadText(Folder() + "sub/u1.Json"), "nested");
}

// t1 is skipped because its file already exists, and u1 because the list already uses it, so the
// third id, t2, is taken. Neither existing file is overwritten.
TEST_F(ProfileList, AnIdWhoseFileExistsIsNotTaken)
{
    Init({{"p1", "u1"}}, 0);
    WriteText(ProfilePath("t1"), "someone's");
    list->ids = {"t1", "u1", "t2"};
    EXPECT_TRUE(list->AddProfile());
    EXPECT_EQ(ReadJsonFile(ListPath())["profilelist"][1]["profileUUID"], "t2");
    EXPECT_EQ(ReadText(ProfilePath("t1")), "someone's");
    EXPECT_EQ(ReadJsonFile(ProfilePath("u1"))["profilename"], "p1");
}

// An unparsable list is copied to a .bak file beside it, and a fresh list with profile1 replaces
// it.
TEST_F(ProfileList, ListThatDoesNotParseIsKeptBesideBeforeAFreshOne)
{
    WriteText(ListPath(), R"({"profilelist": [{"profilename": "Work")");
    list->ids = {"n1"};
    list->InitList();
    EXPECT_EQ(ReadText(ListPath() + ".bak"), R"({"profilelist": [{"profilename": "Work")");
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"profile1"});
    EXPECT_TRUE(Exists("n1"));
}

// Rename changes only the list when the profile file does not parse. The file keeps its bytes, and
// the copy holds nothing but the new name and id.
TEST_F(ProfileList, ProfileThatDoesNotParseKeepsItsBytesThroughRenameAndCopy)
{
    Init({{"Work", "u1"}}, 0);
    WriteText(ProfilePath("u1"), "{ broken");
    EXPECT_EQ(list->RenameProfile("Home"), CDeviceProfileUI::RenameResult::Done);
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"Home"});
    EXPECT_EQ(ReadText(ProfilePath("u1")), "{ broken");
    list->ids = {"c1"};
    EXPECT_TRUE(list->CopyProfile());
    EXPECT_EQ(ReadJsonFile(ProfilePath("c1")), Parse(R"({"profilename": "Home copy", "profileUUID": "c1"})"))
        << "the copy loads the defaults, as its source does";
}

// Operations reread the list file and find the selected profile by id, not by its shown index.
// Here b is deleted from the reordered file, leaving c and a. The selection moves to c, the entry
// before b's position in that file.
TEST_F(ProfileList, OperationsActOnTheSelectedProfileWhenTheListChangedMeanwhile)
{
    Init({{"a", "ua"}, {"b", "ub"}, {"c", "uc"}}, 1);
    // Another writer reorders the list under the shown one.
    WriteList({{"c", "uc"}, {"b", "ub"}, {"a", "ua"}}, "0");
    EXPECT_TRUE(list->DeleteProfile());
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(ComboTexts(), StoredNames());
    EXPECT_FALSE(Exists("ub"));
    EXPECT_TRUE(Exists("ua"));
    EXPECT_TRUE(Exists("uc"));
    EXPECT_EQ(list->GetCurrentUuid(), "uc");

    // A file without the selected profile: the shown list is written.
    WriteList({{"x", "ux"}}, "0");
    EXPECT_EQ(list->RenameProfile("Main"), CDeviceProfileUI::RenameResult::Done);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Main", "a"}));
    EXPECT_EQ(ReadJsonFile(ProfilePath("uc"))["profilename"], "Main");
}

// ReloadSnapshot returns the number of profiles. GetProfilePathAt gives an empty string for an
// index outside that count.
TEST_F(ProfileList, SnapshotListsEveryProfileFile)
{
    Init({{"a", "ua"}, {"b", "ub"}}, 0);
    EXPECT_EQ(list->ReloadSnapshot(), 2);
    EXPECT_EQ(list->GetProfilePathAt(1), ProfilePath("ub"));
    EXPECT_EQ(list->GetProfilePathAt(2), "");
    EXPECT_EQ(list->GetProfilePathAt(-1), "");
}

struct KindTabs {
    const char* name;
    int kind;
    std::vector<std::string> shown;
};

class OperationTabs : public ProfileList, public ::testing::WithParamInterface<KindTabs> {};

// The tabs named below are checked in order, and only the visible ones are collected for the
// device kind set before InitList.
TEST_P(OperationTabs, FollowTheDeviceKind)
{
    list->SetDeviceKind(GetParam().kind);
    Init({{"a", "ua"}}, 0);
    std::vector<std::string> shown;
    for (const char* tab : {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab", "cursor_Op_tab",
                            "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"})
        if (window.Find(tab)->IsVisible())
            shown.push_back(tab);
    EXPECT_EQ(shown, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OperationTabs,
    ::testing::Values(
        KindTabs{"mouse", 2, {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab", "cursor_Op_tab"}},
        KindTabs{"keyboard", 1, {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab"}},
        KindTabs{"mouse_pad", 3, {"deng_Op_tab"}},
        KindTabs{"kind_4", 4, {"deng_Op_tab", "system_Op_tab"}},
        KindTabs{"headset", 7, {"deng_Op_tab", "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"}}),
    CaseName());

// SelectTab(3) after SelectTab(1) leaves macro_Op_tab as the only selected tab, and a number past
// the tabs clears them all.
TEST_F(ProfileList, SelectTabSelectsExactlyOneAndThePanelFolds)
{
    Init({{"a", "ua"}}, 0);
    auto selected = [this] {
        std::vector<std::string> names;
        for (const char* tab : {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab", "cursor_Op_tab"})
            if (window.FindAs<ui::Option>(tab)->IsSelected())
                names.push_back(tab);
        return names;
    };
    list->SelectTab(1);
    list->SelectTab(3);
    EXPECT_EQ(selected(), std::vector<std::string>{"macro_Op_tab"});
    list->SelectTab(9);
    EXPECT_TRUE(selected().empty());

    // While the menu is open, the fold button shows the image held in its user data. Closing the
    // menu restores the image it had before.
    ui::Control* spread = window.Find("profile_fun_spread_btn");
    const std::string folded = spread->GetForeImage();
    EXPECT_FALSE(list->IsProfileMenuVisible());
    list->ShowProfileMenu(true);
    EXPECT_TRUE(list->IsProfileMenuVisible());
    EXPECT_EQ(spread->GetForeImage(), spread->GetUserData());
    list->ShowProfileMenu(false);
    EXPECT_FALSE(list->IsProfileMenuVisible());
    EXPECT_EQ(spread->GetForeImage(), folded);
}

} // namespace
