#pragma once

#include <cstddef>
#include <string>

// Every file the program reads from disk goes through here. Only a regular
// file is read: the path is opened without blocking and checked before a
// byte is taken, so a FIFO, a device node or a folder standing where a
// document, layout, image or font belongs is refused at once instead of
// blocking the reader for ever.

// The default for documents, layouts, images and fonts: far above any file the
// program ships or writes, small enough to hold in memory.
inline constexpr size_t kMaxRegularFileBytes = 64 * 1024 * 1024;

// Reads the whole file into `bytes`. False (and `bytes` empty) when the path
// is missing or unreadable, is not a regular file, or holds more than `limit`
// bytes. Files whose size the system reports wrongly (sysfs) read in full.
bool ReadRegularFile(const std::string& path, std::string& bytes, size_t limit = kMaxRegularFileBytes);
