#pragma once

#include <string>
#include <string_view>
#include <vector>

// Names of new and imported macros. Names compare without regard to the
// case of ASCII letters.

// "macro_N" with the smallest N from 1 up that no name in `names` has.
std::string NewMacroName(const std::vector<std::string>& names);
// The chosen file's name without folder and extension; while that name is
// taken, the number 2, then 3 and so on, standing alone.
std::string ImportMacroName(std::string_view path, const std::vector<std::string>& names);
