#include "app/UpdateConfig.h"

#include "app/SettingsStore.h"

#include <cstdlib>

namespace UpdateConfig {

namespace {

// The environment's value when it is set and not empty, else the settings'
// one, else `fallback`.
std::string Chosen(const SettingsStore& settings, const char* setting, const char* variable, std::string fallback)
{
    if (const char* value = std::getenv(variable); value && *value)
        return value;
    if (const auto value = settings.ReadText(setting); value && !value->empty())
        return *value;
    return fallback;
}

} // namespace

std::string BaseUrl(const SettingsStore& settings)
{
    std::string base = Chosen(settings, "update_base_url", "VELTRANE_UPDATE_URL", VELTRANE_UPDATE_URL);
    if (!base.empty() && base.back() != '/')
        base += '/';
    return base;
}

std::string FirmwareTool(const SettingsStore& settings)
{
    const std::string tool = Chosen(settings, "firmware_tool", "VELTRANE_FIRMWARE_TOOL", {});
    return tool.starts_with('/') ? tool : std::string();
}

} // namespace UpdateConfig
