#include "keys/MacroFile.h"

#include "base/JsonFile.h"
#include "base/JsonRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No macro comes near this; a larger file is not one.
constexpr off_t kMaxFileBytes = 64 * 1024 * 1024;

// The whole of a regular file; opened without blocking, so a FIFO standing
// where the user pointed is refused instead of waited for.
bool ReadRegular(const std::string& path, std::string& bytes)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info{};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxFileBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        ok = done == bytes.size();
    }
    close(fd);
    return ok;
}

} // namespace

namespace MacroFile {

Json::Value ReadEvents(const std::string& path)
{
    if (path.empty())
        return Json::Value(Json::arrayValue);
    return JsonArray(ReadJsonFile(path), "Events");
}

bool Write(const std::string& path, const std::string& name, const std::string& guid, const Json::Value& events)
{
    if (path.empty())
        return false;
    Json::Value document(Json::objectValue);
    document["MacroName"] = name;
    document["Guid"] = guid;
    document["Events"] = events.isArray() ? events : Json::Value(Json::arrayValue);
    document["Version"] = kVersion;
    return WriteJsonFile(document, path);
}

bool Copy(const std::string& from, const std::string& to)
{
    std::string bytes;
    return !from.empty() && !to.empty() && ReadRegular(from, bytes) && WriteFileAtomically(to, bytes);
}

} // namespace MacroFile
