// The mouse's light modes: the base effects and the wave over the LED
// columns, the ripple and the reactive light, and its two extra previews.
#include "models/mouse/CKestrelMouseDevice.h"

#include "device/light/LightEffects.h"
#include "device/light/StepCounter.h"
#include "models/LedPreviewControl.h"

#include <algorithm>

namespace {

// The ripple lights the 15 LEDs as the wave's 7 columns: LEDs i and
// 13 - i, and the last column LEDs 6, 14 and 7.
constexpr std::array<std::array<int, 3>, 7> kColumns{{
    {0, 13, -1}, {1, 12, -1}, {2, 11, -1}, {3, 10, -1}, {4, 9, -1}, {5, 8, -1}, {6, 14, 7},
}};
// Each ripple column's colour sits 12 wheel positions ahead of the column before it, the first 12
// ahead of the step counter.
constexpr int kRippleColourStride = 12;
// Level change per frame: a reactive LED falls from 255 to 0 in 17 frames.
constexpr uint8_t kReactiveStep = 15;

// Entries of -1 and indices beyond the frame are skipped, so a shorter frame simply loses those
// LEDs.
void FillColumn(std::span<LedColour> frame, size_t column, const LedColour& led)
{
    for (int index : kColumns[column])
        if (index >= 0 && static_cast<size_t>(index) < frame.size())
            frame[static_cast<size_t>(index)] = led;
}

// The per-key slot of the ripple state that column i takes: the ring lights
// slots 1 to 9, so the columns use slots 1 to 7.
int RippleSlot(size_t column)
{
    return static_cast<int>(column) + 1;
}

} // namespace

// Indexed by mode number, so rows 0, 5 and 6 must stay the wave, ripple and reactive that
// kModeWave, kModeRipple and kModeReactive name. The ripple's speed steps are twice the others'.
// The mouse's own effects are cast to the base's member type to share one table.
std::span<const CKestrelUSBDevice::LightModeRow> CKestrelMouseDevice::LightModes() const
{
    using Base = CKestrelUSBDevice;
    static constexpr std::array<uint8_t, 5> kSteps{8, 6, 4, 2, 1};
    static constexpr std::array<uint8_t, 5> kRippleSteps{16, 12, 8, 4, 2};
    static const std::array<LightModeRow, 10> kModes{{
        {kSteps, static_cast<void (Base::*)()>(&CKestrelMouseDevice::EffectGroupWave)},
        {kSteps, &Base::EffectSpectrum},
        {kSteps, &Base::EffectBreathing},
        {kSteps, &Base::EffectStatic, true},
        {kSteps, &Base::EffectBlink},
        {kRippleSteps, static_cast<void (Base::*)()>(&CKestrelMouseDevice::EffectRipple)},
        {kSteps, static_cast<void (Base::*)()>(&CKestrelMouseDevice::EffectReactive)},
        {kSteps, &Base::EffectBreathingBasic},
        {kSteps, &Base::EffectBlinkBasic},
        {kSteps, &Base::EffectOff, true},
    }};
    return kModes;
}

int CKestrelMouseDevice::ApplyLightSettings()
{
    const uint8_t before = Driver().LightState().mode;
    const int result = CKestrelUSBDevice::ApplyLightSettings();
    // The ripple and reactive state is reset only when the mode changed, so applying the same mode
    // again does not restart them; the logo tooltip is refreshed either way.
    if (Driver().LightState().mode != before)
        ResetMouseEffects();
    RefreshLogoTooltip();
    return result;
}

void CKestrelMouseDevice::ResetMouseEffects()
{
    ResetKeyEffects();
    std::lock_guard guard(Driver().LightLock());
    // One lit position runs round the ring: each time it passes a column's
    // slot that column flares up and fades.
    Driver().KeyEffectsLocked().SetRingEntry(1, 1);
    // Every reactive LED goes idle and dark, and every ripple column's colour index returns to 0.
    reactive_.fill({});
    rippleColour_.fill(0);
}

void CKestrelMouseDevice::EffectRipple()
{
    DeviceDriver& driver = Driver();
    std::lock_guard guard(driver.LightLock());
    const LightInfoRecord& state = driver.StateLocked();
    EffectCounters& counters = driver.CountersLocked();
    KeyEffectState& keys = driver.KeyEffectsLocked();
    const std::span<LedColour> frame = driver.FrameLocked();
    const uint8_t level = LightEffects::Level(state.brightness);
    // Advances one step a frame in the light's direction, wrapping at the wheel's cycle.
    counters.step = StepCounter(state.direction, LightTables::kWheelCycle, counters.step, 1);
    LightRingKeys();
    RotateRing(state.direction != 0);
    // The colour chain starts from the step: with step 10, column 0 is offered 22, column 1 34 and
    // so on, each taken modulo the wheel's cycle.
    uint8_t previous = counters.step;
    for (size_t column = 0; column < kColumns.size(); ++column) {
        const int slot = RippleSlot(column);
        // The column's slot fades before its intensity is read below.
        DecayKeyEffect(slot, state.mode);
        RgbColour colour = LightEffects::FixedColour(state);
        if (state.multiColor) {
            const uint8_t ahead = static_cast<uint8_t>((previous + kRippleColourStride) % LightTables::kWheelCycle);
            // A column keeps its colour while the ring lights it.
            if (keys.Ring()[static_cast<size_t>(slot)] == 0)
                rippleColour_[column] = ahead;
            previous = ahead;
            colour = LightTables::kColourWheel[rippleColour_[column]];
        }
        // The slot's intensity scaled by the brightness level gives the whole column's intensity.
        const uint8_t intensity = LightEffects::Scaled(level, keys.Intensities()[static_cast<size_t>(slot)]);
        FillColumn(frame, column, {colour.red, colour.green, colour.blue, intensity});
    }
}

void CKestrelMouseDevice::StartReactive()
{
    std::lock_guard guard(Driver().LightLock());
    // All 15 LEDs restart together, each with its own random wheel colour.
    for (ReactiveLed& led : reactive_) {
        // xorshift: cheap and good enough to scatter the colours.
        randomState_ ^= randomState_ << 13;
        randomState_ ^= randomState_ >> 17;
        randomState_ ^= randomState_ << 5;
        // Starting Rising at 255, the first frame only turns the LED to Falling, so it flashes
        // full and then fades.
        led = {Fade::Rising, 255, static_cast<uint8_t>(randomState_ % LightTables::kWheelCycle)};
    }
    Driver().WakeLightThread();
}

void CKestrelMouseDevice::EffectReactive()
{
    DeviceDriver& driver = Driver();
    std::lock_guard guard(driver.LightLock());
    const LightInfoRecord& state = driver.StateLocked();
    const std::span<LedColour> frame = driver.FrameLocked();
    const uint8_t level = LightEffects::Level(state.brightness);
    // Only LEDs present in both the frame and the reactive state are drawn.
    const size_t count = std::min(frame.size(), reactive_.size());
    for (size_t i = 0; i < count; ++i) {
        ReactiveLed& led = reactive_[i];
        if (led.fade == Fade::Rising) {
            // Summed as int and capped, so 250 + 15 gives 255 rather than wrapping.
            led.level = static_cast<uint8_t>(std::min(led.level + kReactiveStep, 255));
            if (led.level == 255)
                led.fade = Fade::Falling;
        } else if (led.fade == Fade::Falling) {
            // Clamped at 0: a level of 10 drops to 0, the LED goes Idle and is drawn dark from
            // then on.
            led.level = static_cast<uint8_t>(led.level > kReactiveStep ? led.level - kReactiveStep : 0);
            if (led.level == 0)
                led.fade = Fade::Idle;
        }
        // Multicolour uses each LED's own random colour; otherwise every LED shares the fixed
        // colour.
        const RgbColour colour =
            state.multiColor ? LightTables::kColourWheel[led.colourIndex] : LightEffects::FixedColour(state);
        frame[i] = {colour.red, colour.green, colour.blue, LightEffects::Scaled(level, led.level)};
    }
}

void CKestrelMouseDevice::SendLightFrame()
{
    // The second preview follows the frame only under host lighting and once its controls were
    // found; the base frame is sent either way.
    if (Driver().HostLighting() != 0 && !secondPreview_.empty()) {
        const std::vector<LedColour> frame = Driver().Frame();
        // The preview takes the colour packed as 0xRRGGBB.
        const auto show = [](LedPreviewControl* preview, const LedColour& led) {
            if (preview)
                preview->ShowLight((uint32_t{led.red} << 16) | (uint32_t{led.green} << 8) | led.blue, led.intensity,
                                   true);
        };
        // Bounded by both lists; slots with no preview control are skipped.
        for (size_t i = 0; i < secondPreview_.size() && i < frame.size(); ++i)
            show(secondPreview_[i], frame[i]);
        // The container is repainted only while the window is active.
        if (secondPreviewContainer_ && WindowActive())
            secondPreviewContainer_->Invalidate();
    }
    CKestrelUSBDevice::SendLightFrame();
}
