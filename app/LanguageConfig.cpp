/*
 * Reads Language.config, whose "Language" array gives each language its index by position, and
 * picks the language to start with. Each call reads the file afresh; nothing is cached between
 * calls.
 */
#include "app/LanguageConfig.h"

#include "app/LocaleLanguage.h"
#include "app/SettingsStore.h"
#include "base/AppFolders.h"
#include "base/JsonFile.h"
#include "base/JsonRead.h"

#include <algorithm>
#include <vector>

namespace LanguageConfig {

namespace {

LanguageEntry ToEntry(const Json::Value& language)
{
    // Braced in the order of LanguageEntry's fields: name, file, id, text, locale.
    return {JsonText(language, "Language_name"), JsonText(language, "Language_file"),
            JsonInt(language, "Language_ID"), JsonText(language, "Language_text"),
            JsonText(language, "Language_locale")};
}

} // namespace

std::string DefaultPath()
{
    return DefaultDataFolder() + "Language.config";
}

std::optional<LanguageEntry> Entry(const std::string& path, int index)
{
    if (index < 0)
        return std::nullopt;
    const Json::Value document = ReadJsonFile(path);
    const Json::Value& language = JsonElement(JsonArray(document, "Language"), static_cast<Json::ArrayIndex>(index));
    // Only an object becomes an entry; any other value at that position gives nothing.
    if (!language.isObject())
        return std::nullopt;
    return ToEntry(language);
}

int StoredIndex(const SettingsStore& settings, const std::string& path, std::string_view locale)
{
    const Json::Value document = ReadJsonFile(path);
    const Json::Value& languages = JsonArray(document, "Language");
    // A remembered id is matched only against integral Language_ID values, the first match
    // winning: with 5 stored and ids 1, 5, 5 the index is 1.
    if (const std::optional<int> stored = settings.ReadInt(kSettingName))
        for (Json::ArrayIndex i = 0; i < languages.size(); ++i)
            if (const Json::Value& id = JsonMember(languages[i], "Language_ID");
                id.isIntegral() && JsonToInt(id) == *stored)
                return static_cast<int>(i);
    std::vector<std::string> locales;
    for (Json::ArrayIndex i = 0; i < languages.size(); ++i)
        locales.push_back(JsonText(languages[i], "Language_locale"));
    // Match gives -1 when no locale fits and no entry is "en"; the max turns that into 0.
    return std::max(LocaleLanguage::Match(locales, locale), 0);
}

} // namespace LanguageConfig
