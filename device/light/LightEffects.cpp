/*
 * Computes one step of each base effect into a frame of LEDs. Each effect advances the caller's
 * EffectCounters, looks up colours and curves in LightTables, and fills the frame through Fill.
 * The caller keeps the counters from one call to the next and passes the time in for the blink
 * effects. All effects share step and colourIndex, so table lookups are wrapped or clamped to stay
 * inside the tables.
 */
#include "device/light/LightEffects.h"

#include "device/light/StepCounter.h"

#include <algorithm>

namespace {

constexpr uint8_t kBreathingSteps = 128;
// How far the colour moves along the wheel each time a breath ends or a blink toggles.
constexpr uint8_t kWheelStride = 16;
constexpr uint8_t kWaveSteps = 96;
// Entries between the curve or wheel positions of neighbouring wave groups.
constexpr int kWaveGroupStride = 7;

size_t Clamped(uint8_t value, size_t size)
{
    // Values past the table use its last entry: brightness 9 on a five-entry table reads index 4.
    return std::min<size_t>(value, size - 1);
}

// The step and colour index are shared by every effect, so after a mode
// change they may hold values of another effect's range.
RgbColour BasicColour(uint8_t index)
{
    return LightTables::kBasicColours[index % LightTables::kBasicColours.size()];
}

RgbColour WheelColour(uint8_t index)
{
    return LightTables::kColourWheel[index % LightTables::kColourWheel.size()];
}

} // namespace

uint8_t LightEffects::Level(uint8_t brightness)
{
    return LightTables::kBrightnessLevels[Clamped(brightness, LightTables::kBrightnessLevels.size())];
}

void LightEffects::Fill(std::span<LedColour> frame, RgbColour colour, uint8_t intensity)
{
    std::fill(frame.begin(), frame.end(), LedColour{colour.red, colour.green, colour.blue, intensity});
}

bool LightEffects::BlinkDue(uint8_t speed, EffectCounters& counters, uint32_t nowMs)
{
    // The table entry is in blink units; this gives the period in milliseconds.
    const uint32_t period =
        LightTables::kBlinkPeriods[Clamped(speed, LightTables::kBlinkPeriods.size())] * LightTables::kBlinkUnitMs;
    // Unsigned subtraction stays right when the clock wraps: a last change at 0xFFFFFF00 and now
    // at 0x100 give 512 ms elapsed.
    if (nowMs - counters.lastBlinkMs < period)
        return false;
    counters.blinkOn = !counters.blinkOn;
    counters.lastBlinkMs = nowMs;
    return true;
}

void LightEffects::Breathing(const LightInfoRecord& state, EffectCounters& counters, std::span<LedColour> frame)
{
    counters.step = StepCounter(state.direction, kBreathingSteps, counters.step, 1);
    // The colour moves only when the step comes back to 0, once per breath.
    if (counters.step == 0) {
        counters.colourIndex = static_cast<uint8_t>(counters.colourIndex + kWheelStride);
        if (counters.colourIndex > LightTables::kWheelCycle)
            counters.colourIndex = 0;
    }
    const RgbColour colour = state.multiColor ? WheelColour(counters.colourIndex) : FixedColour(state);
    // The level is scaled by the curve's entry for this step: level 200 and curve 128 give 100.
    Fill(frame, colour, Scaled(Level(state.brightness), LightTables::kBreathingCurve[counters.step]));
}

void LightEffects::BreathingBasic(const LightInfoRecord& state, EffectCounters& counters, std::span<LedColour> frame)
{
    counters.step = StepCounter(state.direction, kBreathingSteps, counters.step, 1);
    if (counters.step == 0) {
        // The next basic colour each breath, back to the first after the last.
        ++counters.colourIndex;
        if (counters.colourIndex >= LightTables::kBasicColours.size())
            counters.colourIndex = 0;
    }
    Fill(frame, BasicColour(counters.colourIndex),
         Scaled(Level(state.brightness), LightTables::kBreathingCurve[counters.step]));
}

void LightEffects::Static(const LightInfoRecord& state, std::span<LedColour> frame)
{
    Fill(frame, FixedColour(state), Level(state.brightness));
}

void LightEffects::Spectrum(const LightInfoRecord& state, EffectCounters& counters, std::span<LedColour> frame)
{
    // The step itself walks the wheel, one entry per call.
    counters.step = StepCounter(state.direction, LightTables::kWheelCycle, counters.step, 1);
    Fill(frame, WheelColour(counters.step), Level(state.brightness));
}

void LightEffects::Blink(const LightInfoRecord& state, EffectCounters& counters, std::span<LedColour> frame,
                         uint32_t nowMs)
{
    if (BlinkDue(state.speed, counters, nowMs)) {
        // Moves the wheel on every toggle, whether it turns the LEDs on or off.
        counters.step = static_cast<uint8_t>(counters.step + kWheelStride);
        if (counters.step >= LightTables::kWheelCycle)
            counters.step = 0;
    }
    // In the off phase the frame goes dark, though the step may already have moved.
    if (!counters.blinkOn) {
        Off(frame);
        return;
    }
    Fill(frame, state.multiColor ? WheelColour(counters.step) : FixedColour(state), Level(state.brightness));
}

void LightEffects::BlinkBasic(const LightInfoRecord& state, EffectCounters& counters, std::span<LedColour> frame,
                              uint32_t nowMs)
{
    if (BlinkDue(state.speed, counters, nowMs)) {
        // The next basic colour on each toggle.
        ++counters.step;
        if (counters.step >= LightTables::kBasicColours.size())
            counters.step = 0;
    }
    if (!counters.blinkOn) {
        Off(frame);
        return;
    }
    Fill(frame, BasicColour(counters.step), Level(state.brightness));
}

void LightEffects::Off(std::span<LedColour> frame)
{
    std::fill(frame.begin(), frame.end(), LedColour{});
}

void LightEffects::Wave(const LightInfoRecord& state, EffectCounters& counters, std::span<LedColour> frame,
                        std::span<const LedGroup> groups)
{
    const uint8_t level = Level(state.brightness);
    // A multicolour wave spans the wheel cycle, while a single colour spans the wave curve's 96
    // steps.
    const uint8_t steps = state.multiColor ? LightTables::kWheelCycle : kWaveSteps;
    counters.step = StepCounter(state.direction, steps, counters.step, 1);
    for (size_t group = 0; group < groups.size(); ++group) {
        // With step 10, group 2 takes entry (10 + 1 + 14) % steps = 25.
        const size_t at = (counters.step + 1 + kWaveGroupStride * group) % steps;
        const RgbColour colour = state.multiColor ? WheelColour(static_cast<uint8_t>(at)) : FixedColour(state);
        // A single colour keeps its hue, and only its intensity follows the curve along the
        // groups.
        const uint8_t intensity = state.multiColor ? level : Scaled(level, LightTables::kWaveCurve[at]);
        const LedColour led{colour.red, colour.green, colour.blue, intensity};
        // An index past the frame, such as 0xFF in a frame of fewer LEDs, is skipped.
        for (uint8_t index : groups[group])
            if (index < frame.size())
                frame[index] = led;
    }
}
