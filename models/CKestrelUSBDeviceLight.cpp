#include "models/CKestrelUSBDevice.h"

#include "device/light/LightEffects.h"

#include <algorithm>

// The light side of the device base: the light thread's tick and its modes,
// the effects over the driver's light data, the frame sent on the light
// timer and the per-key effect state.

void CKestrelUSBDevice::StartLightThread()
{
    driver_.StartLightThread([this] { return RunLightTick(); }, LightThreadExitLine());
}

std::span<const CKestrelUSBDevice::LightModeRow> CKestrelUSBDevice::LightModes() const
{
    static constexpr std::array<uint8_t, 5> kSteps{8, 6, 4, 2, 1};
    static const std::array<LightModeRow, 7> kModes{{
        {kSteps, &CKestrelUSBDevice::EffectBreathing},
        {kSteps, &CKestrelUSBDevice::EffectBreathingBasic},
        {kSteps, &CKestrelUSBDevice::EffectStatic, true},
        {kSteps, &CKestrelUSBDevice::EffectSpectrum},
        {kSteps, &CKestrelUSBDevice::EffectBlink},
        {kSteps, &CKestrelUSBDevice::EffectBlinkBasic},
        {kSteps, &CKestrelUSBDevice::EffectOff, true},
    }};
    return kModes;
}

bool CKestrelUSBDevice::RunLightTick()
{
    std::lock_guard guard(driver_.LightLock());
    int& ticks = driver_.TickCountLocked();
    if (ticks < 255)
        ++ticks;
    const LightInfoRecord& state = driver_.StateLocked();
    const std::span<const LightModeRow> modes = LightModes();
    if (state.mode >= modes.size()) {
        LightFallback();
        return false;
    }
    const LightModeRow& row = modes[state.mode];
    if (ticks < row.thresholds[std::min<size_t>(state.speed, row.thresholds.size() - 1)])
        return false;
    (this->*row.effect)();
    ticks = 0;
    return row.steady;
}

void CKestrelUSBDevice::LightFallback()
{
    std::lock_guard guard(driver_.LightLock());
    driver_.LightList().Play(driver_.StateLocked(), driver_.FrameLocked(), driver_.NowMs());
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
    if (driver_.HostLighting() == 0)
        return;
    const std::span<const LedColour> frame = driver_.CopyFrame();
    page_.Preview(frame, windowActive_ != 0);
    driver_.SendFrame(frame);
}

void CKestrelUSBDevice::SetLedColour(int index, uint32_t value)
{
    driver_.SetLedColour(index, value);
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
