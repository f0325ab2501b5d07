/*
 * Reads and rewrites keys in INI-style settings files. Read walks the lines, tracking whether the
 * current section matches, and answers the trimmed text after the first '=' of the first matching
 * key. Section and key names compare without regard to case. Write checks every name and value,
 * then updates matching keys in place. It adds missing keys after the section's last key line, or
 * under a new header at the end, and replaces the file through a temporary file renamed over it.
 */
#include "base/IniFile.h"

#include "base/RegularFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace IniFile {

namespace {

// No settings file of the program comes near this.
constexpr size_t kMaxBytes = 1024 * 1024;

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b)
{
    // Characters go through unsigned char so that tolower never sees a negative value; "Audio" and
    // "aUDIO" match.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The file's lines; none for a missing file; nothing when a file is there
// but cannot be read whole (a folder, too large, no read right), which a
// write must then leave alone rather than replace with its own keys only.
std::optional<std::vector<std::string>> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    struct stat info{};
    // A missing file (ENOENT) reads as no lines, so Write can create it. Any other stat failure
    // gives nullopt.
    if (stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::optional(lines) : std::nullopt;
    std::string bytes;
    if (!ReadRegularFile(path, bytes, kMaxBytes))
        return std::nullopt;
    std::istringstream file(bytes);
    std::string line;
    while (std::getline(file, line)) {
        // The CR of CRLF line ends is dropped, so a rewritten file has LF line ends only.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The section a line opens ("[NAME]"), or nothing.
std::optional<std::string_view> SectionOf(std::string_view line)
{
    line = Trim(line);
    // For example, "  [ Audio ] " gives "Audio", and "[]" gives an empty name.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return std::nullopt;
    return Trim(line.substr(1, line.size() - 2));
}

// The key of a "key=value" line, or nothing (comments, blank lines).
std::optional<std::string_view> KeyOf(std::string_view line)
{
    const std::string_view trimmed = Trim(line);
    // Lines starting with ';' or '#' after trimming are comments and never keys.
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#')
        return std::nullopt;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return Trim(line.substr(0, equals));
}

bool WriteWhole(const std::string& path, const std::string& text)
{
    // The temporary file sits next to the target, so rename stays on one file system; the pid
    // keeps two processes from sharing one name.
    const std::string temporary = path + ".tmp." + std::to_string(getpid());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool written = true;
    for (size_t done = 0; written && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        // An interrupted write is retried. A return of 0 counts as failure, so the loop cannot
        // spin forever.
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (written)
            done += static_cast<size_t>(n);
    }
    // fsync and close run even after a failed write, so the descriptor is always closed; either
    // failure fails the whole write.
    written = fsync(fd) == 0 && written;
    written = close(fd) == 0 && written;
    // On any failure the temporary file is removed and the target keeps its old contents.
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool Writable(std::string_view text, bool name)
{
    // A CR or LF in any text would split it across lines in the file.
    if (text.find_first_of("\r\n") != std::string_view::npos)
        return false;
    // Names must be non-empty and free of '=' and ']'. A key "a=b" would be read back as key "a",
    // while a value may hold '=' ("k=a=b" reads back "a=b").
    return !name || (!text.empty() && text.find_first_of("=]") == std::string_view::npos);
}

} // namespace

std::optional<std::string> Read(const std::string& path, std::string_view section, std::string_view key)
{
    bool inSection = false;
    // A file that cannot be read whole is searched as if empty.
    for (const std::string& line : ReadLines(path).value_or(std::vector<std::string>{})) {
        if (const auto opened = SectionOf(line)) {
            // Every header resets the match, so a section that appears twice is searched in both
            // places.
            inSection = SameName(*opened, section);
            continue;
        }
        if (const auto name = inSection ? KeyOf(line) : std::nullopt; name && SameName(*name, key))
            return std::string(Trim(std::string_view(line).substr(line.find('=') + 1)));
    }
    return std::nullopt;
}

bool Write(const std::string& path, std::string_view section,
           const std::vector<std::pair<std::string, std::string>>& values)
{
    if (!Writable(section, true))
        return false;
    for (const auto& [key, value] : values)
        if (!Writable(key, true) || !Writable(value, false))
            return false;
    std::optional<std::vector<std::string>> read = ReadLines(path);
    // An existing file that cannot be read is never replaced.
    if (!read)
        return false;
    std::vector<std::string>& lines = *read;
    std::vector<bool> done(values.size(), false);
    // Where the section ends (after its last key line), or npos.
    size_t end = std::string::npos;
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (const auto opened = SectionOf(lines[i])) {
            inSection = SameName(*opened, section);
            // A matching header sets end just below itself, so an empty section gets its new keys
            // directly under the header.
            if (inSection)
                end = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (const auto name = KeyOf(lines[i])) {
            for (size_t v = 0; v < values.size(); ++v)
                if (!done[v] && SameName(*name, values[v].first)) {
                    lines[i] = values[v].first + "=" + values[v].second;
                    done[v] = true;
                }
            // end follows the last key line, so comments after the section's last key stay below
            // the added keys; with a repeated section, keys go to the last one.
            end = i + 1;
        }
    }
    std::vector<std::string> added;
    for (size_t v = 0; v < values.size(); ++v)
        if (!done[v])
            added.push_back(values[v].first + "=" + values[v].second);
    // When the section is not found, a header is appended at the end and the added keys follow it.
    if (end == std::string::npos) {
        // Built piece by piece: GCC 12 at -O3 sees a false overlap in "[" + ... + "]".
        std::string header("[");
        header.append(section);
        header += ']';
        lines.push_back(std::move(header));
        end = lines.size();
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), added.begin(), added.end());
    std::ostringstream text;
    // Every line, the last one included, ends with '\n'.
    for (const std::string& line : lines)
        text << line << '\n';
    return WriteWhole(path, text.str());
}

} // namespace IniFile
