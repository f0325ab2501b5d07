#pragma once

#include <string>
#include <string_view>
#include <vector>

// Profile names as the list compares and makes them. Names are compared
// without regard to the case of ASCII letters.

bool SameProfileName(std::string_view a, std::string_view b);
// Empty once white space is trimmed from both ends.
bool IsBlankProfileName(std::string_view name);

// "profile1", or the next number not yet in `names`.
std::string NewProfileName(const std::vector<std::string>& names);
// source + " copy", with " copy" added again while the name is taken.
std::string CopyProfileName(std::string_view source, const std::vector<std::string>& names);
// The file's base name, with "(1)", "(2)" ... appended while the name is
// taken (scanning from the first name after each change): importing "Game"
// beside Game and Game(1) gives Game(1)(2). A file without a base name
// imports as "profile".
std::string ImportProfileName(std::string_view path, const std::vector<std::string>& names);
