/*
 * Walks the hidraw nodes under sysfsRoot in the order List gives them and keeps those whose vendor
 * id, product id and interface number match a headset row of the supported-device catalogue. Each
 * kept node is paired with what SoundCardOfHid finds for it.
 */
#include "tools/audiotool/PluggedHeadsets.h"

#include "audio/alsa/SoundCardOfHid.h"
#include "device/catalogue/SupportedDevices.h"
#include "device/hid/linux/SysfsHidrawNode.h"

#include <algorithm>

std::vector<PluggedHeadset> FindPluggedHeadsets(const std::string& sysfsRoot)
{
    std::vector<PluggedHeadset> found;
    for (const std::string& name : SysfsHidrawNode::List(sysfsRoot)) {
        SysfsHidrawNode node;
        // A node that cannot be read, or has no interface number, can never match a catalogue row,
        // so it is skipped.
        if (!SysfsHidrawNode::Read(sysfsRoot, name, node) || !node.interfaceNumber)
            continue;
        const bool headset = std::any_of(kSupportedDevices.begin(), kSupportedDevices.end(), [&](const auto& entry) {
            return entry.kind == kKindHeadset && entry.vendorId == node.attributes.vendorId &&
                   entry.productId == node.attributes.productId && entry.interfaceNumber == *node.interfaceNumber;
        });
        if (headset)
            found.push_back({name, SoundCardOfHid(sysfsRoot, name)});
    }
    return found;
}
