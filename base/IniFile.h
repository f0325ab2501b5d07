#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A small settings file of sections and keys, in the INI form:
//   [SKINIMAGE]
//   FLAGS=1
// Section and key names compare without regard to case. Lines the program
// does not change (other sections, other keys, comments) are kept as they
// are. Each change reads the file afresh and writes it whole to a temporary
// file beside it, renamed over the old one, so a crash or a full disk never
// leaves half a file.
namespace IniFile {

// The value of the key, blanks around it removed; nothing when the file,
// the section or the key is missing.
std::optional<std::string> Read(const std::string& path, std::string_view section, std::string_view key);

// Sets the keys of the section (made when missing), in one write; false
// when the file cannot be written (the old one then stays), when a file is
// there that cannot be read (it is not replaced), or a name or value holds
// a line break or a name holds "=" or "]".
bool Write(const std::string& path, std::string_view section,
           const std::vector<std::pair<std::string, std::string>>& values);

} // namespace IniFile
