/*
 * Exercises CMouseProfiledata against JSON profile documents kept in a temporary folder. Each test
 * writes a profile as text, and sometimes a defaults file, then opens it through the fixture. It
 * then checks either the records the getters return or the document that Save writes back. Read
 * tests check how JSON members become record fields: truncation, low bits kept, and zeros for
 * wrong types. Write tests check that unknown members, the elements of other device kinds and
 * unparsable files survive. The parameterised effect tests check which light effect files the
 * loader accepts.
 */
#include "base/JsonFile.h"
#include "profiles/CMouseProfiledata.h"
#include "tests/profiles/ProfileTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace profiletest;

// A profile document that holds every record type the mouse reads, the
// members of other device kinds and members nobody knows, each with the
// canonical values reading and writing give back.
constexpr const char* kMixedProfile = R"({
  "profilename": "Mixed", "profileUUID": "mixed", "Unknown": {"a": [1, 2]},
  "Device": [{
    "LightInfo": {"SelectItem": 7, "Light": 3, "Speed": 2, "Fx": 1, "MultiColor": 1, "Red": 10, "Green": 20,
                  "Blue": 30, "ZZCCLedMode": 4, "CustomGroup": 5, "OldLedmode": 6, "Later": "kept"},
    "AudioLightInfo": {"AudioMode": 2, "BkColorR": 1, "BkColorG": 2, "BkColorB": 3, "FgColorR": 4,
                       "FgColorG": 5, "FgColorB": 6, "7ColorFlags": 1, "ColorTypeFlags": 1},
    "LightList": [{"LEDREGMode": 1, "LEDBrightness": 2, "LEDSpeed": 3, "LEDDirection": 1, "LEDMultiColor": 0,
                   "red": 7, "green": 8, "blue": 9}, null],
    "KeyList": [{"Assignment": 1048832, "DefaultAssignment": 1048832, "KeyLight": 3},
                {"Assignment": 7340290, "DefaultAssignment": 1049088}],
    "DPIStages": {"StageActive": 2, "StageDPIs": [
        {"StageActive": 1, "StageXY": 0, "StageDPIX": 7, "StageDPIY": 7, "StageColorR": 255, "StageColorG": 0,
         "StageColorB": 0},
        {"StageActive": 0, "StageXY": 1, "StageDPIX": 300, "StageDPIY": 40, "StageColorR": 0, "StageColorG": 255,
         "StageColorB": 9}]},
    "SystemStages": {"DoubleClickTime": 500, "MouseSpeed": 10, "PointerPrecision": 1, "ScorllPage": 0,
                     "WheelScorlllinse": 3, "RepeatDelay": 2, "WinFlag": 1},
    "ReportStages": {"StageActive": 4},
    "CorrectInfo": [{"CorrectPixThresh": 4, "CorrectMinSq": 8, "CorrectSelect": 1, "CorrectName": "Medium"}],
    "CustomEQNameInfo": ["Mine"], "CustomEQHzValueInfo": [[1, 2, 3]], "KeyColours": {"bank": 2}
  }, {"another device": true}]
})";

// Gives each test its own temporary folder with a fixed profile path and defaults path. The
// defaults file need not exist; tests that want defaults write it before calling Open.
class ProfileDocument : public ::testing::Test {
protected:
    std::string Profile() const { return temp / "profile.Json"; }
    std::string Defaults() const { return temp / "mouse.Json"; }
    // Writes the text as the profile file and loads it with both paths already set, so the load
    // can fall back to the defaults file. Returns the fixture's own object so a getter can be
    // chained onto the call.
    CMouseProfiledata& Open(const std::string& profileText)
    {
        WriteText(Profile(), profileText);
        profile.SetDefaultsPath(Defaults());
        profile.SetProfilePath(Profile());
        profile.LoadProfile(Profile());
        return profile;
    }

    // Declared before profile, so it is built first and destroyed last, and the folder outlives
    // the object that reads and writes in it.
    TempFolder temp;
    CMouseProfiledata profile;
};

// No Save is called here. Loading alone rewrites the profile file, keeping its name and id and
// adding the defaults' Device array, and the result must pass IsStyled.
TEST_F(ProfileDocument, ProfileWithoutDeviceDocumentTakesTheDefaultsAndKeepsItsName)
{
    WriteText(Defaults(), R"({"Device": [{"LightInfo": {"SelectItem": 3, "Red": 9}}]})");
    Open(R"({"profilename": "Work", "profileUUID": "u1"})");
    EXPECT_EQ(profile.GetLightInfo().mode, 3);
    EXPECT_EQ(profile.GetLightInfo().red, 9);
    EXPECT_EQ(ReadJsonFile(Profile()),
              Parse(R"({"profilename": "Work", "profileUUID": "u1",
                        "Device": [{"LightInfo": {"SelectItem": 3, "Red": 9}}]})"));
    EXPECT_TRUE(IsStyled(Profile()));
}

// Neither file exists. LoadProfile returns a null value and every getter yields a
// value-initialised record or an empty list. Save still writes a document whose Device array holds
// one null.
TEST_F(ProfileDocument, WithoutProfileAndDefaultsEverythingReadsZeroAndSaveWritesANullDocument)
{
    profile.SetDefaultsPath(Defaults());
    profile.SetProfilePath(Profile());
    EXPECT_TRUE(profile.LoadProfile(Profile()).isNull());
    EXPECT_EQ(profile.GetLightInfo(), LightInfoRecord{});
    EXPECT_TRUE(profile.GetKeyList().empty());
    EXPECT_EQ(profile.GetSystemSettings(), MouseSystemRecord{});
    profile.Save();
    EXPECT_EQ(ReadJsonFile(Profile()), Parse(R"({"Device": [null]})"));
}

// The defaults answer the getters while the broken file is left byte for byte. Only the first Set
// and Save replace it, and the new document holds just the Device element: every LightInfo member
// the record writes, zero where the defaults had none. The broken file's profilename is not
// recovered.
TEST_F(ProfileDocument, ProfileThatDoesNotParseKeepsItsBytesUntilTheUserChangesIt)
{
    WriteText(Defaults(), R"({"Device": [{"LightInfo": {"SelectItem": 3}}]})");
    const std::string broken = R"({"profilename": "Work", "Device": [{"LightInfo": )";
    Open(broken);
    EXPECT_EQ(profile.GetLightInfo().mode, 3) << "the defaults stand in";
    EXPECT_EQ(ReadText(Profile()), broken);

    LightInfoRecord light = profile.GetLightInfo();
    light.red = 200;
    profile.SetLightInfo(light);
    profile.Save();
    EXPECT_EQ(ReadJsonFile(Profile()), Parse(R"({"Device": [{"LightInfo": {
        "SelectItem": 3, "Light": 0, "Speed": 0, "Fx": 0, "MultiColor": 0, "Red": 200, "Green": 0, "Blue": 0,
        "ZZCCLedMode": 0, "CustomGroup": 0, "OldLedmode": 0}}]})"));
}

// The {0, 0, 0} member of LightInfoRecord has no counterpart in the document and reads as zeros.
// ColorTypeFlags and 7ColorFlags each read 1. The null LightList element still yields an entry,
// with every field zero, including the last field that the present entry reads as 1.
TEST_F(ProfileDocument, EveryRecordReadsItsMembers)
{
    Open(kMixedProfile);
    EXPECT_EQ(profile.GetLightInfo(), (LightInfoRecord{7, 3, 2, 1, 1, 10, 20, 30, {0, 0, 0}, 4, 5, 6}));
    EXPECT_EQ(profile.GetAudioLightInfo(), (AudioLightInfoRecord{2, 1, 2, 3, 4, 5, 6, 1, 1}));
    EXPECT_EQ(profile.GetLightList(),
              (std::vector<LightListEntry>{{1, 2, 3, 1, 0, 7, 8, 9, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(profile.GetKeyList(), (std::vector<KeyAssignmentEntry>{{{0, 0x10, 0x01, 0x00}, {0, 0x10, 0x01, 0x00}},
                                                                     {{1, 0x70, 0x01, 0x02}, {1, 0x10, 0x02, 0x00}}}));
    EXPECT_EQ(profile.GetDpiStages(),
              (std::vector<DpiStageRecord>{{1, 0, 7, 7, 255, 0, 0}, {0, 1, 300, 40, 0, 255, 9}}));
    EXPECT_EQ(profile.GetActiveStage(), 2);
    // The final 4 comes from ReportStages.StageActive, not from SystemStages. RepeatDelay and
    // WinFlag have no field in the record, yet the round-trip test below shows them kept in the
    // file.
    EXPECT_EQ(profile.GetSystemSettings(), (MouseSystemRecord{500, 10, 1, 0, 3, 4}));
    EXPECT_EQ(profile.GetCorrectInfo(), (std::vector<CorrectInfoEntry>{{4, 8, 1, "Medium"}}));
}

// The light list and correction entries are never set here. The document still compares equal to
// kMixedProfile after Save, so each setter replaces only the members it owns. Unknown members, the
// second device element and the top-level members all survive.
TEST_F(ProfileDocument, WritingEveryRecordBackKeepsTheDocumentAndOtherKindsMembers)
{
    Open(kMixedProfile);
    profile.SetLightInfo(profile.GetLightInfo());
    profile.SetAudioLightInfo(profile.GetAudioLightInfo());
    profile.SetKeyList(profile.GetKeyList());
    profile.SetDpiStages(profile.GetDpiStages());
    profile.SetActiveStage(profile.GetActiveStage());
    profile.SetSystemSettings(profile.GetSystemSettings());
    profile.Save();
    EXPECT_EQ(ReadJsonFile(Profile()), Parse(kMixedProfile));
    EXPECT_TRUE(IsStyled(Profile()));
}

TEST_F(ProfileDocument, ChangedRecordsComeBackFromTheFile)
{
    Open(kMixedProfile);
    // 65535 is the largest value that fits in the 16 bits a DPI keeps. The three stages replace a
    // document that held two, so the list can grow.
    const LightInfoRecord light{1, 4, 0, 0, 0, 255, 128, 1, {0, 0, 0}, 2, 3, 1};
    const AudioLightInfoRecord audio{5, 9, 8, 7, 6, 5, 4, 0, 1};
    const std::vector<KeyAssignmentEntry> keys{{{0, 0x20, 0x02, 0x04}, {0, 0x10, 0x01, 0x00}},
                                               {{1, 0x13, 0x03, 0x00}, {1, 0x10, 0x02, 0x00}}};
    const std::vector<DpiStageRecord> stages{{1, 1, 65535, 1, 1, 2, 3}, {1, 0, 48, 49, 4, 5, 6},
                                             {0, 0, 100, 100, 7, 8, 9}};
    const MouseSystemRecord system{400, 6, 0, 1, 5, 2};
    profile.SetLightInfo(light);
    profile.SetAudioLightInfo(audio);
    profile.SetKeyList(keys);
    profile.SetDpiStages(stages);
    profile.SetActiveStage(1);
    profile.SetSystemSettings(system);
    profile.Save();

    // A fresh object with no defaults path, so every value it reports must come from the saved
    // file alone.
    CMouseProfiledata again;
    again.LoadProfile(Profile());
    EXPECT_EQ(again.GetLightInfo(), light);
    EXPECT_EQ(again.GetAudioLightInfo(), audio);
    EXPECT_EQ(again.GetKeyList(), keys);
    EXPECT_EQ(again.GetDpiStages(), stages);
    EXPECT_EQ(again.GetActiveStage(), 1);
    EXPECT_EQ(again.GetSystemSettings(), system);
    const Json::Value file = ReadJsonFile(Profile());
    const Json::Value mixed = Parse(kMixedProfile);
    // Members that no record carries, such as Later, KeyLight and WinFlag, are still in the
    // rewritten file.
    EXPECT_EQ(file["Device"][0]["LightInfo"]["Later"], "kept");
    EXPECT_EQ(file["Device"][0]["KeyList"][0]["KeyLight"], 3);
    EXPECT_EQ(file["Device"][0]["SystemStages"]["WinFlag"], 1);
    for (const char* member : {"CustomEQNameInfo", "CustomEQHzValueInfo", "KeyColours", "LightList", "CorrectInfo"})
        EXPECT_EQ(file["Device"][0][member], mixed["Device"][0][member]) << member;
    EXPECT_EQ(file["Device"][1], mixed["Device"][1]);
    EXPECT_EQ(file["Unknown"], mixed["Unknown"]);
}

// One reading case. document is a single Device element spliced into a Device array, read pulls
// one field out as an int, and expected is what that int must equal.
struct ReadCase {
    const char* name;
    const char* document;
    std::function<int(CMouseProfiledata&)> read;
    int expected;
};

class ProfileValueReading : public ProfileDocument, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileValueReading, ReadsAsTheRecordKeepsIt)
{
    const ReadCase& c = GetParam();
    Open(std::string(R"({"Device": [)") + c.document + "]}");
    EXPECT_EQ(c.read(profile), c.expected);
}

int LightRed(CMouseProfiledata& p) { return p.GetLightInfo().red; }

// Worked numbers for the cases below. MultiColor 5 reads 1, and ColorTypeFlags reads 1 even when
// stored as 0. A DPI of 70000 keeps its low 16 bits, giving 4464. A red of 300 keeps its low 8
// bits, giving 44. 3.9 truncates to 3 and true reads 1. A string, an array in place of LightInfo,
// and a device element that is not an object each read 0.
INSTANTIATE_TEST_SUITE_P(
    Values, ProfileValueReading,
    ::testing::Values(
        ReadCase{"multicolour_is_a_truth_value", R"({"LightInfo": {"MultiColor": 5}})",
                 [](CMouseProfiledata& p) { return int{p.GetLightInfo().multiColor}; }, 1},
        ReadCase{"colour_type_always_reads_1", R"({"AudioLightInfo": {"ColorTypeFlags": 0}})",
                 [](CMouseProfiledata& p) { return int{p.GetAudioLightInfo().colourType}; }, 1},
        ReadCase{"dpi_keeps_its_low_16_bits", R"({"DPIStages": {"StageDPIs": [{"StageDPIX": 70000}]}})",
                 [](CMouseProfiledata& p) { return int{p.GetDpiStages().at(0).dpiX}; }, 70000 & 0xFFFF},
        ReadCase{"colour_keeps_its_low_8_bits", R"({"LightInfo": {"Red": 300}})", LightRed, 300 & 0xFF},
        ReadCase{"real_number_is_truncated", R"({"LightInfo": {"Red": 3.9}})", LightRed, 3},
        ReadCase{"true_reads_1", R"({"LightInfo": {"Red": true}})", LightRed, 1},
        ReadCase{"text_reads_0", R"({"LightInfo": {"Red": "12"}})", LightRed, 0},
        ReadCase{"record_of_another_type_reads_0", R"({"LightInfo": [1, 2, 3]})", LightRed, 0},
        ReadCase{"report_rate_without_system_stages_reads_0", R"({"ReportStages": {"StageActive": 3}})",
                 [](CMouseProfiledata& p) { return int{p.GetSystemSettings().reportRate}; }, 0},
        ReadCase{"document_of_another_type_stands_for_none", R"("text")", LightRed, 0}),
    CaseName());

// Loading a profile with fewer DPI stages keeps the later stages of the profile read before it,
// while the active stage comes only from the newer document.
TEST_F(ProfileDocument, FewerStagesKeepThePreviousProfilesLaterOnes)
{
    // stages(2, 100) builds a Device whose StageActive is 1 and whose StageDPIs hold StageDPIX 100
    // and 101. StageActive is always the index of the last stage.
    auto stages = [](int count, int base) {
        std::string list;
        for (int i = 0; i < count; ++i)
            list += (i ? "," : "") + std::string(R"({"StageDPIX": )") + std::to_string(base + i) + "}";
        return R"({"Device": [{"DPIStages": {"StageActive": )" + std::to_string(count - 1) + R"(, "StageDPIs": [)" +
               list + "]}}]}";
    };
    // The result is discarded; the call makes the object read the seven stages before the second
    // load.
    Open(stages(7, 100)).GetDpiStages();
    Open(stages(5, 200));
    const std::vector<DpiStageRecord> merged = profile.GetDpiStages();
    // Worked: index 4 holds 204 from the five-stage profile, while indexes 5 and 6 keep 105 and
    // 106 from the seven-stage one.
    ASSERT_EQ(merged.size(), 7u);
    EXPECT_EQ(merged[4].dpiX, 204);
    EXPECT_EQ(merged[5].dpiX, 105);
    EXPECT_EQ(merged[6].dpiX, 106);
    EXPECT_EQ(profile.GetActiveStage(), 4);
}

// Setting three entries over a stored list of ten rewrites only the first three Assignment
// members. Every DefaultAssignment stays 2, even though each written entry carries its own
// default.
TEST_F(ProfileDocument, KeyListWritesOnlyTheAssignmentsItHolds)
{
    std::string keys;
    for (int i = 0; i < 10; ++i)
        keys += (i ? "," : "") + std::string(R"({"Assignment": 1, "DefaultAssignment": 2})");
    Open(R"({"Device": [{"KeyList": [)" + keys + "]}]}");
    std::vector<KeyAssignmentEntry> three(3);
    for (uint16_t i = 0; i < 3; ++i)
        three[i] = {{static_cast<uint16_t>(9 - i), 0x10, 0x04, 0}, {i, 0x70, 0, 0}};
    profile.SetKeyList(three);
    // Document() is read before any Save, so the setter has already changed the in-memory device
    // element.
    const Json::Value& list = profile.Document()["KeyList"];
    ASSERT_EQ(list.size(), 10u);
    for (Json::ArrayIndex i = 0; i < 10; ++i) {
        // All three written entries expect 0x100400 even though their first fields are 9, 8 and 7.
        // The stored number holds only the remaining three bytes, 0x10, 0x04 and 0x00.
        EXPECT_EQ(list[i]["Assignment"], i < 3 ? 0x100400 : 1) << i;
        EXPECT_EQ(list[i]["DefaultAssignment"], 2) << i;
    }
}

// Members of the wrong JSON type read as empty: a StageDPIs object yields no stages. Each setter
// replaces its malformed member outright, so reading the saved file gives back exactly what was
// written.
TEST_F(ProfileDocument, MalformedMembersAreReplacedWhenWritten)
{
    Open(R"({"Device": [{"LightInfo": 4, "KeyList": "none", "DPIStages": {"StageDPIs": {"x": 1}},
                         "SystemStages": [], "ReportStages": "fast"}]})");
    EXPECT_TRUE(profile.GetDpiStages().empty());
    profile.SetLightInfo(LightInfoRecord{2});
    profile.SetKeyList({{{0, 0x10, 1, 0}, {}}});
    profile.SetDpiStages({{1, 0, 5, 5, 0, 0, 0}});
    profile.SetSystemSettings({1, 2, 3, 4, 5, 6});
    profile.Save();
    CMouseProfiledata again;
    again.LoadProfile(Profile());
    EXPECT_EQ(again.GetLightInfo().mode, 2);
    EXPECT_EQ(again.GetKeyList().size(), 1u);
    EXPECT_EQ(again.GetDpiStages().size(), 1u);
    EXPECT_EQ(again.GetSystemSettings(), (MouseSystemRecord{1, 2, 3, 4, 5, 6}));
}

// The light configuration names effects by Guid; their files are taken from
// the configuration's folder, and only by a plain name.
class CustomEffect : public ProfileDocument, public ::testing::WithParamInterface<std::pair<const char*, size_t>> {};

// The same effect file is written inside the device folder, beside that folder, and in a
// subfolder. The light configuration names one of them by Guid. Only a plain name that resolves to
// a file in the configuration's own folder yields steps.
TEST_P(CustomEffect, IsReadFromTheDeviceFolderByAPlainName)
{
    const auto& [guid, steps] = GetParam();
    // The trailing slash lets plain concatenation place files inside the folder.
    const std::string folder = temp / "mouse/";
    const std::string effect = R"({"LEDEffectList": [{"LEDREGMode": 1, "red": 9, "Time": 500, "Cyle": 2},
                                                     {"LEDREGMode": 2, "Time": 70000}]})";
    WriteText(folder + "fx.light", effect);
    WriteText(temp / "outside.light", effect);
    WriteText(folder + "sub/fx.light", effect);
    WriteText(folder + "kovra_light.config",
              std::string(R"({"LightInfo": [[{"LightName": "A", "Guid": ")") + guid + R"("}]]})");
    // A file of that name in the working folder is never taken.
    const std::string before = std::filesystem::current_path();
    // The working folder is changed so that a relative lookup would find missing.light there. It
    // is restored before the ASSERT_EQ below, which could otherwise return early and leave later
    // tests in the wrong folder.
    std::filesystem::current_path(temp.path());
    WriteText(temp / "missing.light", effect);

    Open(R"({"Device": [{"LightInfo": {"SelectItem": 0}}]})");
    profile.SetLightConfigPath(folder + "kovra_light.config");
    profile.LoadLightConfig(profile.GetLightConfigPath());
    profile.GetLightInfo();
    const std::vector<LightEffectStep> read = profile.GetCustomEffect();
    std::filesystem::current_path(before);
    ASSERT_EQ(read.size(), steps);
    if (steps == 2) {
        EXPECT_EQ(read[0].mode, 1);
        EXPECT_EQ(read[0].red, 9);
        EXPECT_EQ(read[0].time, 500);
        EXPECT_EQ(read[0].cycle, 2);
        // A Time of 70000 comes back whole, so effect times are not cut to 16 bits the way DPI
        // values are.
        EXPECT_EQ(read[1].time, 70000);
    }
}

// Only "fx" names a file in the device folder. "missing" exists only in the working folder,
// "../outside" and "sub/fx" reach outside or below it, and the empty Guid names nothing, so each
// of these reads no steps.
INSTANTIATE_TEST_SUITE_P(Guids, CustomEffect,
                         ::testing::Values(std::make_pair("fx", size_t{2}), std::make_pair("missing", size_t{0}),
                                           std::make_pair("../outside", size_t{0}),
                                           std::make_pair("sub/fx", size_t{0}), std::make_pair("", size_t{0})));

} // namespace
