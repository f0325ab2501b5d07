/*
 * Animates the two LED rings. Each ring holds one byte per position, nonzero where the light is,
 * and a constant table maps each position to at most two frame LEDs, with -1 meaning none. Run
 * holds the driver's light lock for the whole pass while it reads the light state and writes key
 * intensities and the shared frame. On every second pass the lit positions are set to 255 and the
 * ring turns one place. Every position is decayed and drawn on every pass.
 */
#include "models/LedRingEffect.h"

#include "device/light/LightEffects.h"
#include "device/light/StepCounter.h"
#include "models/CKestrelUSBDevice.h"

#include <algorithm>

namespace {

// A ring's colours lie this far apart on the colour wheel, position by position.
constexpr int kRingColourStride = 12;
// The fading behind the light: the slower drops of the plain key effects.
constexpr int kRingDecayMode = 0;

// Single ring: position N is LED N alone; positions past the frame's size are skipped when
// drawing.
constexpr std::array<std::array<int, 2>, LedRingEffect::kRingPositions> kRingLeds = [] {
    std::array<std::array<int, 2>, LedRingEffect::kRingPositions> leds{};
    for (int position = 0; position < LedRingEffect::kRingPositions; ++position)
        leds[static_cast<size_t>(position)] = {position, -1};
    return leds;
}();

// Pair ring: position k lights LEDs k and 15 - k, so 1 gives {1, 14} and 7 gives {7, 8}; position
// 0 has LED 0 only.
constexpr std::array<std::array<int, 2>, LedRingEffect::kPairPositions> kPairLeds = [] {
    std::array<std::array<int, 2>, LedRingEffect::kPairPositions> leds{};
    leds[0] = {0, -1};
    for (int k = 1; k < LedRingEffect::kPairPositions; ++k)
        leds[static_cast<size_t>(k)] = {k, LedRingEffect::kPairSpan - k};
    return leds;
}();

} // namespace

// With ringPass_ false, the next Run's toggle lands on a lit pass, so LED 0 lights at 255 on the
// first call.
void LedRingEffect::Reset()
{
    ring_.fill(0);
    ring_[0] = 1;
    pairRing_.fill(0);
    pairRing_[0] = 1;
    ringPass_ = false;
}

void LedRingEffect::RunRing(CKestrelUSBDevice& device)
{
    Run(device, ring_, kRingLeds);
}

void LedRingEffect::RunPairRing(CKestrelUSBDevice& device)
{
    Run(device, pairRing_, kPairLeds);
}

template <size_t Positions>
void LedRingEffect::Run(CKestrelUSBDevice& device, std::array<uint8_t, Positions>& ring,
                        const std::array<std::array<int, 2>, Positions>& leds)
{
    DeviceDriver& driver = device.Driver();
    std::lock_guard guard(driver.LightLock());
    const LightInfoRecord& state = driver.StateLocked();
    EffectCounters& counters = driver.CountersLocked();
    KeyEffectState& keys = driver.KeyEffectsLocked();
    const std::span<LedColour> frame = driver.FrameLocked();
    const uint8_t level = LightEffects::Level(state.brightness);
    counters.step = StepCounter(state.direction, LightTables::kWheelCycle, counters.step, 1);
    // The toggle comes before the test, so lit passes are the odd-numbered calls after Reset.
    ringPass_ = !ringPass_;
    if (ringPass_) {
        for (size_t position = 0; position < Positions; ++position)
            if (ring[position] != 0)
                keys.SetIntensity(position, 255);
        // A nonzero direction moves each lit position up by one (22 wraps to 0). Zero moves it
        // down, so a lone light at 0 goes to 22 in the single ring.
        if (state.direction != 0)
            std::rotate(ring.rbegin(), ring.rbegin() + 1, ring.rend());
        else
            std::rotate(ring.begin(), ring.begin() + 1, ring.end());
    }
    for (size_t position = 0; position < Positions; ++position) {
        device.DecayKeyEffect(static_cast<int>(position), kRingDecayMode);
        RgbColour colour = LightEffects::FixedColour(state);
        // In multicolour each position takes its own wheel entry: at step 0, position 0 reads
        // entry 12 and position 1 reads entry 24.
        if (state.multiColor)
            colour = LightTables::kColourWheel[(counters.step + kRingColourStride * (position + 1)) %
                                               LightTables::kWheelCycle];
        const LedColour led{colour.red, colour.green, colour.blue,
                            LightEffects::Scaled(level, keys.Intensities()[position])};
        // Skips the -1 placeholder and LEDs beyond a shorter frame.
        for (int index : leds[position])
            if (index >= 0 && static_cast<size_t>(index) < frame.size())
                frame[static_cast<size_t>(index)] = led;
    }
}
