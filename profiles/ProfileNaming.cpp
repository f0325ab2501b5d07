/*
 * Compares, checks and makes profile names. Two names are equal when they match ignoring ASCII
 * case. Each maker keeps extending a base until no existing name matches it. New names count up as
 * profileN, copies append " copy", and imports add a numbered suffix.
 */
#include "profiles/ProfileNaming.h"

#include <algorithm>

namespace {

char Fold(char c)
{
    // Only ASCII A to Z are folded. Other bytes, including UTF-8 letters, compare exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Taken(std::string_view name, const std::vector<std::string>& names)
{
    return std::any_of(names.begin(), names.end(), [name](const std::string& each) { return SameProfileName(each, name); });
}

// The file name without its folder and its extension.
std::string_view BaseName(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    if (slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    // The cut is at the last dot after the last '/', so "/x/My.set.Json" gives "My.set". A name
    // without a dot is kept whole.
    const size_t dot = path.rfind('.');
    if (dot != std::string_view::npos)
        path = path.substr(0, dot);
    return path;
}

} // namespace

bool SameProfileName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Fold(x) == Fold(y); });
}

bool IsBlankProfileName(std::string_view name)
{
    return name.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

std::string NewProfileName(const std::vector<std::string>& names)
{
    int n = 1;
    std::string name = "profile1";
    // Counts up from 1 to the first free number. With "Profile1" and "profile2" taken, the result
    // is "profile3".
    while (Taken(name, names))
        name = "profile" + std::to_string(++n);
    return name;
}

std::string CopyProfileName(std::string_view source, const std::vector<std::string>& names)
{
    std::string name = std::string(source) + " copy";
    // Each clash appends another suffix, so with "A copy" taken the result is "A copy copy".
    while (Taken(name, names))
        name += " copy";
    return name;
}

std::string ImportProfileName(std::string_view path, const std::vector<std::string>& names)
{
    std::string name(BaseName(path));
    // A blank base, such as the one from ".Json", becomes "profile".
    if (IsBlankProfileName(name))
        name = "profile";
    // Suffixes pile up rather than replace. With "x" and "x(1)" taken, the name becomes "x(1)(2)".
    for (int k = 1; Taken(name, names); ++k)
        name += "(" + std::to_string(k) + ")";
    return name;
}
