#pragma once

#include <optional>
#include <string>

// The background chosen among the skin's images, kept across runs in
// "main.ini" of AppDataFolder ([SKINIMAGE] FLAGS and IMAGE). Colours and the
// user's own pictures are for the run only.
namespace SkinSettings {

constexpr const char* kSection = "SKINIMAGE";
constexpr const char* kDefaultImage = "common/background.png";

std::string DefaultPath();
// FLAGS "1" and the image; false when the file cannot be written.
bool StoreChosenImage(const std::string& path, const std::string& image);
// FLAGS "0" and the skin's default image.
bool StoreReset(const std::string& path);
// The image a previous run chose: nothing after a reset, or when nothing
// was chosen or the file is missing.
std::optional<std::string> ChosenImage(const std::string& path);

} // namespace SkinSettings
