/*
 * Writes each input as slot 1's pattern file in a temporary folder created once per process. It
 * builds the recoil image from that folder and aborts if the image exceeds its size bound. It then
 * loads one bullet, imports the file into slot 2, saves the bullet back, and aborts unless
 * reloading gives the same bullet.
 */
#include "base/JsonFile.h"
#include "keys/ShootPatternFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string FuzzFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrane-shoot-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern + "/";
}

} // namespace

// The input as a user's pattern file: packed into the recoil image, a bullet
// read and saved as the page does, and imported.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = FuzzFolder();
    const std::string path = folder + ShootPattern::FileName(1);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::vector<uint8_t> image = BuildShootImage(folder);
    // The bound is summed from the constants written here; the abort turns an oversized image into
    // a crash the fuzzer reports.
    if (image.size() > 16 + 6 * 4 + 4 * 4 * ShootPattern::kEventsPerSlot)
        std::abort();
    const ShootPatternFiles files(folder, folder + "none/");
    // The first byte picks the bullet modulo the bullet count, so 7 with a count of 5 gives bullet
    // 2; an empty input uses bullet 0.
    const int bullet = size > 0 ? data[0] % ShootPattern::kBulletCount : 0;
    const ShootPattern::Bullet read = files.LoadBullet(1, bullet);
    files.Import(2, path);
    // Saving what was read and loading it again must give an equal bullet, so the save and load
    // formats must agree.
    files.SaveBullet(1, bullet, read);
    if (!(files.LoadBullet(1, bullet) == read))
        std::abort();
    return 0;
}
