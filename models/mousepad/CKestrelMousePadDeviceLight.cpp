// The mouse pad's light modes: the base effects, the wave along the edge
// (every LED a column of its own) and the two rings.
#include "models/mousepad/CKestrelMousePadDevice.h"

std::span<const CKestrelUSBDevice::LightModeRow> CKestrelMousePadDevice::LightModes() const
{
    using Base = CKestrelUSBDevice;
    static constexpr std::array<uint8_t, 5> kSteps{8, 6, 4, 2, 1};
    static constexpr std::array<uint8_t, 5> kEveryTick{1, 1, 1, 1, 1};
    static const std::array<LightModeRow, 9> kModes{{
        {kSteps, static_cast<void (Base::*)()>(&CKestrelMousePadDevice::EffectGroupWave)},
        {kSteps, &Base::EffectSpectrum},
        {kSteps, &Base::EffectBreathing},
        {kSteps, &Base::EffectStatic, true},
        {kSteps, &Base::EffectBlink},
        // The LED effect list counts its own ticks.
        {kEveryTick, static_cast<void (Base::*)()>(&CKestrelMousePadDevice::LightFallback)},
        {kSteps, static_cast<void (Base::*)()>(&CKestrelMousePadDevice::EffectRing)},
        {kSteps, static_cast<void (Base::*)()>(&CKestrelMousePadDevice::EffectPairRing)},
        {kSteps, &Base::EffectOff, true},
    }};
    return kModes;
}

void CKestrelMousePadDevice::LightModeChangedLocked(uint8_t)
{
    // One lit position runs round each ring, from LED 0.
    Driver().KeyEffectsLocked().Reset();
    rings_.Reset();
}

void CKestrelMousePadDevice::EffectRing()
{
    rings_.RunRing(*this);
}

void CKestrelMousePadDevice::EffectPairRing()
{
    rings_.RunPairRing(*this);
}
