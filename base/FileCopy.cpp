#include "base/FileCopy.h"

#include "base/JsonFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No document of ours comes near this; a larger file is not one.
constexpr size_t kMaxCopyBytes = 64 * 1024 * 1024;

} // namespace

bool ReadRegularFile(const std::string& path, std::string& bytes, size_t maxBytes)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info{};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) <= maxBytes;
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

bool CopyFileAtomically(const std::string& from, const std::string& to)
{
    std::string bytes;
    return !from.empty() && !to.empty() && ReadRegularFile(from, bytes, kMaxCopyBytes) &&
           WriteFileAtomically(to, bytes);
}
