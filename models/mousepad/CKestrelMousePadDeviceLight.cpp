// The mouse pad's light modes: the base effects, the wave along the edge
// (every LED a column of its own) and the two rings.
#include "models/mousepad/CKestrelMousePadDevice.h"

#include "device/light/LightEffects.h"
#include "device/light/StepCounter.h"

namespace {

// A ring's colours lie this far apart on the colour wheel, position by position.
constexpr int kRingColourStride = 12;
// The fading behind the light: the slower drops of the plain key effects.
constexpr int kRingDecayMode = 0;

constexpr std::array<std::array<int, 2>, CKestrelMousePadDevice::kRingPositions> kRingLeds = [] {
    std::array<std::array<int, 2>, CKestrelMousePadDevice::kRingPositions> leds{};
    for (int position = 0; position < CKestrelMousePadDevice::kRingPositions; ++position)
        leds[static_cast<size_t>(position)] = {position < CKestrelMousePadDevice::kLeds ? position : -1, -1};
    return leds;
}();

constexpr std::array<std::array<int, 2>, CKestrelMousePadDevice::kPairPositions> kPairLeds = [] {
    std::array<std::array<int, 2>, CKestrelMousePadDevice::kPairPositions> leds{};
    leds[0] = {0, -1};
    for (int k = 1; k < CKestrelMousePadDevice::kPairPositions; ++k)
        leds[static_cast<size_t>(k)] = {k, CKestrelMousePadDevice::kLeds - k};
    return leds;
}();

} // namespace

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
    ring_.fill(0);
    ring_[0] = 1;
    pairRing_.fill(0);
    pairRing_[0] = 1;
    ringPass_ = false;
}

void CKestrelMousePadDevice::EffectRing()
{
    RunRing(ring_, kRingLeds);
}

void CKestrelMousePadDevice::EffectPairRing()
{
    RunRing(pairRing_, kPairLeds);
}

template <size_t Positions>
void CKestrelMousePadDevice::RunRing(std::array<uint8_t, Positions>& ring,
                                     const std::array<std::array<int, 2>, Positions>& leds)
{
    DeviceDriver& driver = Driver();
    std::lock_guard guard(driver.LightLock());
    const LightInfoRecord& state = driver.StateLocked();
    EffectCounters& counters = driver.CountersLocked();
    KeyEffectState& keys = driver.KeyEffectsLocked();
    const std::span<LedColour> frame = driver.FrameLocked();
    const uint8_t level = LightEffects::Level(state.brightness);
    counters.step = StepCounter(state.direction, LightTables::kWheelCycle, counters.step, 1);
    ringPass_ = !ringPass_;
    if (ringPass_) {
        for (size_t position = 0; position < Positions; ++position)
            if (ring[position] != 0)
                keys.SetIntensity(position, 255);
        if (state.direction != 0)
            std::rotate(ring.rbegin(), ring.rbegin() + 1, ring.rend());
        else
            std::rotate(ring.begin(), ring.begin() + 1, ring.end());
    }
    for (size_t position = 0; position < Positions; ++position) {
        DecayKeyEffect(static_cast<int>(position), kRingDecayMode);
        RgbColour colour = LightEffects::FixedColour(state);
        if (state.multiColor)
            colour = LightTables::kColourWheel[(counters.step + kRingColourStride * (position + 1)) %
                                               LightTables::kWheelCycle];
        const LedColour led{colour.red, colour.green, colour.blue,
                            LightEffects::Scaled(level, keys.Intensities()[position])};
        for (int index : leds[position])
            if (index >= 0 && static_cast<size_t>(index) < frame.size())
                frame[static_cast<size_t>(index)] = led;
    }
}
