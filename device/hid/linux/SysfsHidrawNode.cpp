/*
 * Reads what sysfs holds about hidraw nodes under a given root. List gathers the node names under
 * class/hidraw and sorts them by number, and ClassLink reads a node's class symlink. Read resolves
 * the node's device directory, takes the bus and ids from its uevent and the raw report
 * descriptor, and for USB nodes adds the interface number and release from the directories above.
 * Failures come back as an empty list, an empty string or false. Read may leave the node partly
 * filled when it fails after its path checks.
 */
#include "device/hid/linux/SysfsHidrawNode.h"

#include "base/RegularFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxDescriptorSize = 4096; // the kernel's own limit

bool ReadFile(const fs::path& path, std::string& text, size_t limit)
{
    // Only turns the path into the string form ReadRegularFile takes.
    return ReadRegularFile(path.string(), text, limit);
}

std::optional<unsigned long> ReadHexNumber(const fs::path& path)
{
    std::string text;
    // A failed read or an empty file gives no value, so the caller leaves the field as it was.
    if (!ReadFile(path, text, 64) || text.empty())
        return std::nullopt;
    char* end = nullptr;
    // Base 16 stops at the first non-hex character, so a sysfs value such as "0110" followed by a
    // newline gives 0x110, that is 272.
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    // No digit was consumed: the text holds no number, and this gives no value rather than 0.
    if (end == text.c_str())
        return std::nullopt;
    return value;
}

// HID_ID=0003:0000320F:00007C1F (bus, vendor, product).
bool ParseHidId(const std::string& uevent, unsigned& bus, HidAttributes& attributes)
{
    // Only the first HID_ID line counts; every other uevent line is skipped.
    std::istringstream lines(uevent);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("HID_ID=", 0) != 0)
            continue;
        unsigned long fields[3];
        // Steps over the seven characters of "HID_ID=".
        const char* at = line.c_str() + 7;
        for (unsigned long& field : fields) {
            char* end = nullptr;
            field = std::strtoul(at, &end, 16);
            if (end == at)
                return false;
            // A colon after a field is stepped over. Otherwise `at` stays where the number ended
            // and the next field is parsed from there. "0003:0000320F:00007C1F" gives bus 3,
            // vendor 0x320F and product 0x7C1F.
            at = *end == ':' ? end + 1 : end;
        }
        bus = static_cast<unsigned>(fields[0]);
        // The ids are written as eight hex digits; only their low 16 bits are kept.
        attributes.vendorId = static_cast<uint16_t>(fields[1]);
        attributes.productId = static_cast<uint16_t>(fields[2]);
        return true;
    }
    // With no HID_ID line, Read fails for the node.
    return false;
}

std::optional<unsigned long> NodeNumber(const std::string& name)
{
    if (name.rfind("hidraw", 0) != 0 || name.size() == 6)
        return std::nullopt;
    if (!std::all_of(name.begin() + 6, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::strtoul(name.c_str() + 6, nullptr, 10);
}

} // namespace

std::vector<std::string> SysfsHidrawNode::List(const std::string& sysfsRoot)
{
    // The number is kept beside the name so that sorting is numeric: hidraw2 then comes before
    // hidraw10, which plain string order would reverse.
    std::vector<std::pair<unsigned long, std::string>> found;
    std::error_code error;
    fs::directory_iterator entries(fs::path(sysfsRoot) / "class" / "hidraw", error);
    // A failure opening the directory or moving through it ends the loop, keeping any names found
    // so far.
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (const auto number = NodeNumber(name))
            found.emplace_back(*number, name);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (auto& entry : found)
        names.push_back(std::move(entry.second));
    return names;
}

std::string SysfsHidrawNode::ClassLink(const std::string& sysfsRoot, const std::string& name)
{
    std::error_code error;
    // Any error, such as the entry no longer existing, gives the empty string.
    const fs::path link = fs::read_symlink(fs::path(sysfsRoot) / "class" / "hidraw" / name, error);
    return error ? std::string() : link.string();
}

bool SysfsHidrawNode::Read(const std::string& sysfsRoot, const std::string& name, SysfsHidrawNode& node)
{
    // Only names of the form hidrawN are joined into the sysfs path.
    if (!NodeNumber(name))
        return false;
    std::error_code error;
    // canonical resolves the device symlink to the real device directory. The USB interface and
    // device directories are then found as its parents.
    const fs::path hidDevice = fs::canonical(fs::path(sysfsRoot) / "class" / "hidraw" / name / "device", error);
    if (error)
        return false;
    std::string uevent;
    unsigned bus = 0;
    // Clears whatever the node held before. It comes after the path checks, so a name or path
    // failure leaves the caller's node untouched.
    node = SysfsHidrawNode{};
    node.name = name;
    if (!ReadFile(hidDevice / "uevent", uevent, 4096) || !ParseHidId(uevent, bus, node.attributes))
        return false;
    std::string descriptor;
    if (!ReadFile(hidDevice / "report_descriptor", descriptor, kMaxDescriptorSize))
        return false;
    // Copies the descriptor's bytes unchanged from the string.
    node.reportDescriptor.assign(descriptor.begin(), descriptor.end());

    constexpr unsigned kBusUsb = 0x03;
    if (bus == kBusUsb) {
        // .../<usb device>/<usb interface>/<hid device>
        const fs::path usbInterface = hidDevice.parent_path();
        // A missing or unreadable bInterfaceNumber leaves interfaceNumber empty without failing
        // the read.
        if (const auto number = ReadHexNumber(usbInterface / "bInterfaceNumber"))
            node.interfaceNumber = static_cast<uint16_t>(*number);
        // bcdDevice is hex too, so "0110" gives 0x0110. Without it, versionNumber keeps the value
        // from the cleared node.
        if (const auto release = ReadHexNumber(usbInterface.parent_path() / "bcdDevice"))
            node.attributes.versionNumber = static_cast<uint16_t>(*release);
    }
    // Nodes on other buses end here with no interface number.
    return true;
}
