/*
 * Builds the path strings that name one top-level collection of an interface, and takes them apart
 * again. Build and Describe write a path from a node, the ids, the interface number and the
 * collection's place. Node, CollectionIndex and MatchesAttributes read a path back when it is
 * opened, so both sides must agree on these field names.
 */
#include "device/hid/HidPath.h"

#include "device/hid/HidDevice.h"

#include <cstdio>

std::string HidPath::Build(const std::string& node, const HidAttributes& attributes,
                           std::optional<uint16_t> interfaceNumber, size_t collectionIndex, size_t collectionCount)
{
    char fields[64];
    std::snprintf(fields, sizeof(fields), "&vid_%04x&pid_%04x", attributes.vendorId, attributes.productId);
    std::string path = node + fields;
    // Left out when the interface number is unknown.
    if (interfaceNumber) {
        std::snprintf(fields, sizeof(fields), "&mi_%02x", *interfaceNumber);
        path += fields;
    }
    if (collectionCount > 1) {
        // Numbered from 1 and added only when there are several: index 0 of 3 gives "&col01", and
        // a lone collection gets no suffix.
        std::snprintf(fields, sizeof(fields), "&col%02zx", collectionIndex + 1);
        path += fields;
    }
    return path;
}

void HidPath::Describe(const std::string& node, const HidAttributes& attributes,
                       std::optional<uint16_t> interfaceNumber, const std::vector<HidCollection>& collections,
                       std::vector<HidInterfaceInfo>& interfaces)
{
    for (size_t i = 0; i < collections.size(); ++i)
        interfaces.push_back({Build(node, attributes, interfaceNumber, i, collections.size()), attributes,
                              collections[i].Caps()});
}

std::string HidPath::Node(const std::string& path)
{
    // With no '&', find gives npos and the whole path is the node.
    return path.substr(0, path.find('&'));
}

std::optional<size_t> HidPath::CollectionIndex(const std::string& path, size_t collectionCount)
{
    const uint16_t number = HidDevice::ParseHexField(path, "&col");
    // A lone collection carries no "&col", so only a number of 0 fits it. With several, a returned
    // 3 among 3 collections gives index 2; 0 or 4 gives none.
    if (collectionCount == 1 && number == 0)
        return 0;
    if (collectionCount > 1 && number >= 1 && number <= collectionCount)
        return number - 1u;
    return std::nullopt;
}

bool HidPath::MatchesAttributes(const std::string& path, const HidAttributes& attributes)
{
    return HidDevice::ParseHexField(path, "vid_") == attributes.vendorId &&
           HidDevice::ParseHexField(path, "pid_") == attributes.productId;
}
