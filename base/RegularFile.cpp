#include "base/RegularFile.h"

#include "base/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ReadRegularFile(const std::string& path, std::string& bytes, size_t limit)
{
    bytes.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer. It changes nothing for a regular file.
    const UniqueFd file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info{};
    if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // The size is a hint only: sysfs reports 4096 for what is often shorter,
    // and a file may grow while it is read. One byte past the limit shows a
    // file that is too large.
    bytes.resize(std::min(limit + 1, static_cast<size_t>(info.st_size > 0 ? info.st_size : 4096)));
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > limit)
                break;
            bytes.resize(std::min(limit + 1, bytes.size() * 2));
        }
        const ssize_t got = read(file.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            bytes.clear();
            return false;
        }
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    if (done > limit) {
        bytes.clear();
        return false;
    }
    bytes.resize(done);
    return true;
}
