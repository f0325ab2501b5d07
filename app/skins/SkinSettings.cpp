/*
 * Reads and writes the chosen skin image in the SKINIMAGE section of main.ini in the app data
 * folder.
 */
#include "app/skins/SkinSettings.h"

#include "base/AppFolders.h"
#include "base/IniFile.h"

namespace SkinSettings {

std::string DefaultPath() { return AppDataFolder() + "main.ini"; }

bool StoreChosenImage(const std::string& path, const std::string& image)
{
    return IniFile::Write(path, kSection, {{"FLAGS", "1"}, {"IMAGE", image}});
}

bool StoreReset(const std::string& path)
{
    return IniFile::Write(path, kSection, {{"FLAGS", "0"}, {"IMAGE", kDefaultImage}});
}

std::optional<std::string> ChosenImage(const std::string& path)
{
    // Any FLAGS value other than "1", including a missing file or key, means there is no
    // remembered choice.
    if (IniFile::Read(path, kSection, "FLAGS") != "1")
        return std::nullopt;
    std::optional<std::string> image = IniFile::Read(path, kSection, "IMAGE");
    // An empty IMAGE also counts as none, so a caller never receives an empty image name.
    if (image && image->empty())
        return std::nullopt;
    return image;
}

} // namespace SkinSettings
