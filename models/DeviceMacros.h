#pragma once

#include "device/driver/KeyAssignment.h"
#include "keys/MacroListDocument.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the mouse and the keyboard do alike with the user's macros: find the
// ones their keys use, number them as the device's macro memory does, and
// build that memory's image from the macro files.
class DeviceMacros {
public:
    // A download that could not be made.
    static constexpr int kFailed = -1;

    // The device's macro list in `folder`; nothing when it cannot be read.
    static std::optional<MacroListDocument> List(const std::string& folder);
    // How many macros the list holds (0 without one).
    static size_t Count(const std::string& folder);

    // The macros the first `keys` assignments use, each once, in the order
    // the keys name them: keys without a device key (`hasDeviceKey` false)
    // and macros at or beyond `macroCount` are left out.
    static std::vector<int> Used(const std::vector<KeyAssignmentEntry>& assignments, size_t keys, size_t macroCount,
                                 const std::function<bool(size_t)>& hasDeviceKey);

    // The assignment as the device stores it: a macro by its place in the
    // macro memory (`used`, to which a new one is added); a macro the list
    // does not have gives the key its factory function.
    static KeyAssignment ForDevice(const KeyAssignmentEntry& entry, size_t macroCount, std::vector<int>& used);

    // The macro memory image of `used` from the files of the list in
    // `folder`: 0 with `image` filled when it fits `capacity` bytes, the
    // events too many plus one when it does not, kFailed without a list.
    static int Image(const std::string& folder, const std::vector<int>& used, size_t capacity,
                     std::vector<uint8_t>& image);
};
