#pragma once

#include "keys/InputHookMessages.h"

#include <array>
#include <string_view>

// Names of the registered messages this program shares with its other
// copies, its input hook, companion programs and games. The same name gives
// the same message number everywhere in the process.
namespace MessageNames {

constexpr std::string_view kActivateInstance = "Veltrane Software";
constexpr std::string_view kUpdateProgress = "{4695579F-999A-41d4-9FAF-EFFCE93EBF15}";
constexpr std::string_view kLightOwner = "{4695579F-999A-41d4-9FAF-EFFCE93EBF16}";
constexpr std::string_view kLightControl = "{4695579F-999A-41d4-9FAF-EFFCE93EBF17}";
constexpr std::string_view kToolQuery = "{4695579F-999A-41d4-9FAF-EFFCE93EBF18}";

// The shell's device interface hands its requests to the main window with
// this one; never taken from outside.
constexpr std::string_view kDeviceCommand = "Veltrane_DeviceCommand";

constexpr std::array<std::string_view, 4> kGameEvents = {"Game_Start", "Game_End", "Game_Kill",
                                                         "Game_Death"};

// The input hook's messages, in the hook's own numbering (1 to 20).
inline constexpr const auto& kHookMessages = InputHookMessages::kNames;

// The messages other programs may send this one. The lighting owner
// broadcast is this program's own and is not taken from outside.
constexpr std::array<std::string_view, 8> kAcceptedFromOutside = {
    kActivateInstance, kUpdateProgress, kLightControl, kToolQuery,
    kGameEvents[0],    kGameEvents[1],  kGameEvents[2], kGameEvents[3]};

} // namespace MessageNames
