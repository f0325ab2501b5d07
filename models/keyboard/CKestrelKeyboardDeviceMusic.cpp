// The keyboard's music lighting: the levels and colour values the main
// window hands over, and the light thread's runs of the music modes.
#include "models/keyboard/CKestrelKeyboardDevice.h"

#include "models/keyboard/KeyboardSettingsRecord.h"

namespace {

// The loudness the ripple mode sums towards its next ripple: one for the
// program, as the hand-overs come from one main window.
int32_t& RippleAccumulator()
{
    static int32_t accumulator = 0;
    return accumulator;
}

// The most ticks the light state counts: a mode with fresh input is due.
constexpr int kDueTicks = 255;

} // namespace

void CKestrelKeyboardDevice::SetMusicLevels(const int* levels, int count)
{
    DeviceDriver& driver = Driver();
    bool musicMode = false;
    {
        std::lock_guard guard(driver.LightLock());
        music_.SetLevels(levels, count);
        musicMode = driver.StateLocked().mode == KeyboardSettingsRecord::kMusicMode;
        if (musicMode && AudioLightRecordLocked().audioMode == KeyboardMusicEffects::kRippleMode)
            music_.PaceRipple(RippleAccumulator());
        if (musicMode)
            driver.TickCountLocked() = kDueTicks;
    }
    if (musicMode)
        driver.WakeLightThreadNow();
}

void CKestrelKeyboardDevice::SetExternalValues(const int* values, int count)
{
    DeviceDriver& driver = Driver();
    bool colourMode = false;
    {
        std::lock_guard guard(driver.LightLock());
        music_.SetExternalValues(values, count);
        colourMode = driver.StateLocked().mode == KeyboardSettingsRecord::kLinkedMusicMode;
        if (colourMode)
            driver.TickCountLocked() = kDueTicks;
    }
    if (colourMode)
        driver.WakeLightThreadNow();
}

void CKestrelKeyboardDevice::ResetKeyEffects()
{
    std::lock_guard guard(Driver().LightLock());
    CKestrelUSBDevice::ResetKeyEffects();
    music_.Reset();
}

void CKestrelKeyboardDevice::RunMusicEffect()
{
    DeviceDriver& driver = Driver();
    std::lock_guard guard(driver.LightLock());
    music_.Run(driver.StateLocked(), AudioLightRecordLocked(), driver.KeyEffectsLocked(), driver.FrameLocked());
}

void CKestrelKeyboardDevice::RunExternalColour()
{
    DeviceDriver& driver = Driver();
    std::lock_guard guard(driver.LightLock());
    music_.RunExternalColour(driver.StateLocked(), driver.FrameLocked());
}

void CKestrelKeyboardDevice::StartRipple(int led, int flag)
{
    std::lock_guard guard(Driver().LightLock());
    music_.StartRipple(led, flag);
}

KeyboardMusicEffects CKestrelKeyboardDevice::MusicState() const
{
    std::lock_guard guard(Driver().LightLock());
    return music_;
}
