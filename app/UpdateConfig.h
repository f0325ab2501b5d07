#pragma once

#include <string>

class SettingsStore;

// Where the update check and the firmware update look for what the user
// (or the build) chose.
namespace UpdateConfig {

// The update service's base address, ending in "/": the build's
// VELTRANE_UPDATE_URL (empty unless the build sets one), replaced by the
// settings' "update_base_url", replaced in turn by the environment's
// VELTRANE_UPDATE_URL. Empty: no service is asked.
std::string BaseUrl(const SettingsStore& settings);

// The firmware update tool: the settings' "firmware_tool", replaced by the
// environment's VELTRANE_FIRMWARE_TOOL; only an absolute path counts (empty:
// no tool).
std::string FirmwareTool(const SettingsStore& settings);

} // namespace UpdateConfig
