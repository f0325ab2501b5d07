#pragma once

#include "device/light/KeyEffectState.h"
#include "device/light/LedColour.h"
#include "device/light/LightEffects.h"
#include "device/light/LightInfoRecord.h"

#include <array>
#include <cstdint>
#include <span>

// The keyboard's animated light patterns drawn on the host: each step fills
// the frame (one LED per page key) from the light state, the colour wheel
// and curves, the effect counters and the key effect state, whose pressed
// keys (intensity 255) start the reactive patterns. Keys the board has no
// place for stay dark.
//
// The caller holds the device's light lock around every call; the patterns
// keep their own small state (bursts, stars, rain drops, a random source),
// which Reset starts afresh when the mode changes.
class KeyboardPatterns {
public:
    // The light modes drawn here.
    static constexpr int kStream = 2;
    static constexpr int kWhirl = 3;
    static constexpr int kRipple = 8;
    static constexpr int kRaindrop = 9;
    static constexpr int kStarlight = 10;
    static constexpr int kAurora = 11;
    static constexpr int kRain = 12;
    static constexpr int kSnake = 13;
    static constexpr int kFireworks = 14;
    static constexpr int kFlicker = 15;
    static constexpr int kGameKeys = 17;
    static constexpr int kRadar = 18;
    static constexpr int kCascade = 21;
    static constexpr int kSparkle = 22;
    static constexpr int kSpin = 24;
    static constexpr int kTrigger = 25;
    static bool Draws(int mode);

    // The game-key sets of the game-keys mode by its secondary mode; one
    // outside them counts as the first.
    static constexpr int kGameSets = 4;

    struct Target {
        const LightInfoRecord& state;
        EffectCounters& counters;
        KeyEffectState& keys;
        std::span<LedColour> frame;
    };

    void Reset();
    // One step of mode `state.mode`; a mode not drawn here leaves the frame.
    void Step(const Target& target);
    // Whether the last step drew a pattern that only a key press moves with
    // nothing moving (no ring, no lit key): the next steps would draw the
    // same frame, so the light thread may sleep until a press wakes it.
    bool Resting() const { return resting_; }

    // A ripple, a firework burst or a row lit by a key: where it started,
    // how far it has spread and its colour.
    struct Burst {
        uint8_t x = 0;
        uint8_t y = 0;
        uint8_t radius = 0;
        uint8_t hue = 0;
        bool live = false;
    };
    static constexpr size_t kBursts = 8;

private:
    void Stream(const Target& target);
    void Whirl(const Target& target);
    void Spin(const Target& target);
    void Ripple(const Target& target);
    void Fireworks(const Target& target);
    void Raindrop(const Target& target);
    void Starlight(const Target& target);
    void Aurora(const Target& target);
    void Rain(const Target& target);
    void Snake(const Target& target);
    void Flicker(const Target& target);
    void GameKeys(const Target& target);
    void Radar(const Target& target);
    void Cascade(const Target& target);
    void Sparkle(const Target& target);
    void Trigger(const Target& target);

    // Starts a burst at page key `key`, taking the place of the oldest one.
    void StartBurst(int key, uint8_t hue);
    // The brightest ring of the live bursts at page key `key`: 0 to 255,
    // `width` its half width; with a `fadeRadius` a ring dims as it spreads
    // and is gone there. `hue` takes that burst's colour.
    uint8_t BurstLight(int key, uint8_t width, uint8_t fadeRadius, uint8_t& hue) const;
    // Every live burst grows by `by`; one that would reach `until` ends.
    void SpreadBursts(uint8_t by, uint8_t until);
    // The keys pressed since the last step: each starts `start(key)`.
    template <typename Start>
    void TakePressedKeys(const Target& target, Start start);
    uint32_t Random();

    static constexpr size_t kKeys = KeyEffectState::kKeys;
    static constexpr size_t kRainColumns = 25;

    int mode_ = -1; // the mode the state below belongs to
    uint32_t random_ = 0;
    std::array<Burst, kBursts> bursts_{};
    size_t nextBurst_ = 0;
    // Per key: its colour in the random patterns, a star's phase.
    std::array<uint8_t, kKeys> hue_{};
    std::array<uint8_t, kKeys> phase_{};
    // Per column of the rain: the row of its drop's head, a negative value
    // the steps it waits before the next drop.
    std::array<int8_t, kRainColumns> rainHead_{};
    uint8_t wait_ = 0;
    bool resting_ = false;
};
