#pragma once

#include "device/light/AudioLightInfoRecord.h"
#include "device/light/KeyEffectState.h"
#include "device/light/LedColour.h"
#include "device/light/LightInfoRecord.h"
#include "models/keyboard/KeyboardMusicLayout.h"

#include <array>
#include <cstdint>
#include <random>
#include <span>

// The keyboard's music lighting: the band levels of the last hand-over and
// another program's colour values, the state its seven effects keep from run
// to run (colour wheel place, start band, spark flags, ripple fronts, a
// colour place per LED) and the effects themselves, which draw into the LED
// frame with the per-key intensities of the key effect state.
//
// Nothing here locks or allocates: the keyboard calls every member under its
// light lock, the levels from the UI thread and the runs from the light
// thread.
class KeyboardMusicEffects {
public:
    static constexpr int kBands = 25;
    static constexpr int kExternalValues = 6;
    static constexpr int kColumns = KeyboardMusicLayout::kColumnCount;
    static constexpr int kRows = KeyboardMusicLayout::kRowCount;
    static constexpr int kLeds = KeyboardMusicLayout::kLedCount;
    // The key a ripple starts from (the middle of the letter rows).
    static constexpr int kRippleLed = 51;
    static constexpr int kRippleMode = 2;
    // The loudness a ripple waits for, summed over the hand-overs.
    static constexpr int32_t kRippleThreshold = 70;

    using Levels = std::array<int32_t, kBands>;
    using Front = std::array<uint8_t, kColumns>;
    // Up-left, up-right, down-right, down-left.
    using Fronts = std::array<Front, 4>;

    explicit KeyboardMusicEffects(uint32_t seed) : random_(seed) {}

    // The first `count` values (at most 25, or 6) are kept, the rest are 0.
    void SetLevels(const int32_t* levels, int count);
    void SetExternalValues(const int32_t* values, int count);

    // A hand-over in the ripple mode: takes the levels and adds their
    // loudness to `accumulator`; past kRippleThreshold the accumulator starts
    // again at 0 and a ripple starts at kRippleLed. True when one started.
    bool PaceRipple(int32_t& accumulator);

    // One run of the music mode `audio.audioMode` (0 to 6; others draw
    // nothing). Every mode but the ripple takes the levels and clears them.
    void Run(const LightInfoRecord& state, const AudioLightInfoRecord& audio, KeyEffectState& keys,
             std::span<LedColour> frame);
    // Every LED in another program's colour (values 0 to 2, low bytes) at
    // the brightness level.
    void RunExternalColour(const LightInfoRecord& state, std::span<LedColour> frame) const;
    // Nothing unless `flag` is 1: the first place of `led` in the column
    // table becomes a point of all four ripple fronts.
    void StartRipple(int led, int flag);
    // The light mode changed: wheel place, colour places and ripple fronts
    // to 0, the levels cleared and every spark flag set. The start band and
    // the run counter go on.
    void Reset();

    const Levels& MusicLevels() const { return levels_; }
    const std::array<int32_t, kExternalValues>& ExternalValues() const { return external_; }
    const Fronts& RippleFronts() const { return fronts_; }
    uint8_t WheelIndex() const { return wheel_; }
    uint8_t StartBand() const { return startBand_; }

    // The level scale: louder gives smaller values; `Scaled` is 600 for
    // silence and 0 at 2000, and `Clamped` counts anything below 0 as 500.
    // In 64 bits: levels and their group sums come from outside.
    static int64_t Scaled(int64_t level);
    static int64_t Clamped(int64_t level);

private:
    class Canvas;

    Levels TakeLevels();
    void ColumnBars(Canvas& canvas, const Levels& levels, int direction);
    void CentreBars(Canvas& canvas, const Levels& levels, int direction);
    void Ripple(Canvas& canvas, bool multiColour, uint8_t lightMode);
    void RenderRipple(KeyEffectState& keys, bool multiColour);
    void AdvanceRipple();
    void Rings(Canvas& canvas, const Levels& levels, int direction);
    void Sparks(Canvas& canvas, const Levels& levels, int direction);
    void RowBars(Canvas& canvas, const Levels& levels, int direction);
    void AlternatingRowBars(Canvas& canvas, const Levels& levels, int direction);

    Levels levels_{};
    std::array<int32_t, kExternalValues> external_{};
    std::array<uint8_t, kLeds> colourIndex_{};
    uint8_t wheel_ = 0;
    uint8_t startBand_ = 0;
    uint8_t runCounter_ = 0;
    // Per column: a spark is up (music mode 4).
    std::array<bool, kColumns> sparkUp_ = [] {
        std::array<bool, kColumns> flags{};
        flags.fill(true);
        return flags;
    }();
    Fronts fronts_{};
    std::minstd_rand random_;
};
