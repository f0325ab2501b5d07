// The keyboard's animated light patterns on its light thread.
#include "models/keyboard/CKestrelKeyboardDevice.h"

void CKestrelKeyboardDevice::EffectPattern()
{
    DeviceDriver& driver = Driver();
    std::lock_guard guard(driver.LightLock());
    patterns_.Step({driver.StateLocked(), driver.CountersLocked(), driver.KeyEffectsLocked(), driver.FrameLocked()});
}

// Reads the light state without taking the light lock, so the caller must hold it. Only the ripple
// and trigger patterns can report resting.
bool CKestrelKeyboardDevice::LightRestingLocked() const
{
    const int mode = Driver().StateLocked().mode;
    return (mode == KeyboardPatterns::kRipple || mode == KeyboardPatterns::kTrigger) && patterns_.Resting();
}
