#pragma once

#include <cstddef>
#include <string>

// Reads the whole of a regular file into `bytes`. The file is opened without
// blocking, so a FIFO or device standing where the user pointed is refused
// instead of waited for; a file larger than `maxBytes` is refused too.
bool ReadRegularFile(const std::string& path, std::string& bytes, size_t maxBytes);

// Copies a regular file byte for byte: the bytes are read whole first, then
// written to a temporary file in the target's folder and renamed over the
// target. A failed copy leaves the target as it was, and copying a file onto
// itself keeps it. False when nothing was written.
bool CopyFileAtomically(const std::string& from, const std::string& to);
