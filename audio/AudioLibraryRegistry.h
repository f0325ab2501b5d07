#pragma once

#include "audio/AudioConfigLibrary.h"

#include <functional>
#include <memory>
#include <string>

// Chooses the audio chip library of a headset by the path of its HID
// interface: a library registered under a prefix ("sim:", the simulated
// chip) serves the paths that begin with it; every other path goes to the
// machine's own, made for that path (the sound card of the same USB
// device). No library is loaded from anywhere.
class AudioLibraryRegistry {
public:
    using Factory = std::function<std::shared_ptr<AudioConfigLibrary>(const std::string& hidPath)>;

    // Replaces the machine's factory (tests point it at fixtures); an empty
    // one restores the default, the sound card mixer found under /sys.
    static void SetPlatformFactory(Factory factory);
    static void RegisterLibrary(const std::string& prefix, std::shared_ptr<AudioConfigLibrary> library);
    // Removes the prefix only while `library` is still the one registered there.
    static void UnregisterLibrary(const std::string& prefix, const AudioConfigLibrary* library);

    // The library of the path (one without endpoints when the headset has no
    // sound card); null only when a replaced factory answers null.
    static std::shared_ptr<AudioConfigLibrary> LibraryFor(const std::string& hidPath);
};
