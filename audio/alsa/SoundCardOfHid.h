#pragma once

#include <optional>
#include <string>

// The ALSA card of the sound card on the same USB device as a HID interface:
// a headset's HID interface and its audio interfaces are interfaces of one
// USB device, so the card whose "sound/cardN" folder lies under one of that
// device's interfaces is the headset's. `sysfsRoot` is "/sys" on the machine
// (a fixture in tests); `hidPath` the program's path of the HID interface
// ("/dev/hidraw3&vid_...": the node's name comes before the first '&').
// nullopt when the node is not there or its device has no sound card.
std::optional<int> SoundCardOfHid(const std::string& sysfsRoot, const std::string& hidPath);
