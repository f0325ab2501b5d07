// The keyboard's light modes and the frame it is sent in the music modes.
#include "models/keyboard/CKestrelKeyboardDevice.h"

#include "device/light/LightEffects.h"
#include "device/light/StepCounter.h"
#include "lighting/CLightControlUI.h"
#include "models/keyboard/KeyboardLightTables.h"
#include "models/keyboard/KeyboardPatterns.h"

#include <algorithm>

namespace {

using namespace KeyboardLightTables;

// One full cycle of the single-colour wave, counted in runs; the multicolour wave cycles over the
// colour wheel's length instead.
constexpr uint8_t kWaveSteps = 96;
// The breathing counter wraps at this count, and each of its values picks one entry of the
// breathing curve.
constexpr uint8_t kBreathingSteps = 128;

RgbColour Wheel(int index)
{
    // The index is taken modulo the wheel's size, so a column or key number times the stride may
    // run past the wheel's end.
    return LightTables::kColourWheel[static_cast<size_t>(index) % LightTables::kColourWheel.size()];
}

void Put(std::span<LedColour> frame, uint8_t led, RgbColour colour, uint8_t intensity)
{
    // Only LEDs inside the frame are written; a table place beyond the frame is skipped.
    if (led < frame.size())
        frame[led] = {colour.red, colour.green, colour.blue, intensity};
}

bool IsMusicMode(int mode)
{
    return mode == KeyboardSettingsRecord::kMusicMode || mode == KeyboardSettingsRecord::kLinkedMusicMode;
}

} // namespace

// The table is built once, on the first call, and shared by every keyboard object. Every row
// starts as the LED effect list run on each tick, the pattern modes then get the pattern stepper,
// and each row set after the loop overrides whatever the loop put at the same index. A row pairs a
// per-speed step table with the member the light thread runs.
std::span<const CKestrelUSBDevice::LightModeRow> CKestrelKeyboardDevice::LightModes() const
{
    using Base = CKestrelUSBDevice;
    using Self = CKestrelKeyboardDevice;
    static constexpr std::array<uint8_t, 5> kSteps{8, 5, 3, 1, 0};
    static constexpr std::array<uint8_t, 5> kStreamSteps{12, 8, 5, 0, 0};
    static constexpr std::array<uint8_t, 5> kEveryTick{1, 1, 1, 1, 1};
    static constexpr std::array<uint8_t, 5> kEverySecondTick{2, 2, 2, 2, 2};
    static constexpr std::array<uint8_t, 5> kEveryThirdTick{3, 3, 3, 3, 3};
    // Turns a keyboard member into the base's member type so both kinds can sit in one table; such
    // a row may only be run on a keyboard object.
    const auto own = [](void (Self::*effect)()) { return static_cast<void (Base::*)()>(effect); };
    static const std::array<LightModeRow, 31> kModes = [&] {
        std::array<LightModeRow, 31> rows;
        // Modes without an effect of their own play the LED effect list.
        rows.fill({kEveryTick, &Self::LightFallback});
        for (int mode = 0; mode < static_cast<int>(rows.size()); ++mode)
            if (KeyboardPatterns::Draws(mode))
                rows[static_cast<size_t>(mode)] = {kSteps, own(&Self::EffectPattern)};
        // The stream, game-key and radar patterns keep the pattern effect but with their own
        // pacing, set after the loop so it wins.
        rows[KeyboardPatterns::kStream] = {kStreamSteps, own(&Self::EffectPattern)};
        rows[KeyboardPatterns::kGameKeys] = {kEveryThirdTick, own(&Self::EffectPattern)};
        rows[KeyboardPatterns::kRadar] = {kEveryThirdTick, own(&Self::EffectPattern)};
        rows[kModeWave] = {kSteps, own(&Self::EffectColumnWave)};
        rows[4] = {kSteps, &Base::EffectSpectrum};
        rows[kModeBreathing] = {kSteps, own(&Self::EffectKeyboardBreathing)};
        rows[kModeStatic] = {kSteps, own(&Self::EffectRingStatic), true};
        rows[kModeCustom] = {kSteps, own(&Self::EffectCustomColours)};
        rows[kModeReactive] = {kSteps, own(&Self::EffectReactive)};
        rows[kModeKeyGlow] = {kEveryThirdTick, own(&Self::EffectKeyGlow)};
        rows[23] = {kSteps, &Base::EffectBlink};
        rows[26] = {kSteps, &Base::EffectBreathingBasic};
        rows[27] = {kSteps, &Base::EffectBlinkBasic};
        rows[28] = {kSteps, &Base::EffectOff, true};
        rows[KeyboardSettingsRecord::kMusicMode] = {kEverySecondTick, own(&Self::RunMusicEffect)};
        // The colour changes only with the state or the values, which wake the thread.
        rows[KeyboardSettingsRecord::kLinkedMusicMode] = {kSteps, own(&Self::RunExternalColour), true};
        return rows;
    }();
    return kModes;
}

int CKestrelKeyboardDevice::ApplyLightSettings()
{
    const int result = CKestrelUSBDevice::ApplyLightSettings();
    // The mode is read after the base call, and the base call's result is returned as it is.
    StartLightMode(Driver().LightState().mode);
    return result;
}

// The exchange stores the new mode and returns the old one in one step. Custom mode resets the key
// effects even when it is applied again.
void CKestrelKeyboardDevice::StartLightMode(uint8_t mode)
{
    // Compared with the mode applied last, not the light state: the lighting
    // page stores the new state before it applies it.
    if (appliedMode_.exchange(mode) != mode || mode == kModeCustom)
        ResetKeyEffects();
}

// Each column shows the wave kColumnStride steps ahead of its left neighbour. With 96 steps and
// the counter at 10 after its step, column 2 reads place (10 + 1 + 14) % 96 = 25. In multicolour
// that is wheel entry 25 at the full level; otherwise it is the fixed colour at the brightness
// level scaled by the wave curve's entry 25.
void CKestrelKeyboardDevice::EffectColumnWave()
{
    DeviceDriver& driver = Driver();
    std::lock_guard guard(driver.LightLock());
    const LightInfoRecord& state = driver.StateLocked();
    EffectCounters& counters = driver.CountersLocked();
    const std::span<LedColour> frame = driver.FrameLocked();
    const uint8_t level = LightEffects::Level(state.brightness);
    const uint8_t steps = state.multiColor ? LightTables::kWheelCycle : kWaveSteps;
    counters.step = StepCounter(state.direction, steps, counters.step, 1);
    for (size_t column = 0; column < kColumns.size(); ++column) {
        const size_t at = (counters.step + 1 + kColumnStride * column) % steps;
        const RgbColour colour = state.multiColor ? Wheel(static_cast<int>(at)) : LightEffects::FixedColour(state);
        const uint8_t intensity = state.multiColor ? level : LightEffects::Scaled(level, LightTables::kWaveCurve[at]);
        for (uint8_t led : kColumns[column])
            Put(frame, led, colour, intensity);
    }
}

// Every key shares one intensity from the breathing curve. In multicolour each column keeps a
// fixed wheel colour, so column 3 takes entry 21.
void CKestrelKeyboardDevice::EffectKeyboardBreathing()
{
    DeviceDriver& driver = Driver();
    std::lock_guard guard(driver.LightLock());
    const LightInfoRecord& state = driver.StateLocked();
    EffectCounters& counters = driver.CountersLocked();
    const std::span<LedColour> frame = driver.FrameLocked();
    counters.step = static_cast<uint8_t>((counters.step + 1) % kBreathingSteps);
    const uint8_t intensity =
        LightEffects::Scaled(LightEffects::Level(state.brightness), LightTables::kBreathingCurve[counters.step]);
    for (size_t column = 0; column < kColumns.size(); ++column) {
        const RgbColour colour =
            state.multiColor ? Wheel(kColumnStride * static_cast<int>(column)) : LightEffects::FixedColour(state);
        for (uint8_t led : kColumns[column])
            Put(frame, led, colour, intensity);
    }
}

// Without multicolour the whole frame is one fixed colour. With it, ring r around the centre key
// takes wheel entry 138 - 12r, so ring 0 gets 138 and ring 9 gets 30, all at the brightness level.
void CKestrelKeyboardDevice::EffectRingStatic()
{
    DeviceDriver& driver = Driver();
    std::lock_guard guard(driver.LightLock());
    const LightInfoRecord& state = driver.StateLocked();
    const std::span<LedColour> frame = driver.FrameLocked();
    const uint8_t level = LightEffects::Level(state.brightness);
    if (!state.multiColor) {
        LightEffects::Fill(frame, LightEffects::FixedColour(state), level);
        return;
    }
    for (size_t ring = 0; ring < kRings.size(); ++ring)
        for (uint8_t led : kRings[ring])
            Put(frame, led, Wheel(kRingWheelStart - kRingWheelStride * static_cast<int>(ring)), level);
}

void CKestrelKeyboardDevice::EffectCustomColours()
{
    DeviceDriver& driver = Driver();
    std::lock_guard guard(driver.LightLock());
    const std::span<LedColour> frame = driver.FrameLocked();
    const uint8_t level = LightEffects::Level(driver.StateLocked().brightness);
    for (size_t led = 0; led < frame.size(); ++led) {
        // Keys past the stored custom colours get a default-constructed colour instead of reading
        // beyond the list.
        const CustomLightColor colour = led < customColours_.size() ? customColours_[led] : CustomLightColor{};
        frame[led] = {colour.red, colour.green, colour.blue, level};
    }
}

void CKestrelKeyboardDevice::EffectReactive()
{
    DrawPressedKeys(0);
}

void CKestrelKeyboardDevice::EffectKeyGlow()
{
    DrawPressedKeys(4);
}

// Draws each key at the brighter of its pressed intensity and the background, then decays it, so
// the frame shows the intensity from before this tick's decay. With level 200 and a shift of 4 the
// background is 200 >> 4 = 12, so a key at intensity 0 still shows 12.
void CKestrelKeyboardDevice::DrawPressedKeys(uint8_t backgroundShift)
{
    DeviceDriver& driver = Driver();
    std::lock_guard guard(driver.LightLock());
    const LightInfoRecord& state = driver.StateLocked();
    KeyEffectState& keys = driver.KeyEffectsLocked();
    const std::span<LedColour> frame = driver.FrameLocked();
    const uint8_t level = LightEffects::Level(state.brightness);
    // A shift of 0 leaves the keys not pressed dark; 4 keeps them at a sixteenth.
    const uint8_t background = backgroundShift == 0 ? 0 : static_cast<uint8_t>(level >> backgroundShift);
    // Stops at the shorter of the frame and the key intensity list.
    for (size_t led = 0; led < frame.size() && led < keys.Intensities().size(); ++led) {
        const RgbColour colour = state.multiColor ? Wheel(kColumnStride * static_cast<int>(led))
                                                  : LightEffects::FixedColour(state);
        const uint8_t pressed = LightEffects::Scaled(level, keys.Intensities()[led]);
        frame[led] = {colour.red, colour.green, colour.blue, std::max(pressed, background)};
        keys.Decay(static_cast<int>(led), state.mode);
    }
}

// Returns early when the host does not run the lighting or the frame does not show the state. Both
// previews get a copy that is blanked unless page 1 is up. The device always gets the unblanked
// frame, reordered from page keys to the keyboard's LED positions.
void CKestrelKeyboardDevice::SendLightFrame()
{
    DeviceDriver& driver = Driver();
    if (driver.HostLighting() == 0 || !driver.FrameShowsState())
        return;
    const std::span<const LedColour> frame = driver.CopyFrame();
    // The picture shows the frame only while the lighting page is up.
    std::vector<LedColour> shown(frame.begin(), frame.end());
    if (GetPage() != 1)
        std::fill(shown.begin(), shown.end(), LedColour{0, 0, 0, 0});
    PageControlsMutable().Preview(shown, WindowActive() != 0);
    if (LightPage())
        LightPage()->ShowFrame(shown, WindowActive() != 0);
    // The device's frame: each page key's LED at its frame position.
    deviceFrame_.assign(static_cast<size_t>(KeyCount()), LedColour{0, 0, 0, 0});
    for (int key = 0; key < kPageKeys && static_cast<size_t>(key) < frame.size(); ++key) {
        const int position = maps_.LedPosition(key);
        if (position != KeyboardKeyMaps::kNone && static_cast<size_t>(position) < deviceFrame_.size())
            deviceFrame_[static_cast<size_t>(position)] = frame[static_cast<size_t>(key)];
    }
    // The previews above update in every mode; only the streaming case sends the frame to the
    // keyboard.
    if (StreamsLightFrames())
        driver.SendFrame(deviceFrame_);
}

// Frames go out only over a direct connection, not through a receiver, and only in the two music
// modes.
bool CKestrelKeyboardDevice::StreamsLightFrames() const
{
    // In every other mode the keyboard runs its lighting itself.
    return !Driver().ViaReceiver() && IsMusicMode(Driver().LightState().mode);
}
