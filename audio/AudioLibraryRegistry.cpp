/*
 * Keeps one process-wide table, guarded by a mutex, of libraries by path prefix plus an optional
 * replacement factory, and answers lookups from it. A lookup walks the prefixes in the map's
 * sorted order, so when two registered prefixes both match a path the lexicographically smaller
 * one wins; with no match it uses the factory, or the ALSA library under /sys when the factory is
 * empty.
 */
#include "audio/AudioLibraryRegistry.h"

#include "audio/alsa/AlsaMixerControls.h"

#include <map>
#include <mutex>

namespace {

struct Registry {
    std::mutex lock;
    AudioLibraryRegistry::Factory platform;
    std::map<std::string, std::shared_ptr<AudioConfigLibrary>> byPrefix;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

void AudioLibraryRegistry::SetPlatformFactory(Factory factory)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    registry.platform = std::move(factory);
}

void AudioLibraryRegistry::RegisterLibrary(const std::string& prefix, std::shared_ptr<AudioConfigLibrary> library)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    registry.byPrefix[prefix] = std::move(library);
}

void AudioLibraryRegistry::UnregisterLibrary(const std::string& prefix, const AudioConfigLibrary* library)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    const auto found = registry.byPrefix.find(prefix);
    if (found != registry.byPrefix.end() && found->second.get() == library)
        registry.byPrefix.erase(found);
}

std::shared_ptr<AudioConfigLibrary> AudioLibraryRegistry::LibraryFor(const std::string& hidPath)
{
    Factory platform;
    {
        Registry& registry = TheRegistry();
        std::lock_guard guard(registry.lock);
        for (const auto& [prefix, library] : registry.byPrefix)
            if (hidPath.starts_with(prefix))
                return library;
        // The factory is copied out and called after the lock is released, so a factory that
        // itself registers or looks up does not lock the non-recursive mutex a second time.
        platform = registry.platform;
    }
    // The machine's: the mixer of the headset's own sound card.
    return platform ? platform(hidPath) : CreateAlsaAudioLibrary("/sys", hidPath);
}
