#include "base/JsonFile.h"

#include "base/RegularFile.h"
#include "base/UniqueFd.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <json/reader.h>
#include <json/writer.h>
#include <memory>
#include <utility>
#include <unistd.h>

namespace {

bool WriteWhole(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A name beside the target that no other writer in this or another process
// picks at the same time.
std::string TemporaryNameFor(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    return path + ".tmp." + std::to_string(getpid()) + "." + std::to_string(counter++);
}

} // namespace

Json::Value ReadJsonFile(const std::string& path)
{
    std::string text;
    if (!ReadRegularFile(path, text))
        return Json::Value();
    return ParseJsonText(text);
}

Json::Value ParseJsonText(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    if (text.empty())
        return Json::Value();

    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value document;
    try {
        // The reader throws on documents nested deeper than its stack limit.
        if (!reader->parse(text.data(), text.data() + text.size(), &document, nullptr))
            return Json::Value();
    } catch (const std::exception&) {
        return Json::Value();
    }
    return document;
}

std::string StyledJsonText(const Json::Value& value)
{
    // The styled writer is the form every document of the program has always
    // been stored in; the builder-based writers lay arrays out differently.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Json::StyledWriter writer;
    std::string text = writer.write(value);
#pragma GCC diagnostic pop
    if (text.empty() || text.back() != '\n')
        text += '\n';
    return text;
}

bool WriteJsonFile(const Json::Value& value, const std::string& path)
{
    return WriteFileAtomically(path, StyledJsonText(value));
}

bool WriteFileAtomically(const std::string& path, const std::string& text)
{
    const std::string temporary = TemporaryNameFor(path);
    UniqueFd file(
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.Get() < 0)
        return false;
    bool written = WriteWhole(file.Get(), text) && fsync(file.Get()) == 0;
    written = close(file.Release()) == 0 && written;
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
