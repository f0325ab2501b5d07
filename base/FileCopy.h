#pragma once

#include "base/RegularFile.h"

#include <string>

// Copies a regular file byte for byte: the bytes are read whole first, then
// written to a temporary file in the target's folder and renamed over the
// target. A failed copy leaves the target as it was, and copying a file onto
// itself keeps it. False when nothing was written.
bool CopyFileAtomically(const std::string& from, const std::string& to);
