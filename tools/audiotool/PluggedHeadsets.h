#pragma once

#include <optional>
#include <string>
#include <vector>

// The headsets plugged in, found the way the program finds them: a hidraw
// node under `sysfsRoot` ("/sys" on the machine) whose USB ids and interface
// number are the headset's catalogue row; with each, the ALSA card on the
// same USB device (none when the card has not come or is absent).
struct PluggedHeadset {
    std::string node; // "hidraw4"
    std::optional<int> card;
};
std::vector<PluggedHeadset> FindPluggedHeadsets(const std::string& sysfsRoot);
