#pragma once

#include <string_view>

// Whether an identifier read from a document (a profile's UUID, a custom
// effect's Guid) may be used as the base name of a file in the folder the
// program chooses: not empty, no path separator, no "..", no NUL. Anything
// else is not a name of ours and is never opened, written or deleted.
bool IsPlainFileName(std::string_view name);
