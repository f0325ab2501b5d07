// The headset's light modes: a wave of its own, the base effects, the LED
// effect list and the two rings round the ear cups.
#include "models/headset/CKestrelHS6533Device.h"

#include "device/light/LightEffects.h"
#include "device/light/StepCounter.h"

namespace {

// The multicolour wave: the colour wheel's whole cycle, one entry a step,
// each LED 16 entries on from the one before.
constexpr int kWheelStride = 16;
// The single-colour wave: the wave curve three entries a step, each LED 10
// entries on.
constexpr uint8_t kCurveSteps = 96;
constexpr uint8_t kCurveDelta = 3;
constexpr int kCurveStride = 10;

} // namespace

std::span<const CKestrelUSBDevice::LightModeRow> CKestrelHS6533Device::LightModes() const
{
    using Base = CKestrelUSBDevice;
    static constexpr std::array<uint8_t, 5> kSteps{8, 6, 4, 2, 1};
    static constexpr std::array<uint8_t, 5> kEveryTick{1, 1, 1, 1, 1};
    static const std::array<LightModeRow, 9> kModes{{
        {kSteps, static_cast<void (Base::*)()>(&CKestrelHS6533Device::EffectWave)},
        {kSteps, &Base::EffectSpectrum},
        {kSteps, &Base::EffectBreathing},
        {kSteps, &Base::EffectStatic, true},
        {kSteps, &Base::EffectBlink},
        // The LED effect list counts its own ticks.
        {kEveryTick, static_cast<void (Base::*)()>(&CKestrelHS6533Device::LightFallback)},
        {kSteps, static_cast<void (Base::*)()>(&CKestrelHS6533Device::EffectRing)},
        {kSteps, static_cast<void (Base::*)()>(&CKestrelHS6533Device::EffectPairRing)},
        {kSteps, &Base::EffectOff, true},
    }};
    return kModes;
}

void CKestrelHS6533Device::LightModeChangedLocked(uint8_t)
{
    Driver().KeyEffectsLocked().Reset();
    rings_.Reset();
}

void CKestrelHS6533Device::EffectWave()
{
    DeviceDriver& driver = Driver();
    std::lock_guard guard(driver.LightLock());
    const LightInfoRecord& state = driver.StateLocked();
    EffectCounters& counters = driver.CountersLocked();
    const std::span<LedColour> frame = driver.FrameLocked();
    const uint8_t level = LightEffects::Level(state.brightness);
    if (state.multiColor) {
        counters.step = StepCounter(state.direction, LightTables::kWheelCycle, counters.step, 1);
        for (size_t led = 0; led < frame.size(); ++led) {
            const RgbColour colour =
                LightTables::kColourWheel[(counters.step + 1 + kWheelStride * led) % LightTables::kWheelCycle];
            frame[led] = {colour.red, colour.green, colour.blue, level};
        }
        return;
    }
    counters.step = StepCounter(state.direction, kCurveSteps, counters.step, kCurveDelta);
    for (size_t led = 0; led < frame.size(); ++led) {
        const uint8_t curve = LightTables::kWaveCurve[(counters.step + kCurveStride * led) % kCurveSteps];
        frame[led] = {state.red, state.green, state.blue, LightEffects::Scaled(level, curve)};
    }
}

void CKestrelHS6533Device::EffectRing()
{
    rings_.RunRing(*this);
}

void CKestrelHS6533Device::EffectPairRing()
{
    rings_.RunPairRing(*this);
}
