/*
 * Tests which JSON members the keyboard and headset profiles read into their records, and that
 * writing them back leaves a shared document unchanged. It also covers groups, rows and curves
 * that are missing, of the wrong type or out of range. Some reads create missing arrays filled
 * with zero entries, while indices outside the allowed range read as zeros and create nothing. The
 * factory tests load the shipped defaults and check them against the key table and the twelve
 * headset presets.
 */
#include "base/JsonFile.h"
#include "models/keyboard/KeyboardKeyTable.h"
#include "profiles/CHs6533Profiledata.h"
#include "profiles/CKeyboardProfiledata.h"
#include "tests/profiles/ProfileTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace profiletest;

// A document with both kinds' members, another kind's (the mouse's) and one
// nobody knows; writing every record back must give it unchanged.
constexpr const char* kBothKinds = R"({
  "profilename": "Both", "profileUUID": "both",
  "Device": [{
    "SystemStages": {"Repeat": 20, "RepeatDelay": 2, "Key6Flag": 1, "PollingRate": 3, "WFlag": 0, "WinFlag": 1,
                     "DoubleClickTime": 500},
    "CustomLightMode": {"CustomLightModeGroupIndex": 1,
        "LightColorInfo": [[{"Red": 1, "Green": 2, "Blue": 3, "Alpha": 255}],
                           [{"Red": 4, "Green": 5, "Blue": 6, "Alpha": 0}, {"Red": 7, "Green": 8, "Blue": 9, "Alpha": 1}]]},
    "SystemSetStages": {"MagicEnable": 1, "MagicType": 3, "EqType": 13, "CustomEqSeletIndex": 1, "MicInSelect": 1,
                        "MicInValue": 80, "MicMoniterSelect": 0, "MicMoniterValue": -5},
    "EQHzValueInfo": [[], [{"value": 7}, {"value": 11}, {"value": 2}, {"value": -3}, {"value": -1}, {"value": 4},
                           {"value": 9}, {"value": 12}, {"value": 9}, {"value": 5}]],
    "CustomEQNameInfo": [{"Name": "Bass"}, {"Name": "Stimme ä"}],
    "CustomEQHzValueInfo": [[{"value": 1}, {"value": 2}, {"value": 3}, {"value": 4}, {"value": 5}, {"value": 6},
                             {"value": 7}, {"value": 8}, {"value": 9}, {"value": 10}],
                            [{"value": -1}, {"value": -2}, {"value": -3}, {"value": -4}, {"value": -5},
                             {"value": -6}, {"value": -7}, {"value": -8}, {"value": -9}, {"value": -10}]],
    "DPIStages": {"StageActive": 2}, "Unknown": [1, 2]
  }]
})";

template <class Profile>
class KindProfile : public ::testing::Test {
protected:
    std::string Path() const { return temp / "profile.Json"; }
    // Writes the text before loading, since LoadProfile reads the file at Path(). The defaults
    // point to none.Json, which nothing ever writes.
    Profile& Open(const std::string& text)
    {
        WriteText(Path(), text);
        profile.SetDefaultsPath(temp / "none.Json");
        profile.SetProfilePath(Path());
        profile.LoadProfile(Path());
        return profile;
    }

    // Declared before profile, so the folder outlives the profile that points into it.
    TempFolder temp;
    Profile profile;
};

using KeyboardProfile = KindProfile<CKeyboardProfiledata>;
using HeadsetProfile = KindProfile<CHs6533Profiledata>;

// Ten values stepping from first: Bands(-1,-1) runs -1 to -10, and Bands(5,0) is ten fives.
std::vector<int> Bands(int first, int step)
{
    std::vector<int> values;
    for (int i = 0; i < 10; ++i)
        values.push_back(first + step * i);
    return values;
}

// The six values match Repeat through WinFlag in document order; DoubleClickTime is not among
// them. Saving must still reproduce every member, the headset's, DPIStages and Unknown included.
TEST_F(KeyboardProfile, ReadsItsMembersAndWritesThemBackUnchanged)
{
    Open(kBothKinds);
    EXPECT_EQ(profile.GetSystemSettings(), (KeyboardSystemRecord{20, 2, 1, 3, 0, 1}));
    EXPECT_EQ(profile.GetCustomLightGroup(), 1);
    EXPECT_EQ(profile.GetCustomLightColors(1, 2),
              (std::vector<CustomLightColor>{{4, 5, 6, 0}, {7, 8, 9, 1}}));
    profile.SetSystemSettings(profile.GetSystemSettings());
    profile.SetCustomLightGroup(profile.GetCustomLightGroup());
    // Asking for exactly the one colour group 0 holds, then writing it back to group 0, adds
    // nothing.
    profile.SetCustomLightColors(profile.GetCustomLightColors(0, 1), 0);
    profile.Save();
    EXPECT_EQ(ReadJsonFile(Path()), Parse(kBothKinds));
}

// 65537 is 0x10001, so its low 16 bits give 1. Asking for group 2 with 104 keys creates
// LightColorInfo with three entries, fills group 2 with 104 zero colours and leaves group 0 null.
TEST_F(KeyboardProfile, MissingGroupIsCreatedWithZerosForTheKeysAsked)
{
    Open(R"({"Device": [{"SystemStages": {"RepeatDelay": 65537}}]})");
    EXPECT_EQ(profile.GetSystemSettings().repeatDelay, 1) << "the low 16 bits";
    EXPECT_EQ(profile.GetCustomLightGroup(), 0);
    EXPECT_FALSE(profile.HasCustomLightMode());
    EXPECT_EQ(profile.GetCustomLightColors(2, 104), std::vector<CustomLightColor>(104));
    const Json::Value& groups = profile.Document()["CustomLightMode"]["LightColorInfo"];
    ASSERT_EQ(groups.size(), 3U);
    ASSERT_EQ(groups[2].size(), 104U);
    EXPECT_EQ(groups[2][103], Parse(R"({"Red": 0, "Green": 0, "Blue": 0, "Alpha": 0})"));
    EXPECT_TRUE(groups[0].isNull());
}

// Groups outside the ten the keyboard has, and wrong-typed members: zeros,
// nothing created, nothing thrown.
TEST_F(KeyboardProfile, GroupsOutsideTheTenReadAsZerosAndChangeNothing)
{
    const std::string text = R"({"Device": [{"CustomLightMode": {"LightColorInfo": [[{"Red": 9}]]}}]})";
    Open(text);
    // Groups -1, 10 and 1<<30 lie outside 0 to 9, so they read as the asked count of zero colours
    // and their writes are ignored. A count of -5 gives an empty list.
    for (int group : {-1, 10, 1 << 30}) {
        EXPECT_EQ(profile.GetCustomLightColors(group, 3), std::vector<CustomLightColor>(3)) << group;
        profile.SetCustomLightColors({{1, 2, 3, 4}}, group);
    }
    EXPECT_TRUE(profile.GetCustomLightColors(0, -5).empty());
    profile.Save();
    EXPECT_EQ(ReadJsonFile(Path()), Parse(text));
}

// Members of the wrong type ("fast", [2], "two") read as 0. Group 0 is the number 7 and reads as
// zeros. In group 1, Red "x" reads 0 beside Green 3, and the string "y" reads as zeros and is
// replaced in the document by a zero colour.
TEST_F(KeyboardProfile, WrongTypedMembersReadAsAbsent)
{
    Open(R"({"Device": [{"SystemStages": {"Repeat": "fast", "PollingRate": [2], "WinFlag": 1},
                          "CustomLightMode": {"CustomLightModeGroupIndex": "two",
                                              "LightColorInfo": [7, [{"Red": "x", "Green": 3}, "y"]]}}]})");
    EXPECT_EQ(profile.GetSystemSettings(), (KeyboardSystemRecord{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(profile.GetCustomLightGroup(), 0);
    EXPECT_EQ(profile.GetCustomLightColors(1, 2), (std::vector<CustomLightColor>{{0, 3, 0, 0}, {0, 0, 0, 0}}));
    EXPECT_EQ(profile.GetCustomLightColors(0, 1), std::vector<CustomLightColor>(1));
    EXPECT_EQ(profile.Document()["CustomLightMode"]["LightColorInfo"][1][1],
              Parse(R"({"Red": 0, "Green": 0, "Blue": 0, "Alpha": 0})"));
}

// The one-entry list replaces key 0 whole, Alpha 255 included, and keys 1 and 2 keep their stored
// Red.
TEST_F(KeyboardProfile, AShortListWritesWhatItHoldsAndKeepsLaterKeys)
{
    Open(R"({"Device": [{"CustomLightMode": {"LightColorInfo": [[{"Red": 1}, {"Red": 2}, {"Red": 3}]]}}]})");
    profile.SetCustomLightColors({{10, 20, 30, 255}}, 0);
    EXPECT_EQ(profile.GetCustomLightColors(0, 3),
              (std::vector<CustomLightColor>{{10, 20, 30, 255}, {2, 0, 0, 0}, {3, 0, 0, 0}}));
}

// The eight values match MagicEnable through MicMoniterValue in document order, the non-ASCII name
// survives, and curve 1 runs -1 to -10.
TEST_F(HeadsetProfile, ReadsItsMembersAndWritesThemBackUnchanged)
{
    Open(kBothKinds);
    EXPECT_EQ(profile.GetSystemSettings(), (HeadsetSystemRecord{1, 3, 13, 1, 1, 80, 0, -5}));
    EXPECT_EQ(profile.GetCustomEqNames(), (std::vector<std::string>{"Bass", "Stimme ä"}));
    EXPECT_EQ(profile.GetCustomEqValues(1), Bands(-1, -1));
    profile.SetSystemSettings(profile.GetSystemSettings());
    profile.SetCustomEqNames(profile.GetCustomEqNames());
    profile.SetEqValues(1, profile.GetEqValues(1));
    profile.SetCustomEqValues(0, profile.GetCustomEqValues(0));
    profile.Save();
    EXPECT_EQ(ReadJsonFile(Path()), Parse(kBothKinds));
}

struct EqRowCase {
    int eqType;
    std::vector<int> values;
};

// Types 0, 1, 20 and -3 all read row 1, while 13 reads as empty. Writing type 13 adds no row, so
// the array keeps its two entries.
TEST_F(HeadsetProfile, PresetTypesReadTheirRows)
{
    Open(kBothKinds);
    const std::vector<int> row1{7, 11, 2, -3, -1, 4, 9, 12, 9, 5};
    for (const EqRowCase& c : std::vector<EqRowCase>{{0, row1}, {1, row1}, {20, row1}, {-3, row1}, {13, {}}})
        EXPECT_EQ(profile.GetEqValues(c.eqType), c.values) << c.eqType;
    profile.SetEqValues(13, Bands(0, 1));
    EXPECT_EQ(profile.Document()["EQHzValueInfo"].size(), 2U) << "type 13 has no row";
}

// A non-numeric EqType leaves the whole record at its defaults. Reading preset 5 grows
// EQHzValueInfo to six rows and fills row 5 with ten zero values. An empty name list is written as
// an empty array.
TEST_F(HeadsetProfile, MissingRowsAreCreatedWithZeros)
{
    Open(R"({"Device": [{"SystemSetStages": {"EqType": "x"}}]})");
    EXPECT_EQ(profile.GetSystemSettings(), HeadsetSystemRecord{});
    EXPECT_EQ(profile.GetEqValues(5), std::vector<int>(10, 0));
    const Json::Value& rows = profile.Document()["EQHzValueInfo"];
    ASSERT_EQ(rows.size(), 6U);
    ASSERT_EQ(rows[5].size(), 10U);
    EXPECT_EQ(rows[5][9], Parse(R"({"value": 0})"));
    // A curve past the stored ones is none: it reads as zeros and adds nothing.
    EXPECT_EQ(profile.GetCustomEqValues(3), std::vector<int>(10, 0));
    EXPECT_FALSE(profile.Document().isMember("CustomEQHzValueInfo"));
    EXPECT_TRUE(profile.GetCustomEqNames().empty());
    profile.SetCustomEqNames({});
    EXPECT_EQ(profile.Document()["CustomEQNameInfo"], Json::Value(Json::arrayValue));
}

// Indices -1, 20 and 1<<30 lie outside 0 to 19: they read as ten zeros, and their set and remove
// calls are ignored. Removing curve 2, past the two stored, leaves the saved file equal to the
// original.
TEST_F(HeadsetProfile, CurvesOutsideTheTwentyReadAsZerosAndChangeNothing)
{
    Open(kBothKinds);
    for (int index : {-1, 20, 1 << 30}) {
        EXPECT_EQ(profile.GetCustomEqValues(index), std::vector<int>(10, 0)) << index;
        profile.SetCustomEqValues(index, Bands(5, 0));
        profile.RemoveCustomEqValues(index);
    }
    profile.RemoveCustomEqValues(2);
    profile.Save();
    EXPECT_EQ(ReadJsonFile(Path()), Parse(kBothKinds));
}

// Two values overwrite bands 0 and 1 of curve 0 and keep the rest (100, 200, 3, …, 10). Preset 4
// gets a new row, and a twelve-value list stores only ten.
TEST_F(HeadsetProfile, ShortListsWriteWhatTheyHoldAndLongOnesTen)
{
    Open(kBothKinds);
    profile.SetCustomEqValues(0, {100, 200});
    profile.SetEqValues(4, Bands(1, 1));
    profile.SetEqValues(1, std::vector<int>(12, 50));
    std::vector<int> expected = Bands(1, 1);
    expected[0] = 100;
    expected[1] = 200;
    EXPECT_EQ(profile.GetCustomEqValues(0), expected);
    EXPECT_EQ(profile.GetEqValues(4), Bands(1, 1));
    EXPECT_EQ(profile.Document()["EQHzValueInfo"][1].size(), 10U);
}

// Names and curves are separate arrays and are removed separately. Afterwards the remaining name
// and its curve, -1 to -10, both sit at index 0.
TEST_F(HeadsetProfile, RemovingACurveKeepsTheLaterNamesWithTheirValues)
{
    Open(kBothKinds);
    std::vector<std::string> names = profile.GetCustomEqNames();
    names.erase(names.begin());
    profile.SetCustomEqNames(names);
    profile.RemoveCustomEqValues(0);
    EXPECT_EQ(profile.GetCustomEqNames(), (std::vector<std::string>{"Stimme ä"}));
    EXPECT_EQ(profile.GetCustomEqValues(0), Bands(-1, -1));
    EXPECT_EQ(profile.Document()["CustomEQHzValueInfo"].size(), 1U);
}

// The factory documents as shipped.
const std::string kFactory = std::string(VELTRANE_SOURCE_DIR) + "/DefaultData/";

// Each of the 170 keys, current and standard, must equal kRows[j] with j as its code. Custom group
// 0 holds 170 colours; keys 0 and 12 differ, and key 104 is {0, 0, 0, 255}.
TEST(FactoryDocuments, KeyboardHoldsEveryKeysFactoryBytesAndItsSettings)
{
    CKeyboardProfiledata profile;
    profile.SetDefaultsPath(kFactory + "keyboard.Json");
    profile.LoadProfile(kFactory + "keyboard.Json");
    const std::vector<KeyAssignmentEntry> keys = profile.GetKeyList();
    ASSERT_EQ(keys.size(), 170U);
    for (int j = 0; j < 170; ++j) {
        const KeyboardKeyRow& row = KeyboardKeyTable::kRows[static_cast<size_t>(j)];
        const KeyAssignment expected{static_cast<uint16_t>(j), row.type, row.param1, row.param2};
        EXPECT_EQ(keys[static_cast<size_t>(j)].current, expected) << j;
        EXPECT_EQ(keys[static_cast<size_t>(j)].standard, expected) << j;
    }
    EXPECT_EQ(profile.GetLightInfo().mode, 1) << "wave";
    EXPECT_EQ(profile.GetLightList().size(), 170U);
    EXPECT_FALSE(profile.Document()["AudioLightInfo"].isNull());
    EXPECT_EQ(profile.GetSystemSettings(), (KeyboardSystemRecord{31, 1, 0, 3, 0, 0}));
    EXPECT_EQ(profile.GetCustomLightGroup(), 0);
    const std::vector<CustomLightColor> group = profile.GetCustomLightColors(0, 170);
    EXPECT_NE(group[0], group[12]) << "a pattern, not one colour";
    EXPECT_EQ(group[104], (CustomLightColor{0, 0, 0, 255})) << "no key there";
    EXPECT_EQ(profile.Document()["CustomLightMode"]["LightColorInfo"][0].size(), 170U);
}

// Types 1 to 12 read rows 1 to 12 in the order listed. Reading a missing row would create it, so
// an unchanged document shows all twelve rows were shipped.
TEST(FactoryDocuments, HeadsetHoldsTheTwelvePresets)
{
    const std::vector<std::vector<int>> presets{
        {7, 11, 2, -3, -1, 4, 9, 12, 9, 5},      {7, 11, 6, -3, -11, -1, 6, 13, 6, 13},
        {10, 4, 0, -3, -4, -3, -2, -1, 0, 0},    {2, 1, -2, -3, -5, -7, 0, 4, 9, 8},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},          {7, 14, -13, -6, -1, 8, 13, 7, 2, 6},
        {14, 10, 4, 0, -4, -3, -1, 1, 2, 3},     {2, 1, -2, -3, -5, -1, 7, 11, 15, 13},
        {8, 2, -4, -8, 1, 3, 8, 11, 14, 16},     {-3, 4, 10, 0, -11, 3, 9, 13, 6, 0},
        {18, 14, 8, 2, -3, -6, -1, 2, 5, 6},     {2, 1, -2, -4, -8, 4, 12, 16, 18, 15}};
    CHs6533Profiledata profile;
    profile.SetDefaultsPath(kFactory + "HD.Json");
    profile.LoadProfile(kFactory + "HD.Json");
    const Json::Value before = profile.Document();
    for (int type = 1; type <= 12; ++type)
        EXPECT_EQ(profile.GetEqValues(type), presets[static_cast<size_t>(type - 1)]) << type;
    EXPECT_EQ(profile.Document(), before) << "nothing was missing";
    const HeadsetSystemRecord system = profile.GetSystemSettings();
    EXPECT_TRUE(system.eqType >= 1 && system.eqType <= 12);
    EXPECT_TRUE(profile.GetCustomEqNames().empty());
}

} // namespace
