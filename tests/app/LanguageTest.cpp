/*
 * Checks the shipped language list and its translation files against each other and against the
 * skin's layouts, and tests how a locale string or the environment picks a language. AllLanguages
 * reads Language.config one index at a time, and LanguageCases turns that list into one
 * parameterised case per language file. ReadTexts maps a file's ids to its texts, LayoutTextIds
 * gathers the ids the layouts ask to have translated, and Placeholders pulls out printf-style
 * conversions. The English file (kFallbackFile) is the reference that every other file is measured
 * against.
 */
#include "app/LanguageConfig.h"
#include "app/LocaleLanguage.h"
#include "app/ProgramTexts.h"
#include "base/JsonFile.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScopedEnv.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <pugixml.hpp>
#include <regex>
#include <set>

namespace {

const std::string kSkin = std::string(VELTRANE_SOURCE_DIR) + "/skin/";
const std::string kConfig = std::string(VELTRANE_SOURCE_DIR) + "/DefaultData/Language.config";

// Asks for index 0, 1, 2 and so on, and stops at the first index for which Entry returns nothing.
std::vector<LanguageEntry> AllLanguages()
{
    std::vector<LanguageEntry> all;
    for (int i = 0;; ++i) {
        const auto entry = LanguageConfig::Entry(kConfig, i);
        if (!entry)
            return all;
        all.push_back(*entry);
    }
}

// The language texts "Language.config" offers, by language file.
struct LanguageCase {
    std::string name;
    int index;
    // Makes gtest show a case by its file's stem in names and failure messages.
    friend void PrintTo(const LanguageCase& row, std::ostream* out) { *out << row.name; }
};

std::vector<LanguageCase> LanguageCases()
{
    std::vector<LanguageCase> cases;
    const std::vector<LanguageEntry> all = AllLanguages();
    for (size_t i = 0; i < all.size(); ++i)
        cases.push_back({std::filesystem::path(all[i].file).stem().string(), static_cast<int>(i)});
    return cases;
}

std::map<std::string, std::string> ReadTexts(const std::string& file)
{
    std::map<std::string, std::string> texts;
    pugi::xml_document document;
    // A file that fails to load is recorded as a failure, and the function then returns an empty
    // map instead of stopping.
    EXPECT_TRUE(document.load_file((kSkin + file).c_str())) << file;
    for (pugi::xml_node text : document.child("Language").children("Text")) {
        const std::string id = text.attribute("id").as_string();
        // A repeated id is reported, and the later text overwrites the earlier one.
        EXPECT_FALSE(texts.contains(id)) << file << " holds " << id << " twice";
        texts[id] = text.text().as_string();
    }
    return texts;
}

// Every text id a layout of the skin shows translated: the text, tooltip
// and tooltip title of a control with resourcetext, the rows' texts of an
// owner with itemresourcetext.
std::set<std::string> LayoutTextIds()
{
    std::set<std::string> ids;
    for (const auto& file : std::filesystem::recursive_directory_iterator(kSkin)) {
        const std::string name = file.path().filename().string();
        // Language files (lan_ prefix) and the resource index are not layouts, so they are
        // skipped.
        if (file.path().extension() != ".xml" || name.starts_with("lan_") || name == "res.xml")
            continue;
        pugi::xml_document document;
        EXPECT_TRUE(document.load_file(file.path().c_str())) << file.path();
        // For each control marked resourcetext, every one of its three text attributes that is not
        // empty counts as an id.
        for (pugi::xpath_node found : document.select_nodes("//*[@resourcetext='true']"))
            for (const char* attribute : {"text", "tooltip", "tooltiptitle"})
                if (const std::string id = found.node().attribute(attribute).as_string(); !id.empty())
                    ids.insert(id);
        for (pugi::xpath_node found : document.select_nodes("//*[@itemresourcetext='true']/*[@text]"))
            ids.insert(found.node().attribute("text").as_string());
    }
    return ids;
}

std::vector<std::string> Placeholders(const std::string& text)
{
    // Matches a percent sign, then optional flags, width and precision, then a letter or a second
    // percent. For example, "%d of %5.1f%%" yields "%d", "%5.1f" and "%%".
    static const std::regex placeholder("%[-+ #0-9.]*[a-zA-Z%]");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

TEST(LanguageList, SixteenLanguagesInTheOrderOfTheFaceTable)
{
    const std::vector<LanguageEntry> all = AllLanguages();
    ASSERT_EQ(all.size(), 16u);
    // The faces go by index: 0 Simplified Chinese, 2 Traditional Chinese, 15 Thai.
    EXPECT_EQ(all[0].id, 2052);
    EXPECT_EQ(all[1].id, 1033);
    EXPECT_EQ(all[2].id, 1028);
    EXPECT_EQ(all[15].id, 1054);
    std::set<int> ids;
    std::set<std::string> files;
    for (const LanguageEntry& entry : all) {
        SCOPED_TRACE(entry.file);
        ids.insert(entry.id);
        files.insert(entry.file);
        EXPECT_FALSE(entry.name.empty());
        EXPECT_FALSE(entry.text.empty());
        EXPECT_FALSE(entry.locale.empty());
        EXPECT_TRUE(std::filesystem::is_regular_file(kSkin + entry.file));
        // Every file must hold as many texts as English.
        EXPECT_EQ(ReadTexts(entry.file).size(), ReadTexts(LanguageConfig::kFallbackFile).size());
    }
    // Sets collapse duplicates, so equal sizes mean no two entries share an id or a file.
    EXPECT_EQ(ids.size(), all.size());
    EXPECT_EQ(files.size(), all.size());
}

class LanguageFile : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageFile, HoldsEveryIdOfTheLayoutsAndTheProgramWithItsPlaceholders)
{
    // The index comes from LanguageCases, which only yields indexes for which Entry returned an
    // entry.
    const LanguageEntry entry = *LanguageConfig::Entry(kConfig, GetParam().index);
    const std::map<std::string, std::string> texts = ReadTexts(entry.file);
    const std::map<std::string, std::string> english = ReadTexts(LanguageConfig::kFallbackFile);
    // The wanted ids are the union of the layout ids, the program's ids and every English id, so
    // each language must cover at least all of English.
    std::set<std::string> wanted = LayoutTextIds();
    wanted.insert(kProgramTextIds.begin(), kProgramTextIds.end());
    for (const auto& [id, text] : english)
        wanted.insert(id);
    for (const std::string& id : wanted) {
        const auto it = texts.find(id);
        if (it == texts.end()) {
            ADD_FAILURE() << entry.file << " lacks " << id;
            continue;
        }
        EXPECT_FALSE(it->second.empty()) << entry.file << ": " << id << " is empty";
        const auto original = english.find(id);
        ASSERT_NE(original, english.end()) << "English lacks " << id;
        // The vectors are compared element by element, so order counts as well as number: "%s of
        // %d" against "%d of %s" fails.
        EXPECT_EQ(Placeholders(it->second), Placeholders(original->second)) << entry.file << ": " << id;
    }
    // The reverse check: a file may hold no id that English lacks.
    for (const auto& [id, text] : texts)
        EXPECT_TRUE(english.contains(id)) << entry.file << " holds " << id << ", which English does not";
}

INSTANTIATE_TEST_SUITE_P(Skin, LanguageFile, ::testing::ValuesIn(LanguageCases()), CaseName());

TEST(LocaleLanguage, TheLocalesLanguageElseEnglish)
{
    std::vector<std::string> locales;
    for (const LanguageEntry& entry : AllLanguages())
        locales.push_back(entry.locale);
    // Returns -2 for a language missing from the list, so a miss can never equal Match's -1.
    auto index = [&](const char* id) {
        for (size_t i = 0; i < AllLanguages().size(); ++i)
            if (AllLanguages()[i].locale == id)
                return static_cast<int>(i);
        return -2;
    };
    // Territory and encoding suffixes are ignored, zh_SG maps to Simplified Chinese, HK and MO map
    // to Traditional, pt_PT maps to pt_BR, and C, POSIX, empty and unknown locales map to English.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"},   {"de_AT", "de"},        {"C", "en"},        {"POSIX", "en"},
        {"", "en"},              {"C.UTF-8", "en"},      {"xx_YY", "en"},    {"en_GB.UTF-8", "en"},
        {"zh_CN.UTF-8", "zh_CN"}, {"zh_SG", "zh_CN"},    {"zh_TW", "zh_TW"}, {"zh_HK.UTF-8", "zh_TW"},
        {"zh_MO", "zh_TW"},      {"pt_BR", "pt_BR"},     {"pt_PT", "pt_BR"}, {"sr_RS@latin", "en"},
        {"uk_UA.UTF-8", "uk"},   {"th_TH", "th"},        {"ja_JP.eucJP", "ja"},
    };
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(LocaleLanguage::Match(locales, locale), index(language)) << locale;
    // With no English entry to fall back on, Match returns -1.
    EXPECT_EQ(LocaleLanguage::Match({"de"}, "fr_FR"), -1) << "no English in the list";
}

TEST(LocaleLanguage, LcAllBeforeLcMessagesBeforeLang)
{
    ScopedEnv all("LC_ALL", std::nullopt);
    ScopedEnv messages("LC_MESSAGES", std::nullopt);
    ScopedEnv lang("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(LocaleLanguage::FromEnvironment(), "fr_FR.UTF-8");
    {
        ScopedEnv set("LC_MESSAGES", "de_DE");
        EXPECT_EQ(LocaleLanguage::FromEnvironment(), "de_DE");
        // Although LC_ALL outranks LC_MESSAGES, an empty LC_ALL is passed over.
        ScopedEnv empty("LC_ALL", "");
        EXPECT_EQ(LocaleLanguage::FromEnvironment(), "de_DE") << "an empty value counts as unset";
        ScopedEnv first("LC_ALL", "ja_JP");
        EXPECT_EQ(LocaleLanguage::FromEnvironment(), "ja_JP");
    }
    ScopedEnv none("LANG", std::nullopt);
    EXPECT_EQ(LocaleLanguage::FromEnvironment(), "");
}

} // namespace
