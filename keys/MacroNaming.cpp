#include "keys/MacroNaming.h"

#include "profiles/ProfileNaming.h"

#include <algorithm>

namespace {

bool Taken(std::string_view name, const std::vector<std::string>& names)
{
    return std::any_of(names.begin(), names.end(), [name](const std::string& each) { return SameProfileName(each, name); });
}

} // namespace

std::string NewMacroName(const std::vector<std::string>& names)
{
    for (int n = 1;; ++n) {
        std::string name = "macro_" + std::to_string(n);
        if (!Taken(name, names))
            return name;
    }
}

std::string ImportMacroName(std::string_view path, const std::vector<std::string>& names)
{
    const size_t slash = path.find_last_of('/');
    if (slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    const size_t dot = path.rfind('.');
    std::string name(dot == std::string_view::npos ? path : path.substr(0, dot));
    for (int n = 2; Taken(name, names); ++n)
        name = std::to_string(n);
    return name;
}
