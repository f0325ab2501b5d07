// The keyboard's animated light patterns on its light thread.
#include "models/keyboard/CKestrelKeyboardDevice.h"

void CKestrelKeyboardDevice::EffectPattern()
{
    DeviceDriver& driver = Driver();
    std::lock_guard guard(driver.LightLock());
    patterns_.Step({driver.StateLocked(), driver.CountersLocked(), driver.KeyEffectsLocked(), driver.FrameLocked()});
}
