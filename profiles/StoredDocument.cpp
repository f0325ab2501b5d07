#include "profiles/StoredDocument.h"

#include "base/JsonFile.h"

#include <sys/stat.h>

StoredDocument ReadStoredDocument(const std::string& path)
{
    StoredDocument stored;
    Json::Value value = ReadJsonFile(path);
    if (value.isObject()) {
        stored.document = std::move(value);
        return stored;
    }
    // An empty file holds nothing to keep; anything else that is there and
    // did not give an object is left as it is.
    struct stat info{};
    stored.damaged = stat(path.c_str(), &info) == 0 && (!S_ISREG(info.st_mode) || info.st_size > 0);
    return stored;
}
