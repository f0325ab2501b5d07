#pragma once

#include "device/light/LedColour.h"

#include <array>
#include <cstdint>
#include <optional>

// The effect every synchronised device shows, as "deng_same_mode" took it
// from the current device's lighting.
struct SyncLightingParameters {
    enum Effect : uint8_t { Breathing = 0, Static = 1, Blink = 2, Spectrum = 3, Off = 4 };

    uint8_t effect = Breathing;
    uint8_t brightness = 0; // 0 to 4
    uint8_t speed = 0;      // 0 to 4
    uint8_t direction = 0;
    uint8_t multicolour = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    bool operator==(const SyncLightingParameters&) const = default;
};

// The shared effect's state from one step to the next, and its steps: each
// gives the one colour every LED of every synchronised device shows.
class SyncLightingEffect {
public:
    // Ticks per step by speed, for every effect.
    static constexpr std::array<uint8_t, 5> kThresholds{8, 6, 4, 2, 1};

    static uint8_t Threshold(uint8_t speed) { return kThresholds[speed < kThresholds.size() ? speed : 4]; }

    // One step of the effect at `nowMs` (the blink counts real time);
    // nothing for an effect past the five.
    std::optional<LedColour> Step(const SyncLightingParameters& parameters, uint32_t nowMs);

    bool BlinkOn() const { return blinkOn_; }

private:
    uint8_t breathingStep_ = 0;
    uint8_t breathingColour_ = 0;
    uint8_t spectrumPosition_ = 0;
    bool blinkOn_ = false;
    uint8_t blinkColour_ = 0;
    uint32_t lastBlinkMs_ = 0;
};

// The device kinds' mode codes of the five effects.
namespace SyncLightingModes {

// The effect a device kind's mode shows; nothing when the mode is none of them.
std::optional<uint8_t> EffectOf(int kind, int mode);
// The mode code of an effect on a device kind; nothing for a kind without one.
std::optional<uint8_t> ModeOf(int kind, uint8_t effect);

} // namespace SyncLightingModes
