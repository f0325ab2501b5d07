/*
 * Finds the ALSA card that shares a USB device with a hidraw node. It cuts the node's name out of
 * the program's path and resolves the node's sysfs "device" link. It then climbs to the USB device
 * and looks in the "sound" folder of each of that device's interfaces for "cardN" entries. When
 * there are several, the lowest N wins.
 */
#include "audio/alsa/SoundCardOfHid.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::optional<int> SoundCardOfHid(const std::string& sysfsRoot, const std::string& hidPath)
{
    // "/dev/hidraw3&vid_..." becomes "/dev/hidraw3" and then "hidraw3". Without '&', find gives
    // npos and the whole path is kept; without '/', rfind + 1 is 0.
    std::string node = hidPath.substr(0, hidPath.find('&'));
    node = node.substr(node.rfind('/') + 1);
    if (!node.starts_with("hidraw"))
        return std::nullopt;
    std::error_code error;
    // class/hidraw/hidrawN/device is the HID device under its USB interface.
    const fs::path hidDevice = fs::canonical(fs::path(sysfsRoot) / "class/hidraw" / node / "device", error);
    if (error)
        return std::nullopt;
    // Two levels up: the HID device's parent is the USB interface, whose parent is the USB device.
    const fs::path usbDevice = hidDevice.parent_path().parent_path();
    const std::string deviceName = usbDevice.filename().string();
    std::optional<int> found;
    // If the folder cannot be listed, the error form of the iterator yields no entries, so the
    // result stays nullopt.
    for (const fs::directory_entry& interface : fs::directory_iterator(usbDevice, error)) {
        // The device's interfaces are named "<device>:<configuration>.<interface>".
        if (!interface.path().filename().string().starts_with(deviceName + ":"))
            continue;
        std::error_code soundError;
        // An interface with no "sound" folder sets soundError and yields no entries; it is
        // skipped.
        for (const fs::directory_entry& card : fs::directory_iterator(interface.path() / "sound", soundError)) {
            const std::string name = card.path().filename().string();
            int number = 0;
            if (!name.starts_with("card"))
                continue;
            // Parses the digits after "card": "card12" gives 12. Plain "card" fails the parse, and
            // "card1x" fails the end check.
            const auto [end, parsed] = std::from_chars(name.data() + 4, name.data() + name.size(), number);
            if (parsed == std::errc() && end == name.data() + name.size() && (!found || number < *found))
                found = number;
        }
    }
    return found;
}
