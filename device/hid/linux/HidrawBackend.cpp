/*
 * Lists and opens the machine's hidraw nodes through sysfs, and keeps each node's parsed
 * description in known_ under lock_. Enumerate and Open both go through DescribeLocked. It reuses
 * a cached description while the node's class link is unchanged, and otherwise reads the node and
 * parses its report descriptor again, building one path per top-level collection. Open then checks
 * that the path still fits whatever device now has that node before opening the file.
 */
#include "device/hid/linux/HidrawBackend.h"

#include "device/hid/HidPath.h"
#include "device/hid/HidPlatform.h"
#include "device/hid/HidReportDescriptor.h"
#include "device/hid/linux/HidrawConnection.h"
#include "device/hid/linux/SysfsHidrawNode.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

std::shared_ptr<HidBackend> CreatePlatformHidBackend(const std::string& sysfsRoot, const std::string& deviceRoot)
{
    return std::make_shared<HidrawBackend>(sysfsRoot, deviceRoot);
}

HidrawBackend::HidrawBackend(std::string sysfsRoot, std::string deviceRoot)
    : sysfsRoot_(std::move(sysfsRoot)), deviceRoot_(std::move(deviceRoot))
{
}

const HidrawBackend::KnownNode* HidrawBackend::DescribeLocked(const std::string& name)
{
    // An empty link means the node is gone; it never matches a cached entry, so the stale entry is
    // dropped below.
    std::string link = SysfsHidrawNode::ClassLink(sysfsRoot_, name);
    auto known = known_.find(name);
    if (known != known_.end() && !link.empty() && known->second.link == link)
        return &known->second;
    if (known != known_.end())
        known_.erase(known);
    SysfsHidrawNode node;
    // Built apart and inserted only when both the read and the parse succeed, so a failing node
    // leaves no entry.
    KnownNode fresh{std::move(link), {}, {}, {}};
    if (fresh.link.empty() || !SysfsHidrawNode::Read(sysfsRoot_, name, node) ||
        !HidReportDescriptor::Parse(node.reportDescriptor.data(), node.reportDescriptor.size(), fresh.collections))
        return nullptr;
    fresh.attributes = node.attributes;
    // The node path, such as deviceRoot_ + "/hidraw3", is the prefix of every path built for its
    // collections.
    HidPath::Describe(deviceRoot_ + "/" + name, node.attributes, node.interfaceNumber, fresh.collections,
                      fresh.interfaces);
    return &known_.emplace(name, std::move(fresh)).first->second;
}

bool HidrawBackend::Enumerate(std::vector<HidInterfaceInfo>& interfaces)
{
    // A node that vanishes or cannot be read mid-walk is skipped (and read
    // again next time); a tree without hidraw lists nothing. Neither is a
    // failure of the listing.
    std::lock_guard guard(lock_);
    const std::vector<std::string> names = SysfsHidrawNode::List(sysfsRoot_);
    for (const std::string& name : names)
        if (const KnownNode* node = DescribeLocked(name))
            interfaces.insert(interfaces.end(), node->interfaces.begin(), node->interfaces.end());
    // Drops cached entries whose names are no longer listed, so the cache holds only current
    // nodes.
    std::erase_if(known_, [&](const auto& entry) {
        return std::find(names.begin(), names.end(), entry.first) == names.end();
    });
    return true;
}

std::shared_ptr<HidConnection> HidrawBackend::Open(const std::string& path, const HidOpenMode& mode)
{
    const std::string nodePath = HidPath::Node(path);
    // The file name of the node part, such as "hidraw3", is the cache key.
    const std::string name = std::filesystem::path(nodePath).filename().string();
    HidAttributes attributes;
    std::optional<HidCollection> collection;
    {
        std::lock_guard guard(lock_);
        const KnownNode* node = DescribeLocked(name);
        if (!node)
            return nullptr;
        // The node number may have been given to another device since the
        // path was listed.
        const auto index = HidPath::CollectionIndex(path, node->collections.size());
        // A path with the wrong vendor or product id, or a "&col" that does not fit the node's
        // collections, is refused.
        if (!index || !HidPath::MatchesAttributes(path, node->attributes))
            return nullptr;
        // Taken out while the lock is held; the pointer into known_ is not used afterwards, since
        // Enumerate may erase that entry.
        attributes = node->attributes;
        collection = node->collections[*index];
    }

    // O_NONBLOCK makes reads on the node return at once when no report is waiting.
    int flags = O_CLOEXEC | O_NONBLOCK;
    if (mode.read && mode.write)
        flags |= O_RDWR;
    else if (mode.read)
        flags |= O_RDONLY;
    else if (mode.write)
        flags |= O_WRONLY;
    else
        flags = O_CLOEXEC | O_PATH; // presence probe
    // Opened outside the lock, so a slow open does not hold up listing.
    const int fd = open(nodePath.c_str(), flags);
    if (fd < 0)
        return nullptr;
    return HidrawConnection::Create(attributes, std::move(*collection), fd, mode.read, mode.write);
}
