#pragma once

#include <string>

// "updatetime.config" in the application data folder: the date of the last
// update check, {"updatelasttime": {"value": "2024-3-7"}}.
namespace CheckDateFile {

std::string DefaultPath();
// Today's local date as year-month-day without leading zeros.
std::string Today();
// The stored date; "" when the file or its value is missing.
std::string Read(const std::string& path);
// A fresh document holding `date`; false when it cannot be written.
bool Write(const std::string& path, const std::string& date);

} // namespace CheckDateFile
