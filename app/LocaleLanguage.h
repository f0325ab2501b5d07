#pragma once

#include <string>
#include <string_view>
#include <vector>

// Which language of the list suits the user's locale, for a first run: the
// installer's language question has no place here, so the locale answers it.
namespace LocaleLanguage {

// The locale messages are shown in: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty ("" when none is).
std::string FromEnvironment();

// The position in `languageLocales` (each a "Language_locale" such as
// "zh_CN", "pt_BR" or "de") of the language for `locale` ("de_DE.UTF-8",
// "zh_HK", "C"): the entry naming the locale's language and territory, else
// the first naming its language; Hong Kong and Macau read Traditional
// Chinese. "C", "POSIX", an empty or unmatched locale give English ("en");
// -1 when the list has none of these.
int Match(const std::vector<std::string>& languageLocales, std::string_view locale);

} // namespace LocaleLanguage
