/*
 * Plays a list of light effect entries one tick at a time, filling an LED frame for the current
 * entry. Play copies that entry under the lock and then runs its effect outside the lock, using
 * ticks_ and the shared counters. After the effect, AdvanceWhenDue moves on once the entry's time
 * has passed, wrapping round the list. SetList does not reset ticks_ or the counters, so the
 * effects carry on from where they were.
 */
#include "device/light/LightListPlayer.h"

#include "device/light/LightTables.h"

#include <algorithm>
#include <array>

namespace {

// Ticks per step by speed 0 to 4.
constexpr std::array<uint8_t, 5> kStepTicks{8, 6, 4, 2, 1};
// Ticks per spectrum step. At speed 4 the threshold is 0, so the colour moves on every tick; at
// speed 0 it waits 8 ticks.
constexpr std::array<uint8_t, 5> kSpectrumStepTicks{8, 5, 3, 1, 0};
constexpr uint8_t kWaveSpacing = 12; // wheel entries between neighbouring LEDs

enum EntryMode : uint8_t { kBreathing = 0, kStatic = 1, kBlink = 2, kWave = 4, kSpectrum = 5 };

// Clamps any speed above 4 to the last entry, so speed 9 reads the same as speed 4.
uint8_t Threshold(const std::array<uint8_t, 5>& table, uint8_t speed)
{
    return table[std::min<size_t>(speed, table.size() - 1)];
}

} // namespace

void LightListPlayer::SetList(std::vector<LightEffectStep> list)
{
    std::lock_guard guard(lock_);
    list_ = std::move(list);
    index_ = 0;
    entryStarted_ = false;
}

std::vector<LightEffectStep> LightListPlayer::List() const
{
    std::lock_guard guard(lock_);
    return list_;
}

size_t LightListPlayer::EntryIndex() const
{
    std::lock_guard guard(lock_);
    return index_;
}

RgbColour LightListPlayer::EntryColour(const LightEffectStep& entry) const
{
    if (entry.multiColor)
        return LightTables::kColourWheel[counters_.colourIndex % LightTables::kWheelCycle];
    return {entry.red, entry.green, entry.blue};
}

bool LightListPlayer::Play(const LightInfoRecord& state, std::span<LedColour> frame, uint32_t nowMs)
{
    LightEffectStep entry;
    {
        std::lock_guard guard(lock_);
        if (index_ >= list_.size())
            index_ = 0;
        if (list_.empty())
            return false;
        // The entry is copied so that the effect below can run without the lock while SetList
        // replaces the list.
        entry = list_[index_];
        if (!entryStarted_) {
            entryStarted_ = true;
            entryStartMs_ = nowMs;
        }
    }
    ++ticks_;
    const uint8_t level = LightEffects::Level(entry.brightness);
    switch (entry.mode) {
    case kBreathing:
        Breathe(entry, frame);
        break;
    case kStatic:
        if (ticks_ >= Threshold(kStepTicks, entry.speed))
            ticks_ = 0;
        LightEffects::Fill(frame, EntryColour(entry), level);
        break;
    case kBlink:
        // A multicolour blink moves 16 entries round the wheel when BlinkDue returns true and
        // blinkOn is then set. For example, index 184 becomes (184 + 16) % 192 = 8.
        if (LightEffects::BlinkDue(state.speed, counters_, nowMs) && counters_.blinkOn)
            counters_.colourIndex = static_cast<uint8_t>((counters_.colourIndex + 16) % LightTables::kWheelCycle);
        if (counters_.blinkOn)
            LightEffects::Fill(frame, EntryColour(entry), level);
        else
            LightEffects::Off(frame);
        break;
    case kWave:
        Wave(entry, frame);
        break;
    case kSpectrum:
        if (ticks_ >= Threshold(kSpectrumStepTicks, entry.speed)) {
            counters_.step = static_cast<uint8_t>((counters_.step + 1) % LightTables::kWheelCycle);
            ticks_ = 0;
        }
        LightEffects::Fill(frame, LightTables::kColourWheel[counters_.step % LightTables::kWheelCycle], level);
        break;
    default:
        break;
    }
    // Blink and unrecognised modes never reset ticks_, so it is cleared here.
    if (ticks_ == 255)
        ticks_ = 0;
    AdvanceWhenDue(entry, nowMs);
    return true;
}

void LightListPlayer::Breathe(const LightEffectStep& entry, std::span<LedColour> frame)
{
    constexpr uint8_t kSteps = 128;
    if (ticks_ >= Threshold(kStepTicks, entry.speed)) {
        // A breath is 128 steps, and each completed breath moves the colour 16 entries. Twelve
        // breaths therefore pass before a multicolour breath shows the same colour again.
        counters_.step = static_cast<uint8_t>((counters_.step + 1) % kSteps);
        ticks_ = 0;
        // A multicolour breath moves on round the wheel with each new breath.
        if (counters_.step == 0)
            counters_.colourIndex = static_cast<uint8_t>((counters_.colourIndex + 16) % LightTables::kWheelCycle);
    }
    LightEffects::Fill(frame, EntryColour(entry),
                       LightEffects::Scaled(LightEffects::Level(entry.brightness),
                                            LightTables::kBreathingCurve[counters_.step % kSteps]));
}

void LightListPlayer::Wave(const LightEffectStep& entry, std::span<LedColour> frame)
{
    constexpr unsigned kCycle = LightTables::kWheelCycle;
    if (ticks_ >= Threshold(kStepTicks, entry.speed)) {
        counters_.step = static_cast<uint8_t>((counters_.step + 1) % kCycle);
        ticks_ = 0;
    }
    const unsigned step = counters_.step % kCycle;
    unsigned position = 0;
    // Direction 1 runs the wave backwards: step 0 gives position 191 and step 5 gives 187.
    // Direction 0 uses step + 1, wrapping 191 to 0.
    if (entry.direction)
        position = step == 0 ? kCycle - 1 : kCycle - step;
    else
        position = step + 1 == kCycle ? 0 : step + 1;
    const uint8_t level = LightEffects::Level(entry.brightness);
    for (size_t k = 0; k < frame.size(); ++k) {
        if (entry.multiColor) {
            // Neighbouring LEDs sit 12 wheel entries apart. With position 6, LED 3 shows entry (6
            // + 36) % 192 = 42.
            const RgbColour colour = LightTables::kColourWheel[(position + kWaveSpacing * k) % kCycle];
            frame[k] = {colour.red, colour.green, colour.blue, level};
        } else {
            // A single-colour wave varies brightness instead, reading the 96-entry wave curve one
            // spacing further on and wrapping at 96.
            const uint8_t curve =
                LightTables::kWaveCurve[(position + kWaveSpacing + kWaveSpacing * k) % LightTables::kWaveCurve.size()];
            frame[k] = {entry.red, entry.green, entry.blue, LightEffects::Scaled(level, curve)};
        }
    }
}

void LightListPlayer::AdvanceWhenDue(const LightEffectStep& entry, uint32_t nowMs)
{
    std::lock_guard guard(lock_);
    // The unsigned subtraction still gives the elapsed time across a wrap of the millisecond
    // counter. The empty check guards the modulo below, since SetList may have emptied the list
    // after Play copied its entry.
    if (static_cast<int64_t>(nowMs - entryStartMs_) < entry.time || list_.empty())
        return;
    index_ = (index_ + 1) % list_.size();
    entryStartMs_ = nowMs;
}
