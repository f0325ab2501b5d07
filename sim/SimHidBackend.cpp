/*
 * Keeps the list of plugged simulated interfaces under one mutex and serves the transport's
 * enumerate and open calls from it, mapping each "sim:" path back to an interface by product name
 * and interface number. Plug and Unplug change the list and then notify the registry outside the
 * lock. Open resolves a path through Find, checks its attributes and collection index, and hands
 * off to the interface's Connect. The wait helpers call Find on every poll, so an interface that
 * is replugged or unplugged during the wait is looked up afresh each time.
 */
#include "sim/SimHidBackend.h"

#include "device/hid/HidBackendRegistry.h"
#include "device/hid/HidDevice.h"
#include "device/hid/HidPath.h"

#include <algorithm>
#include <functional>
#include <thread>

namespace {

// Looks at `ready` every millisecond until it holds or `timeout` has passed.
bool PollUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the deadline, so a condition that already holds returns true
    // even with a zero timeout.
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

void SimHidBackend::Install()
{
    // shared_from_this requires the backend to be owned by a shared_ptr already; otherwise it
    // throws std::bad_weak_ptr.
    HidBackendRegistry::RegisterBackend(kPrefix, shared_from_this());
    HidBackendRegistry::NotifyChanged();
}

void SimHidBackend::Uninstall()
{
    HidBackendRegistry::UnregisterBackend(kPrefix, this);
    HidBackendRegistry::NotifyChanged();
}

void SimHidBackend::Plug(std::shared_ptr<SimHidInterface> interface)
{
    {
        std::lock_guard guard(lock_);
        // Drops the same object and any other interface with the same name and number, so each
        // path has at most one entry and Find never sees two matches.
        std::erase_if(plugged_, [&](const auto& other) {
            return other == interface || (other->ProductName() == interface->ProductName() &&
                                          other->InterfaceNumber() == interface->InterfaceNumber());
        });
        interface->SetPlugged(true);
        plugged_.push_back(std::move(interface));
    }
    // Notified outside lock_, so a listener that calls Enumerate right away does not block on it.
    HidBackendRegistry::NotifyChanged();
}

void SimHidBackend::Unplug(const std::string& productName)
{
    // Collected under the lock but unplugged after releasing it, because SetPlugged takes the
    // interface's own lock and kills its connections.
    std::vector<std::shared_ptr<SimHidInterface>> pulled;
    {
        std::lock_guard guard(lock_);
        for (auto& interface : plugged_)
            if (interface->ProductName() == productName)
                pulled.push_back(interface);
        std::erase_if(plugged_, [&](const auto& interface) { return interface->ProductName() == productName; });
    }
    for (auto& interface : pulled)
        interface->SetPlugged(false);
    // Listeners hear nothing when no interface of that name was plugged.
    if (!pulled.empty())
        HidBackendRegistry::NotifyChanged();
}

bool SimHidBackend::IsPlugged(const std::string& productName) const
{
    std::lock_guard guard(lock_);
    return std::any_of(plugged_.begin(), plugged_.end(),
                       [&](const auto& interface) { return interface->ProductName() == productName; });
}

bool SimHidBackend::Enumerate(std::vector<HidInterfaceInfo>& interfaces)
{
    std::lock_guard guard(lock_);
    for (const auto& interface : plugged_)
        HidPath::Describe(kPrefix + interface->ProductName(), interface->Attributes(), interface->InterfaceNumber(),
                          interface->Collections(), interfaces);
    return true;
}

std::shared_ptr<SimHidInterface> SimHidBackend::Find(const std::string& path) const
{
    const std::string node = HidPath::Node(path);
    // Tests whether the node starts with kPrefix; if the node is "sim:mouse", the name becomes
    // "mouse".
    if (node.rfind(kPrefix, 0) != 0)
        return nullptr;
    const std::string name = node.substr(std::string(kPrefix).size());
    const uint16_t interfaceNumber = HidDevice::ParseHexField(path, "&mi_");
    std::lock_guard guard(lock_);
    for (const auto& interface : plugged_)
        if (interface->ProductName() == name && interface->InterfaceNumber() == interfaceNumber)
            return interface;
    return nullptr;
}

bool SimHidBackend::WaitUntilReaderWaits(const std::string& path, std::chrono::milliseconds timeout) const
{
    return PollUntil(
        [&] {
            const auto interface = Find(path);
            // The index is empty when no interface serves the path or its collection is out of
            // range; the poll then reports false and tries again.
            const auto index = interface ? HidPath::CollectionIndex(path, interface->Collections().size())
                                         : std::nullopt;
            return index && interface->HasWaitingReader(*index);
        },
        timeout);
}

bool SimHidBackend::WaitUntilReadable(const std::string& path, size_t count, std::chrono::milliseconds timeout) const
{
    return PollUntil(
        [&] {
            const auto interface = Find(path);
            const auto index = interface ? HidPath::CollectionIndex(path, interface->Collections().size())
                                         : std::nullopt;
            return index && interface->ReadableInput(*index) >= count;
        },
        timeout);
}

std::shared_ptr<HidConnection> SimHidBackend::Open(const std::string& path, const HidOpenMode& mode)
{
    const std::shared_ptr<SimHidInterface> found = Find(path);
    // A path whose attributes no longer match the plugged interface opens nothing.
    if (!found || !HidPath::MatchesAttributes(path, found->Attributes()))
        return nullptr;
    const auto index = HidPath::CollectionIndex(path, found->Collections().size());
    if (!index)
        return nullptr;
    // Null when the interface was unplugged after Find.
    return found->Connect(*index, mode);
}
