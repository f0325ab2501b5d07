/*
 * Turns the keyboard page's choices into a key repeat, and picks the desktop setting to write it
 * to: GNOME's settings when GNOME is the current desktop and its schema is usable, otherwise XKB
 * on the display named by DISPLAY.
 */
#include "desktop/KeyRepeat.h"

#include "desktop/gsettings/GSettingsKeyRepeat.h"
#include "desktop/xkb/XkbKeyRepeat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

KeyRepeat KeyRepeat::FromPage(int delayOption, int rateValue)
{
    constexpr int kOptions = 4;
    constexpr int kSteps = 31;
    constexpr double kSlowest = 2.5;
    constexpr double kFastest = 30.0;
    const int option = delayOption >= 0 && delayOption < kOptions ? delayOption : 0;
    // Example: rate 31 gives 30 repeats a second, an interval of lround(33.3) = 33 ms; rate 0
    // gives 2.5 a second, 400 ms. Delay option 7 is out of range, becomes 0 and gives 250 ms.
    const double perSecond = kSlowest + (kFastest - kSlowest) * std::clamp(rateValue, 0, kSteps) / kSteps;
    return {(option + 1) * 250, static_cast<int>(std::lround(1000.0 / perSecond))};
}

namespace {

bool OnGnome()
{
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop && std::string_view(desktop).find("GNOME") != std::string_view::npos;
}

} // namespace

std::unique_ptr<DesktopKeyRepeat> DesktopKeyRepeat::ForThisDesktop()
{
    // When GNOME's schema cannot be opened, this falls through to XKB instead of returning null.
    if (OnGnome())
        if (auto gnome = GSettingsKeyRepeat::Open())
            return gnome;
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        return std::make_unique<XkbKeyRepeat>(display);
    return nullptr;
}
