/*
 * Checks how colour text is parsed and how the light preset document is read, using JSON written
 * to a temporary folder and the shipped data files. ColourText::Parse runs over a table of named
 * cases. LightPresetDocument::Read takes an index into the document's top-level arrays and returns
 * parallel lists of mode names, visibility and codes, plus area names. The shipped-data tests tie
 * each preset list to its LightModeLayout table. They also require every text id the page can show
 * to have a non-empty translation in every language file. Those ids come from the presets, the
 * layout rows and the page's XML.
 */
#include "base/JsonFile.h"
#include "lighting/ColourText.h"
#include "lighting/LightModeLayout.h"
#include "lighting/LightPresetDocument.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"
#include "ui/ResourceManager.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

namespace {

// The source root is a build-time define, so the shipped data files are read straight from the
// source tree.
const std::string kSource = VELTRANE_SOURCE_DIR;

// One parse case: name becomes the test's name through CaseName, text is the input and value the
// expected component.
struct ColourCase {
    const char* name;
    const char* text;
    uint8_t value;
};

class ColourTextParse : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourTextParse, HoldsTheComponentAtBothEnds)
{
    // Going by the cases, a value above 255 is held at 255 and a negative one at 0. Leading blanks
    // are skipped, and parsing stops at the first non-digit, so "12ab" gives 12 while "ab" and ""
    // give 0.
    EXPECT_EQ(ColourText::Parse(GetParam().text), GetParam().value);
}

// "257" is listed because an 8-bit truncation would turn it into 1 (257 − 256); the case requires
// 255 instead.
INSTANTIATE_TEST_SUITE_P(
    ColourText, ColourTextParse,
    ::testing::Values(ColourCase{"zero", "0", 0}, ColourCase{"top", "255", 255}, ColourCase{"just_above", "256", 255},
                      ColourCase{"far_above", "300", 255},
                      // Would wrap in 32 or 64 bits.
                      ColourCase{"overlong", "99999999999999999999999", 255},
                      ColourCase{"wraps_to_small_in_8_bits", "257", 255}, ColourCase{"negative", "-1", 0},
                      ColourCase{"negative_large", "-4294967295", 0}, ColourCase{"empty", "", 0},
                      ColourCase{"blank", "  42", 42}, ColourCase{"trailing_junk", "12ab", 12},
                      ColourCase{"no_digits", "ab", 0}),
    CaseName());

class PresetDocument : public ::testing::Test {
protected:
    // Every call writes the same file name in the fixture's folder, so a second Write replaces the
    // first.
    std::string Write(const std::string& text)
    {
        const std::string path = temp / "default_light.json";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    TempFolder temp;
};

TEST_F(PresetDocument, EveryElementKeepsItsPositionAsTheModeIndex)
{
    const std::string path = Write(R"({
        "DefaultLightName": [
            [ { "LightName": "a", "visible": 1, "value": 7 } ],
            [ { "LightName": "b", "visible": 0, "value": 3 },
              42,
              { "visible": false },
              { "LightName": ["no text"], "value": "x" },
              { "LightName": "e", "visible": true } ]
        ],
        "AreaLightName": [ [], [ { "LightName": "left" }, null ] ] })");
    // Index 1 selects the second inner array of each kind, so the "a" entry in the first array is
    // never read.
    const LightPresetModes modes = LightPresetDocument::Read(path, 1);
    // Each element keeps its slot. The bare 42 and the entries without a string LightName give "".
    // A missing visible counts as 1 and booleans as 0 or 1. A missing or non-integer value gives
    // code 0. For example, { "LightName": ["no text"], "value": "x" } yields "", 1, 0.
    EXPECT_EQ(modes.names, (std::vector<std::string>{"b", "", "", "", "e"}));
    EXPECT_EQ(modes.visible, (std::vector<int>{0, 1, 0, 1, 1}));
    EXPECT_EQ(modes.codes, (std::vector<int>{3, 0, 0, 0, 0}));
    EXPECT_EQ(modes.areaNames, (std::vector<std::string>{"left", ""}));
}

TEST_F(PresetDocument, AKindTheDocumentLacksHasNoModes)
{
    // DefaultLightName is an object here, not an array, so no index finds modes. The checks also
    // cover a negative index, an index past the end, a missing file and text that is not JSON.
    const std::string path = Write(R"({ "DefaultLightName": { "0": [ { "LightName": "a" } ] } })");
    for (int index : {-1, 0, 1, 4})
        EXPECT_TRUE(LightPresetDocument::Read(path, index).names.empty()) << index;
    EXPECT_TRUE(LightPresetDocument::Read(temp / "missing.json", 0).names.empty());
    EXPECT_TRUE(LightPresetDocument::Read(Write("{ not json"), 0).names.empty());
}

TEST(ShippedPresets, EachKindListsTheModesOfItsLayoutTable)
{
    const std::string path = kSource + "/DefaultData/default_light.json";
    // keyboard, mouse, mouse pad, headset; the kinds of their layout tables
    struct Kind {
        int presetIndex;
        int kind;
        size_t modes;
    };
    // Each entry pairs a preset index with its layout kind and the number of modes the shipped
    // document lists; for example, preset 0 has 31 modes, 0 to 30.
    for (const Kind kind : {Kind{0, 1, 31}, Kind{1, 2, 10}, Kind{2, 3, 9}, Kind{3, 7, 9}}) {
        const LightPresetModes modes = LightPresetDocument::Read(path, kind.presetIndex);
        ASSERT_EQ(modes.names.size(), kind.modes) << kind.presetIndex;
        // The last mode of the list has a row of its own; the first past it
        // is one of the table's catch-all rows (every control disabled).
        const LightModeLayout::Table table = LightModeLayout::TableOf(kind.kind);
        const LightModeLayout::Row* past = LightModeLayout::RowFor(table, static_cast<int>(kind.modes));
        EXPECT_EQ(past->bright, LightModeLayout::Cell::Off) << kind.presetIndex;
        // A set drops duplicates, so any two modes sharing a code make its size smaller than the
        // mode count.
        std::set<int> codes(modes.codes.begin(), modes.codes.end());
        EXPECT_EQ(codes.size(), kind.modes) << "each mode its own code";
        for (size_t i = 0; i < kind.modes; ++i)
            EXPECT_TRUE(modes.names[i].starts_with("light_mode_")) << modes.names[i];
    }
}

TEST(ShippedPresets, EveryTextOfThePageIsInEveryLanguage)
{
    // Gathers every text id the page can show: the mode names of all four presets, the left and
    // right texts of keyboard and mouse layout rows, and the text and tooltip attributes of the
    // page's XML.
    std::set<std::string> ids;
    for (int index = 0; index < 4; ++index)
        for (const std::string& name : LightPresetDocument::Read(kSource + "/DefaultData/default_light.json", index).names)
            ids.insert(name);
    for (LightModeLayout::Table table : {LightModeLayout::Table::Keyboard, LightModeLayout::Table::Mouse})
        for (const LightModeLayout::Row& row : LightModeLayout::Rows(table))
            if (row.also.texts) {
                ids.insert(row.also.texts->left);
                ids.insert(row.also.texts->right);
            }
    std::ifstream layout(kSource + "/skin/XML/CustomControlXML/LightControl.xml");
    std::stringstream text;
    text << layout.rdbuf();
    const std::string xml = text.str();
    // Group 2 captures the attribute value. The word boundary keeps names such as "subtext=" from
    // matching, because there is no boundary between "b" and "t".
    const std::regex attribute(R"re(\b(text|tooltip)="([^"]+)")re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), attribute); it != std::sregex_iterator(); ++it)
        ids.insert((*it)[2]);
    // A floor on the count makes the test fail if gathering found almost nothing, for instance if
    // the XML stream opened empty.
    ASSERT_GT(ids.size(), 60u);

    ui::ResourceManager& resources = ui::ResourceManager::Instance();
    // The resource manager is a single shared instance, so it is reset before and after, keeping
    // its skin folder and loaded language from reaching other tests.
    resources.Reset();
    resources.SetSkinFolder(kSource + "/skin/");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(kSource + "/skin/"))
        if (entry.path().filename().string().starts_with("lan_"))
            files.push_back(entry.path().filename().string());
    ASSERT_GE(files.size(), 2u);
    for (const std::string& file : files) {
        ASSERT_TRUE(resources.LoadLanguage(file)) << file;
        for (const std::string& id : ids) {
            const std::string* translated = resources.Language().Find(id);
            EXPECT_TRUE(translated && !translated->empty()) << file << " lacks " << id;
        }
    }
    resources.Reset();
}

} // namespace
