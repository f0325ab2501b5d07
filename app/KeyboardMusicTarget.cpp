/*
 * Adapts a keyboard object to the music lighting interface, tracing each set of band levels before
 * handing it to the keyboard.
 */
#include "app/KeyboardMusicTarget.h"

#include "base/Trace.h"
#include "lighting/capture/MusicBandLevels.h"
#include "models/CKestrelUSBDevice.h"

#include <cstdio>

bool KeyboardMusicTarget::IsInMusicMode(const CKestrelUSBDevice& keyboard)
{
    return keyboard.Driver().IsCommandOpen() && keyboard.LightState().mode == kMusicMode;
}

void KeyboardMusicTarget::SetMusicLevels(const int32_t* levels, int count)
{
    // A fixed buffer: this runs about every 30 ms while music plays.
    char line[MusicBandLevels::kBands * 12 + 16] = "music levels ";
    // Room per value is 12 characters, the longest int such as -2147483648 plus a comma; the
    // 13-character prefix and its terminator fit in the extra 16.
    size_t used = std::char_traits<char>::length(line);
    // Stops at whichever is smaller, the band count or count.
    for (int band = 0; band < MusicBandLevels::kBands && band < count; ++band)
        used += static_cast<size_t>(std::snprintf(line + used, sizeof(line) - used, band == 0 ? "%d" : ",%d",
                                                  static_cast<int>(levels[band])));
    Trace("%s", line);
    keyboard_.SetMusicLevels(levels, count);
}

void KeyboardMusicTarget::SetExternalValues(const int32_t* values, int count)
{
    keyboard_.SetExternalValues(values, count);
}
