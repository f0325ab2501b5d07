/*
 * Computes the single colour every synchronised device shows at each step of the shared effect. It
 * keeps the breathing, blink and spectrum positions from one step to the next. It also maps each
 * device kind's mode codes to and from the five effect numbers.
 */
#include "app/sync/SyncLightingEffect.h"

#include "device/catalogue/DeviceIdentity.h"
#include "device/light/LightEffects.h"
#include "device/light/LightTables.h"
#include "device/light/StepCounter.h"

namespace {

// The blink's colour moves this far round the wheel at every change.
constexpr uint8_t kBlinkColourStride = 14;
// The breathing colour moves this far at the start of every breath.
constexpr uint8_t kBreathingColourStride = 16;

LedColour Lit(RgbColour colour, uint8_t intensity)
{
    return {colour.red, colour.green, colour.blue, intensity};
}

} // namespace

std::optional<LedColour> SyncLightingEffect::Step(const SyncLightingParameters& p, uint32_t nowMs)
{
    // The brightness is turned into a level once, and every lit effect uses that level as its
    // intensity.
    const uint8_t level = LightEffects::Level(p.brightness);
    const RgbColour fixed{p.red, p.green, p.blue};
    switch (p.effect) {
    case SyncLightingParameters::Breathing: {
        breathingStep_ = StepCounter(p.direction, 128, breathingStep_, 1);
        // The breathing curve is read at the step's new value. In multicolour mode the wheel
        // colour advances only while the step is 0 or 1, which is the start of a breath.
        if (p.multicolour && breathingStep_ <= 1)
            breathingColour_ = StepCounter(1, LightTables::kWheelCycle, breathingColour_, kBreathingColourStride);
        const RgbColour colour = p.multicolour ? LightTables::kColourWheel[breathingColour_] : fixed;
        return Lit(colour, LightEffects::Scaled(level, LightTables::kBreathingCurve[breathingStep_]));
    }
    case SyncLightingParameters::Static:
        return Lit(fixed, level);
    case SyncLightingParameters::Blink:
        // The blink counts real time, not steps. At speed 0 the threshold is 8, so the blink flips
        // once 8 times kBlinkUnitMs milliseconds have passed since the last flip. Unsigned
        // subtraction keeps the difference right across a wrap of the clock.
        if (nowMs - lastBlinkMs_ >= Threshold(p.speed) * LightTables::kBlinkUnitMs) {
            blinkOn_ = !blinkOn_;
            lastBlinkMs_ = nowMs;
            // Every flip, whether on or off, moves the colour 14 along the wheel. A value at or
            // past the wheel's cycle restarts at 0 instead of carrying the remainder.
            blinkColour_ = static_cast<uint8_t>(blinkColour_ + kBlinkColourStride);
            if (blinkColour_ >= LightTables::kWheelCycle)
                blinkColour_ = 0;
        }
        // The off half of the blink is a default LedColour, the same value the Off effect returns.
        if (!blinkOn_)
            return LedColour{};
        return Lit(p.multicolour ? LightTables::kColourWheel[blinkColour_] : fixed, level);
    case SyncLightingParameters::Spectrum:
        // The spectrum moves one wheel position on every step, at the speed's step rate.
        spectrumPosition_ = StepCounter(1, LightTables::kWheelCycle, spectrumPosition_, 1);
        return Lit(LightTables::kColourWheel[spectrumPosition_], level);
    case SyncLightingParameters::Off:
        return LedColour{};
    default:
        // Effects past Off return nothing, and SyncLighting then sends no colour for that step.
        return std::nullopt;
    }
}

namespace SyncLightingModes {

namespace {

// Mode codes of breathing, static, blink, spectrum and off.
struct KindModes {
    int kind;
    std::array<uint8_t, 5> modes;
};
constexpr std::array<KindModes, 4> kModes{{
    {kKindKeyboard, {5, 6, 23, 4, 28}},
    {kKindMouse, {2, 3, 4, 1, 9}},
    {kKindMousePad, {2, 3, 4, 1, 8}},
    {kKindHeadset, {2, 3, 4, 1, 8}},
}};

const KindModes* Find(int kind)
{
    // A product through its receiver has the modes it has on its cable.
    if (kind == kKindMouseReceiver)
        kind = kKindMouse;
    else if (kind == kKindKeyboardReceiver)
        kind = kKindKeyboard;
    // A kind without a row gives null, and both lookups then answer nothing.
    for (const KindModes& row : kModes)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

} // namespace

std::optional<uint8_t> EffectOf(int kind, int mode)
{
    // Searches linearly, so the first effect whose code matches is chosen. For example, mouse mode
    // 3 sits at index 1 of its row and gives effect 1, Static.
    if (const KindModes* row = Find(kind))
        for (uint8_t effect = 0; effect < row->modes.size(); ++effect)
            if (row->modes[effect] == mode)
                return effect;
    return std::nullopt;
}

std::optional<uint8_t> ModeOf(int kind, uint8_t effect)
{
    const KindModes* row = Find(kind);
    // An effect of 5 or more has no mode code on any kind.
    if (!row || effect >= row->modes.size())
        return std::nullopt;
    return row->modes[effect];
}

} // namespace SyncLightingModes
