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

    // The machine's factory (the program sets it at start; tests point it at
    // fixtures); without one only registered prefixes have a library.
    static void SetPlatformFactory(Factory factory);
    static void RegisterLibrary(const std::string& prefix, std::shared_ptr<AudioConfigLibrary> library);
    // Removes the prefix only while `library` is still the one registered there.
    static void UnregisterLibrary(const std::string& prefix, const AudioConfigLibrary* library);

    // Null when the path has no library (no sound card found).
    static std::shared_ptr<AudioConfigLibrary> LibraryFor(const std::string& hidPath);
};
