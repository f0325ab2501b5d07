#pragma once

#include <optional>
#include <string>
#include <string_view>

class SettingsStore;

// One language of "Language.config" (DefaultDataFolder): its position in
// the "Language" array is its language index.
struct LanguageEntry {
    std::string name;   // "Language_name": the toolkit's language name
    std::string file;   // "Language_file": the language file of the skin
    int id = 0;         // "Language_ID": the number the settings remember
    std::string text;   // "Language_text": its name in the language itself
    std::string locale; // "Language_locale": "zh_CN", "pt_BR", "de", ...
};

namespace LanguageConfig {

// The settings' name of the remembered "Language_ID".
constexpr const char* kSettingName = "LANGUAGE";
// The texts shown where the chosen language lacks one.
constexpr const char* kFallbackFile = "lan_en.xml";

std::string DefaultPath();
// Entry `index` of the document at `path`; nothing when the document is
// missing or unreadable or has no such entry.
std::optional<LanguageEntry> Entry(const std::string& path, int index);
// The index to start with: the first entry whose id is the remembered one;
// when nothing is remembered or no entry has that id, the language of
// `locale` (LocaleLanguage::Match, English when none fits); 0 when the
// document is missing or unreadable or has neither.
int StoredIndex(const SettingsStore& settings, const std::string& path, std::string_view locale);

} // namespace LanguageConfig
