#include "models/CKestrelUSBDevice.h"

#include "device/light/LightEffects.h"
#include "lighting/CLightControlUI.h"

#include <algorithm>

// The light side of the device base: the light thread's tick and its modes,
// the effects over the driver's light data, the frame sent on the light
// timer and the per-key effect state.

void CKestrelUSBDevice::StartLightThread()
{
    driver_.StartLightThread([this](int elapsedTicks) { return RunLightTick(elapsedTicks); },
                             LightThreadExitLine(), LightTickLength());
}

void CKestrelUSBDevice::SetHostLighting(int state)
{
    const bool wasOn = driver_.HostLighting() != 0;
    driver_.SetHostLighting(state);
    // The light thread tells only of changes: the frame as it is goes out now.
    if (state != 0 && !wasOn && driver_.IsCommandOpen())
        StartEntryTimer(EntryTimer::kLightTick, kLightTickMs);
}

namespace {

// The wave's groups: the mouse's 15 LEDs light as 7 columns; each LED of
// the mouse pad is a column of its own.
constexpr std::array<LedGroup, 7> kMouseWaveGroups{{
    {0, 13, 0xFF}, {1, 12, 0xFF}, {2, 11, 0xFF}, {3, 10, 0xFF}, {4, 9, 0xFF}, {5, 8, 0xFF}, {6, 14, 7},
}};
constexpr std::array<LedGroup, 15> kPadWaveGroups = [] {
    std::array<LedGroup, 15> groups{};
    for (uint8_t i = 0; i < groups.size(); ++i)
        groups[i] = {i, 0xFF, 0xFF};
    return groups;
}();

} // namespace

std::span<const CKestrelUSBDevice::LightModeRow> CKestrelUSBDevice::LightModes() const
{
    using Row = LightModeRow;
    using Device = CKestrelUSBDevice;

    static constexpr std::array<uint8_t, 5> kSteps{8, 6, 4, 2, 1};
    static constexpr std::array<uint8_t, 5> kKeyboardSteps{8, 5, 3, 1, 0};
    // The LED effect list counts its own ticks: it runs on every one.
    static constexpr std::array<uint8_t, 5> kEveryTick{1, 1, 1, 1, 1};
    static constexpr Row kList{kEveryTick, &Device::LightFallback};

    // Without a mode list the modes are the seven base effects in their order.
    static const std::array<Row, 7> kBaseModes{{
        {kSteps, &Device::EffectBreathing},
        {kSteps, &Device::EffectBreathingBasic},
        {kSteps, &Device::EffectStatic, true},
        {kSteps, &Device::EffectSpectrum},
        {kSteps, &Device::EffectBlink},
        {kSteps, &Device::EffectBlinkBasic},
        {kSteps, &Device::EffectOff, true},
    }};

    // The kinds' mode lists as the base renders them: the modes whose effect
    // is a base effect (and the mouse's and pad's wave); the others play the
    // LED effect list until the kind's own class draws them.
    static const std::array<Row, 10> kMouseModes{{
        {kSteps, &Device::EffectGroupWave},
        {kSteps, &Device::EffectSpectrum},
        {kSteps, &Device::EffectBreathing},
        {kSteps, &Device::EffectStatic, true},
        {kSteps, &Device::EffectBlink},
        kList,
        kList,
        {kSteps, &Device::EffectBreathingBasic},
        {kSteps, &Device::EffectBlinkBasic},
        {kSteps, &Device::EffectOff, true},
    }};

    static const std::array<Row, 9> kPadModes{{
        {kSteps, &Device::EffectGroupWave},
        {kSteps, &Device::EffectSpectrum},
        {kSteps, &Device::EffectBreathing},
        {kSteps, &Device::EffectStatic, true},
        {kSteps, &Device::EffectBlink},
        kList,
        kList,
        kList,
        {kSteps, &Device::EffectOff, true},
    }};

    // The headset's wave is its own.
    static const std::array<Row, 9> kHeadsetModes{{
        kList,
        {kSteps, &Device::EffectSpectrum},
        {kSteps, &Device::EffectBreathing},
        {kSteps, &Device::EffectStatic, true},
        {kSteps, &Device::EffectBlink},
        kList,
        kList,
        kList,
        {kSteps, &Device::EffectOff, true},
    }};

    // Modes 5 and 6 are the keyboard's breathing and static, which are the
    // base effects in a single colour.
    static const std::array<Row, 31> kKeyboardModes = [] {
        std::array<Row, 31> rows;
        rows.fill(kList);
        rows[4] = {kKeyboardSteps, &Device::EffectSpectrum};
        rows[5] = {kKeyboardSteps, &Device::EffectBreathing};
        rows[6] = {kKeyboardSteps, &Device::EffectStatic, true};
        rows[23] = {kKeyboardSteps, &Device::EffectBlink};
        rows[26] = {kKeyboardSteps, &Device::EffectBreathingBasic};
        rows[27] = {kKeyboardSteps, &Device::EffectBlinkBasic};
        rows[28] = {kKeyboardSteps, &Device::EffectOff, true};
        return rows;
    }();

    switch (lightModeTable_.load()) {
    case kKeyboardPreset:
        return kKeyboardModes;
    case kMousePreset:
        return kMouseModes;
    case kMousePadPreset:
        return kPadModes;
    case kHeadsetPreset:
        return kHeadsetModes;
    default:
        return kBaseModes;
    }
}

void CKestrelUSBDevice::EffectGroupWave()
{
    const std::span<const LedGroup> groups = lightModeTable_.load() == kMousePreset
                                                 ? std::span<const LedGroup>(kMouseWaveGroups)
                                                 : std::span<const LedGroup>(kPadWaveGroups);
    std::lock_guard guard(driver_.LightLock());
    LightEffects::Wave(driver_.StateLocked(), driver_.CountersLocked(), driver_.FrameLocked(), groups);
}

int CKestrelUSBDevice::RunLightTick(int elapsedTicks)
{
    return driver_.RunTick(elapsedTicks, [this](int elapsed) { return StepLightModes(elapsed); });
}

void CKestrelUSBDevice::SetSyncLighting(int flag)
{
    if (syncLighting_.exchange(flag) != 0 && flag == 0)
        driver_.WakeLightThread();
}

int CKestrelUSBDevice::StepLightModes(int elapsedTicks)
{
    // The synchronised lighting's colours wake the thread, which then only
    // notes the changed frame.
    if (syncLighting_.load() != 0)
        return LightThread::kSteady;
    constexpr int kMaxTicks = 255;
    std::lock_guard guard(driver_.LightLock());
    int& ticks = driver_.TickCountLocked();
    ticks = std::min(ticks + std::max(elapsedTicks, 1), kMaxTicks);
    const LightInfoRecord& state = driver_.StateLocked();
    if (state.mode != steppedMode_) {
        steppedMode_ = state.mode;
        LightModeChangedLocked(state.mode);
    }
    const std::span<const LightModeRow> modes = LightModes();
    // The LED effect list counts its own ticks: it runs on every one.
    if (state.mode >= modes.size()) {
        LightFallback();
        driver_.FrameFilled();
        return 1;
    }
    const LightModeRow& row = modes[state.mode];
    const int threshold = row.thresholds[std::min<size_t>(state.speed, row.thresholds.size() - 1)];
    if (ticks < threshold)
        return threshold - ticks;
    (this->*row.effect)();
    driver_.FrameFilled();
    ticks = 0;
    return row.steady || LightRestingLocked() ? LightThread::kSteady : std::max(threshold, 1);
}

void CKestrelUSBDevice::LightFallback()
{
    std::lock_guard guard(driver_.LightLock());
    // With nothing in the list the class's own "off" shows.
    if (!driver_.LightList().Play(driver_.StateLocked(), driver_.FrameLocked(), driver_.NowMs()))
        EffectOff();
}

void CKestrelUSBDevice::EffectBreathing()
{
    std::lock_guard guard(driver_.LightLock());
    LightEffects::Breathing(driver_.StateLocked(), driver_.CountersLocked(), driver_.FrameLocked());
}

void CKestrelUSBDevice::EffectBreathingBasic()
{
    std::lock_guard guard(driver_.LightLock());
    LightEffects::BreathingBasic(driver_.StateLocked(), driver_.CountersLocked(), driver_.FrameLocked());
}

void CKestrelUSBDevice::EffectStatic()
{
    std::lock_guard guard(driver_.LightLock());
    LightEffects::Static(driver_.StateLocked(), driver_.FrameLocked());
}

void CKestrelUSBDevice::EffectSpectrum()
{
    std::lock_guard guard(driver_.LightLock());
    LightEffects::Spectrum(driver_.StateLocked(), driver_.CountersLocked(), driver_.FrameLocked());
}

void CKestrelUSBDevice::EffectBlink()
{
    std::lock_guard guard(driver_.LightLock());
    LightEffects::Blink(driver_.StateLocked(), driver_.CountersLocked(), driver_.FrameLocked(), driver_.NowMs());
}

void CKestrelUSBDevice::EffectBlinkBasic()
{
    std::lock_guard guard(driver_.LightLock());
    LightEffects::BlinkBasic(driver_.StateLocked(), driver_.CountersLocked(), driver_.FrameLocked(),
                             driver_.NowMs());
}

void CKestrelUSBDevice::EffectOff()
{
    std::lock_guard guard(driver_.LightLock());
    LightEffects::Off(driver_.FrameLocked());
}

void CKestrelUSBDevice::SendLightFrame()
{
    if (driver_.HostLighting() == 0 || !driver_.FrameShowsState())
        return;
    const std::span<const LedColour> frame = driver_.CopyFrame();
    page_.Preview(frame, windowActive_ != 0);
    if (lightPage_)
        lightPage_->ShowFrame(frame, windowActive_ != 0);
    driver_.SendFrame(frame);
}

void CKestrelUSBDevice::SetLedColour(int index, uint32_t value)
{
    driver_.SetLedColour(index, value);
}

void CKestrelUSBDevice::SetAllLedColours(uint32_t value)
{
    driver_.FillFrame(value);
}

uint32_t CKestrelUSBDevice::GetLedColour(int index) const
{
    return driver_.GetLedColour(index);
}

void CKestrelUSBDevice::SetLightState(const LightInfoRecord& record)
{
    driver_.SetLightState(record);
    profile_->SetLightInfo(record);
}

int CKestrelUSBDevice::ApplyLightSettings()
{
    const LightInfoRecord light = profile_->GetLightInfo();
    // Each LED's own record from the light list, and the custom effect the
    // light list playback runs for a mode without an effect of its own.
    const std::vector<LightListEntry> list = profile_->GetLightList();
    std::vector<LightInfoRecord> records(driver_.LedCount());
    for (size_t i = 0; i < records.size() && i < list.size(); ++i) {
        const LightListEntry& entry = list[i];
        LightInfoRecord& record = records[i];
        record.mode = entry.mode;
        record.brightness = entry.brightness;
        record.speed = entry.speed;
        record.direction = entry.direction;
        record.multiColor = entry.multiColor;
        record.red = entry.red;
        record.green = entry.green;
        record.blue = entry.blue;
    }
    driver_.SetLedRecords(std::move(records));
    profile_->LoadLightConfig(profile_->GetLightConfigPath());
    driver_.LightList().SetList(profile_->GetCustomEffect());
    driver_.SetLightState(light);
    return 1;
}

// Per-key effect state.

void CKestrelUSBDevice::DecayKeyEffect(int key, int mode)
{
    driver_.ChangeKeyEffects([&](KeyEffectState& effects) { effects.Decay(key, mode); });
}

void CKestrelUSBDevice::LightRingKeys()
{
    driver_.ChangeKeyEffects([](KeyEffectState& effects) { effects.LightRingKeys(); });
}

void CKestrelUSBDevice::RotateRing(int direction)
{
    driver_.ChangeKeyEffects([&](KeyEffectState& effects) { effects.Rotate(direction != 0); });
}

void CKestrelUSBDevice::ResetKeyEffects()
{
    driver_.ChangeKeyEffects([](KeyEffectState& effects) { effects.Reset(); });
}
