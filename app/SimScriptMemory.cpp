/*
 * Serves the script's device memory commands on the simulated devices. Locate resolves a device
 * name, a region's spelling and an offset range into one region of one firmware's memory, and Set
 * and Read act only when it resolves. Each answer is empty on success, or one line saying what did
 * not resolve or take. Notify sends a firmware notification, falling back to the receiver route.
 */
#include "app/SimScriptMemory.h"

#include "sim/SimDevices.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// The spellings a script uses for the regions; RegionNamed refuses any other name.
constexpr std::array<std::pair<std::string_view, SimRegion>, 9> kRegions = {{
    {"info", SimRegion::Info},
    {"settings", SimRegion::Settings},
    {"keys", SimRegion::KeyTable},
    {"keymap", SimRegion::KeyMap},
    {"colours", SimRegion::KeyColours},
    {"macro", SimRegion::Macro},
    {"recoil", SimRegion::Recoil},
    {"status", SimRegion::Status},
    {"frame", SimRegion::LightFrame},
}};

std::optional<SimRegion> RegionNamed(std::string_view name)
{
    for (const auto& [spelled, region] : kRegions)
        if (spelled == name)
            return region;
    return std::nullopt;
}

struct Place {
    SimDeviceMemory* memory = nullptr;
    SimRegion region = SimRegion::Info;
    std::string problem;
};

// A null memory in the answer means the reference did not resolve, and problem says why; a missing
// device is reported before an unknown region.
Place Locate(SimDevices& devices, const ScriptMemoryRef& ref, size_t length)
{
    Place place;
    SimFirmware* firmware = devices.Firmware(ref.device);
    const std::optional<SimRegion> region = RegionNamed(ref.region);
    if (!firmware) {
        place.problem = "no simulated device " + ref.device + " (mouse, keyboard, mousepad, their -receiver routes)";
        return place;
    }
    if (!region) {
        place.problem = "no memory region " + ref.region;
        return place;
    }
    const size_t size = firmware->Memory().Size(*region);
    // Offset is checked against size first, so size - offset cannot wrap. With size 16, offset 12
    // and length 4, the check passes; length 5 fails, and so does offset 17 with any length.
    if (ref.offset > size || length > size - ref.offset) {
        place.problem = ref.device + "'s " + ref.region + " memory holds " + std::to_string(size) +
                        " bytes, not " + std::to_string(length) + " from offset " + std::to_string(ref.offset);
        return place;
    }
    place.memory = &firmware->Memory();
    place.region = *region;
    return place;
}

} // namespace

std::string SimScriptMemory::Set(const ScriptMemoryRef& ref)
{
    // The length checked is the number of bytes to be written.
    const Place place = Locate(devices_, ref, ref.bytes.size());
    if (!place.memory)
        return place.problem;
    // The range is already checked, so a refusal here comes from the memory itself.
    if (!place.memory->Set(place.region, ref.offset, ref.bytes))
        return ref.device + "'s " + ref.region + " memory did not take the bytes";
    return {};
}

std::string SimScriptMemory::Read(const ScriptMemoryRef& ref, size_t length, std::vector<uint8_t>& bytes)
{
    const Place place = Locate(devices_, ref, length);
    if (!place.memory)
        return place.problem;
    bytes = place.memory->Get(place.region, ref.offset, length);
    return {};
}

std::string SimScriptMemory::Notify(const std::string& device, uint16_t code)
{
    SimFirmware* firmware = devices_.Firmware(device);
    if (!firmware)
        return "no simulated device " + device + " (mouse, keyboard, mousepad, their -receiver routes)";
    if (firmware->SendNotification(code))
        return {};
    // A name that already holds -receiver is not retried, so mouse-receiver never turns into
    // mouse-receiver-receiver.
    if (device.find("-receiver") == std::string::npos)
        if (SimFirmware* receiver = devices_.Firmware(device + "-receiver"); receiver && receiver->SendNotification(code))
            return {};
    // Reached when no route took the notification.
    return device + " is not plugged";
}
