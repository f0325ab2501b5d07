/*
 * Holds one process-wide table, behind one mutex, of the platform backend, the prefix-registered
 * backends in registration order and the change listeners. Enumerate and NotifyChanged copy what
 * they need under the lock and call backends and listeners only after releasing it. The platform
 * backend is created on the first lookup that finds none set.
 */
#include "device/hid/HidBackendRegistry.h"

#include "device/hid/HidPlatform.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

struct Registry {
    std::mutex lock;
    std::shared_ptr<HidBackend> platform;
    std::vector<std::pair<std::string, std::shared_ptr<HidBackend>>> prefixed;
    std::vector<std::pair<int, std::function<void()>>> listeners;
    int nextListener = 1;
};

// A function-local static, built on first call, so the table exists however early the first
// registration comes.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// Caller must hold registry.lock. Builds the default backend whenever none is set, including after
// SetPlatformBackend(nullptr).
std::shared_ptr<HidBackend> PlatformLocked(Registry& registry)
{
    if (!registry.platform)
        registry.platform = CreatePlatformHidBackend();
    return registry.platform;
}

} // namespace

void HidBackendRegistry::SetPlatformBackend(std::shared_ptr<HidBackend> backend)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    registry.platform = std::move(backend);
}

void HidBackendRegistry::RegisterBackend(const std::string& prefix, std::shared_ptr<HidBackend> backend)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    // A prefix already present keeps its place and only takes the new backend, so lookup order
    // stays the order of first registration.
    for (auto& entry : registry.prefixed) {
        if (entry.first == prefix) {
            entry.second = std::move(backend);
            return;
        }
    }
    registry.prefixed.emplace_back(prefix, std::move(backend));
}

void HidBackendRegistry::UnregisterBackend(const std::string& prefix, const HidBackend* backend)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    // Matching the pointer as well leaves in place an entry that a later RegisterBackend has
    // already replaced.
    std::erase_if(registry.prefixed,
                  [&](const auto& entry) { return entry.first == prefix && entry.second.get() == backend; });
}

std::shared_ptr<HidBackend> HidBackendRegistry::BackendFor(const std::string& path)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    // The first registered prefix that the path begins with wins; an empty prefix would match
    // every path.
    for (const auto& [prefix, backend] : registry.prefixed)
        if (path.compare(0, prefix.size(), prefix) == 0)
            return backend;
    return PlatformLocked(registry);
}

bool HidBackendRegistry::Enumerate(std::vector<HidInterfaceInfo>& interfaces)
{
    std::vector<std::shared_ptr<HidBackend>> backends;
    {
        Registry& registry = TheRegistry();
        std::lock_guard guard(registry.lock);
        backends.push_back(PlatformLocked(registry));
        for (const auto& entry : registry.prefixed)
            backends.push_back(entry.second);
    }
    bool ok = true;
    // With ok written last, every backend still lists after an earlier one has failed.
    for (const auto& backend : backends)
        ok = backend->Enumerate(interfaces) && ok;
    return ok;
}

int HidBackendRegistry::AddChangeListener(std::function<void()> listener)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    // Ids start at 1 and are never handed out twice.
    const int id = registry.nextListener++;
    registry.listeners.emplace_back(id, std::move(listener));
    return id;
}

void HidBackendRegistry::RemoveChangeListener(int id)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    std::erase_if(registry.listeners, [id](const auto& entry) { return entry.first == id; });
}

void HidBackendRegistry::NotifyChanged()
{
    std::vector<std::function<void()>> listeners;
    {
        Registry& registry = TheRegistry();
        std::lock_guard guard(registry.lock);
        for (const auto& entry : registry.listeners)
            listeners.push_back(entry.second);
    }
    // Called on a copy outside the lock, so a listener may add or remove listeners; one removed in
    // the meantime can still run once.
    for (const auto& listener : listeners)
        listener();
}
