#pragma once

#include <json/value.h>
#include <string>

// A macro file (Guid + ".mac"):
//   { "MacroName": NAME, "Guid": ID, "Events": [ event, ... ], "Version": 64 }
namespace MacroFile {

constexpr int kVersion = 64;
// A macro holds at most this many events.
constexpr int kMaxEvents = 250;

// The "Events" array of the file at `path`; empty when the file is missing,
// does not parse or has none.
Json::Value ReadEvents(const std::string& path);
// Writes the whole file; false when it could not be written.
bool Write(const std::string& path, const std::string& name, const std::string& guid, const Json::Value& events);

// Copies the file at `from` byte for byte to `to` (written whole, then
// renamed into place); only a regular file is copied. False when nothing
// was written.
bool Copy(const std::string& from, const std::string& to);

} // namespace MacroFile
