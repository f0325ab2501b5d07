/*
 * Maps a POSIX locale string to an index in a list of language locales: the locale is normalised,
 * then an exact entry is sought, then one with the same language part, then English.
 */
#include "app/LocaleLanguage.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace LocaleLanguage {

namespace {

// Territories whose written Chinese is the traditional one of Taiwan.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kAliases = {{
    {"zh_HK", "zh_TW"},
    {"zh_MO", "zh_TW"},
}};

constexpr std::string_view kEnglish = "en";

int Find(const std::vector<std::string>& locales, std::string_view wanted)
{
    for (size_t i = 0; i < locales.size(); ++i)
        if (locales[i] == wanted)
            return static_cast<int>(i);
    return -1;
}

// "de_DE.UTF-8@euro" -> "de_DE".
std::string_view WithoutCodeset(std::string_view locale)
{
    // find_first_of gives npos when neither character occurs, and substr then keeps the whole
    // string.
    return locale.substr(0, locale.find_first_of(".@"));
}

std::string_view LanguagePart(std::string_view locale) { return locale.substr(0, locale.find('_')); }

} // namespace

std::string FromEnvironment()
{
    // A variable set to the empty string is skipped, as if it were unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return {};
}

int Match(const std::vector<std::string>& languageLocales, std::string_view locale)
{
    std::string_view wanted = WithoutCodeset(locale);
    for (const auto& [from, to] : kAliases)
        if (wanted == from)
            wanted = to;
    const std::string_view language = LanguagePart(wanted);
    // Example: "zh_HK.UTF-8" becomes "zh_HK", then "zh_TW" through the aliases; "de_AT" finds no
    // exact entry and takes the first whose language part is "de".
    if (!wanted.empty() && wanted != "C" && wanted != "POSIX") {
        if (const int exact = Find(languageLocales, wanted); exact >= 0)
            return exact;
        for (size_t i = 0; i < languageLocales.size(); ++i)
            if (LanguagePart(languageLocales[i]) == language)
                return static_cast<int>(i);
    }
    return Find(languageLocales, kEnglish);
}

} // namespace LocaleLanguage
