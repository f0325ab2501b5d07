#include "base/FileCopy.h"

#include "base/JsonFile.h"

namespace {

// No document of ours comes near this; a larger file is not one.
constexpr size_t kMaxCopyBytes = 64 * 1024 * 1024;

} // namespace

bool CopyFileAtomically(const std::string& from, const std::string& to)
{
    std::string bytes;
    return !from.empty() && !to.empty() && ReadRegularFile(from, bytes, kMaxCopyBytes) &&
           WriteFileAtomically(to, bytes);
}
