#include "device/light/LightTables.h"
#include "models/keyboard/KeyboardLightTables.h"
#include "models/keyboard/KeyboardMusicEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

using KeyboardMusicLayout::At;
using KeyboardMusicLayout::IsEmpty;
using Levels = KeyboardMusicEffects::Levels;

constexpr RgbColour kForeground{10, 20, 30};
constexpr RgbColour kBackground{1, 2, 3};

// The music effects over a frame and key state of their own, at full
// brightness with the user's colours set apart from every wheel colour.
class MusicEffects : public ::testing::Test {
protected:
    MusicEffects()
    {
        state.mode = KeyEffectState::kMusicMode;
        state.brightness = 4;
        state.direction = 1;
        audio.foregroundRed = kForeground.red;
        audio.foregroundGreen = kForeground.green;
        audio.foregroundBlue = kForeground.blue;
        audio.backgroundRed = kBackground.red;
        audio.backgroundGreen = kBackground.green;
        audio.backgroundBlue = kBackground.blue;
    }

    void Run(int audioMode, const Levels& levels)
    {
        audio.audioMode = static_cast<uint8_t>(audioMode);
        effects.SetLevels(levels.data(), KeyboardMusicEffects::kBands);
        effects.Run(state, audio, keys, frame);
    }
    uint8_t Intensity(int led) const { return keys.Intensities()[static_cast<size_t>(led)]; }
    // The keys of row `row` lit to full intensity.
    std::set<int> LitInRow(int row) const
    {
        std::set<int> lit;
        for (int column = 0; column < KeyboardMusicEffects::kColumns; ++column)
            if (!IsEmpty(At(column, row)) && Intensity(At(column, row)) == 255)
                lit.insert(column);
        return lit;
    }
    static std::set<int> Columns(int first, int last)
    {
        std::set<int> columns;
        for (int column = first; column <= last; ++column)
            if (column >= 0)
                columns.insert(column);
        return columns;
    }
    // The non-empty columns of `row` among `columns`.
    static std::set<int> Keys(int row, const std::set<int>& columns)
    {
        std::set<int> keys;
        for (int column : columns)
            if (!IsEmpty(At(column, row)))
                keys.insert(column);
        return keys;
    }

    LightInfoRecord state;
    AudioLightInfoRecord audio;
    KeyEffectState keys;
    std::vector<LedColour> frame = std::vector<LedColour>(KeyboardMusicEffects::kLeds);
    KeyboardMusicEffects effects{1};
};

TEST_F(MusicEffects, ARunWithoutFreshLevelsLightsNothingAndTakesTheLevels)
{
    for (int mode : {0, 1, 3, 4, 5, 6}) {
        SCOPED_TRACE(mode);
        keys.Reset();
        effects.Reset();
        Run(mode, Levels{});
        EXPECT_TRUE(std::all_of(keys.Intensities().begin(), keys.Intensities().end(), [](uint8_t v) { return v == 0; }));

        // Loud levels light keys; the run after them, without a new set,
        // only lets them fade.
        Levels loud;
        loud.fill(2000);
        Run(mode, loud);
        EXPECT_EQ(effects.MusicLevels(), Levels{}) << "each run clears the levels it took";
        const std::array<uint8_t, KeyEffectState::kKeys> before = keys.Intensities();
        ASSERT_GT(std::count(before.begin(), before.end(), 255), 0);
        audio.audioMode = static_cast<uint8_t>(mode);
        effects.Run(state, audio, keys, frame);
        for (size_t led = 0; led < before.size(); ++led)
            ASSERT_LE(keys.Intensities()[led], before[led]) << "LED " << led;
    }
}

TEST_F(MusicEffects, ColumnBarsLightAColumnFromItsBandsHeight)
{
    Levels levels{};
    levels[2] = 2000;
    Run(0, levels);
    const uint8_t lit = 255 * 255 / 256;
    // Column 2 without its top key; the wheel is off, so the foreground.
    for (int led : {21, 42, 63, 84, 105}) {
        EXPECT_EQ(Intensity(led), 255) << led;
        EXPECT_EQ(frame[static_cast<size_t>(led)], (LedColour{10, 20, 30, lit})) << led;
    }
    EXPECT_EQ(Intensity(0), 0);
    EXPECT_EQ(frame[0], (LedColour{1, 2, 3, 255})) << "the background at the brightness level";
    EXPECT_EQ(Intensity(1), 0) << "column 3 heard nothing";

    // The bar falls: the top key fades first, the keys below it hold while
    // the key above them is bright.
    Run(0, Levels{});
    EXPECT_EQ(Intensity(21), 210);
    EXPECT_EQ(Intensity(42), 255);
    EXPECT_EQ(frame[21], (LedColour{10, 20, 30, 255 * 210 / 256}));
}

TEST_F(MusicEffects, ColumnColoursWalkTheWheelInsideItsFirst192Places)
{
    audio.sevenColour = 1;
    Levels loud;
    loud.fill(4000);
    // Every wheel place, both ways round: the far columns add up to 230.
    for (int direction : {1, 0}) {
        state.direction = static_cast<uint8_t>(direction);
        for (int run = 0; run < 200; ++run) {
            Run(0, loud);
            const int wheel = effects.WheelIndex();
            ASSERT_LT(wheel, 192);
            const RgbColour colour = LightTables::kColourWheel[static_cast<size_t>((wheel + 10 * 19) % 192)];
            const LedColour& led = frame[static_cast<size_t>(At(18, 1))];
            ASSERT_EQ((RgbColour{led.red, led.green, led.blue}), colour) << "wheel " << wheel;
        }
    }
}

TEST_F(MusicEffects, CentreBarsGrowFromTheMiddleAndTheFirstColumnHasNoLeftNeighbour)
{
    // Row 0 reads band start band + 3 on the left and band 1 on the right.
    Levels levels{};
    levels[4] = 2000; // the start band moves to 1 first, so band 4
    levels[1] = 2000;
    Run(1, levels);
    ASSERT_EQ(effects.StartBand(), 1);
    // Left: columns from ((0 + 100) × 12) ÷ 600 = 2 to 8; right: 9 to 9 + 12 - 2.
    EXPECT_EQ(LitInRow(0), Keys(0, Columns(2, 19)));
    EXPECT_TRUE(LitInRow(1).empty()) << "row 1 heard nothing";

    // The first key of a row has no neighbour on its left to hold it: it fades.
    keys.Reset();
    keys.SetIntensity(0, 255);
    Run(1, Levels{});
    EXPECT_EQ(Intensity(0), 210);
}

TEST_F(MusicEffects, RowBarsReachTheirGroupsEnd)
{
    // The top row shows the highest group, bands 17 to 23; a group is its sum ÷ 3.
    const struct {
        int group;
        std::set<int> columns;
    } cases[] = {
        {2000, Columns(0, 20)},
        {1000, Columns(0, 8)},
        {2100, Columns(0, 0)}, // far past loud counts as fairly quiet
        {0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        keys.Reset();
        Levels levels{};
        levels[17] = 3 * c.group;
        Run(5, levels);
        EXPECT_EQ(LitInRow(0), Keys(0, c.columns));
        EXPECT_TRUE(LitInRow(5).empty());
    }
}

TEST_F(MusicEffects, AlternatingRowsGrowFromOppositeSides)
{
    // Group 0 is bands 0 and 1 (row 0, from the right); group 1 bands 2, 3 (row 1, from the left).
    Levels levels{};
    levels[0] = 3 * 1000; // t = (300 × 23) ÷ 600 = 11
    levels[2] = 3 * 1000;
    Run(6, levels);
    EXPECT_EQ(LitInRow(0), Keys(0, Columns(11, 22)));
    EXPECT_EQ(LitInRow(1), Keys(1, Columns(0, 12)));
    EXPECT_TRUE(LitInRow(2).empty()) << "silence lights nothing in an even row";
}

TEST_F(MusicEffects, RingsSpinWithSilenceAndLightUpWithSound)
{
    for (int run = 1; run <= 3; ++run) {
        Run(3, Levels{});
        EXPECT_EQ(effects.WheelIndex(), 20 * run);
    }
    EXPECT_EQ(Intensity(49), 0);

    Levels loud;
    loud.fill(2000);
    Run(3, loud);
    EXPECT_EQ(effects.WheelIndex(), 60) << "loud sound holds the colours still";
    // Every ring lit, each nine wheel places on from the one inside it.
    for (size_t ring = 0; ring < 10; ++ring)
        for (uint8_t led : KeyboardLightTables::kRings[ring]) {
            if (IsEmpty(led))
                continue;
            const RgbColour colour = LightTables::kColourWheel[60 + 9 * (ring + 1)];
            EXPECT_EQ(frame[led], (LedColour{colour.red, colour.green, colour.blue, 255 * 255 / 256})) << int(led);
        }
}

TEST_F(MusicEffects, LoudHandOversStartARippleOnTheThirdAndItSpreadsAsADiamond)
{
    audio.audioMode = KeyboardMusicEffects::kRippleMode;
    int32_t accumulator = 0;
    Levels loud;
    loud.fill(2000);
    for (int handOver = 1; handOver <= 3; ++handOver) {
        effects.SetLevels(loud.data(), KeyboardMusicEffects::kBands);
        EXPECT_EQ(effects.PaceRipple(accumulator), handOver == 3);
        EXPECT_EQ(effects.MusicLevels(), Levels{});
    }
    EXPECT_EQ(accumulator, 0);
    Levels deafening;
    deafening.fill(100000);
    effects.SetLevels(deafening.data(), KeyboardMusicEffects::kBands);
    effects.PaceRipple(accumulator);
    EXPECT_EQ(accumulator, 5) << "far past loud counts as 500 a band";

    // The ripple started at LED 51, column 11 row 2: each run lights the
    // outline one step further out, clipped at the edges, and the keys it
    // lit before fade.
    for (int radius = 0; radius <= 4; ++radius) {
        effects.Run(state, audio, keys, frame);
        std::set<int> expected;
        std::set<int> fresh;
        for (int column = 0; column < KeyboardMusicEffects::kColumns; ++column)
            for (int row = 0; row < KeyboardMusicEffects::kRows; ++row) {
                const uint8_t led = At(column, row);
                if (!IsEmpty(led) && std::abs(column - 11) + std::abs(row - 2) == radius)
                    expected.insert(led);
                if (!IsEmpty(led) && Intensity(led) == 210)
                    fresh.insert(led);
            }
        EXPECT_EQ(fresh, expected) << "radius " << radius;
    }
    EXPECT_EQ(Intensity(51), 40) << "the first key fades";
}

TEST_F(MusicEffects, ARippleStartsOnlyWithFlagOneAtTheKeysFirstPlace)
{
    effects.StartRipple(34, 0);
    EXPECT_EQ(effects.RippleFronts(), KeyboardMusicEffects::Fronts{});
    // Key 34 sits in columns 15 and 16; the first one counts.
    effects.StartRipple(34, 1);
    for (const KeyboardMusicEffects::Front& front : effects.RippleFronts()) {
        EXPECT_EQ(front[15], 0b10);
        EXPECT_EQ(front[16], 0);
    }
    effects.StartRipple(200, 1);
    effects.Reset();
    EXPECT_EQ(effects.RippleFronts(), KeyboardMusicEffects::Fronts{});
}

TEST_F(MusicEffects, OnlyTheGivenValuesAreTakenAndTheRestAreZero)
{
    Levels full;
    full.fill(7);
    for (int count : {-1, 0, 3, 25, 500}) {
        SCOPED_TRACE(count);
        effects.SetLevels(full.data(), 25);
        // Exactly `count` values behind the pointer: reading one more is an overflow.
        std::vector<int32_t> given(static_cast<size_t>(std::max(count, 0)), 9);
        effects.SetLevels(given.data(), count);
        effects.SetExternalValues(given.data(), count);
        const int kept = std::clamp(count, 0, 25);
        for (int band = 0; band < 25; ++band)
            EXPECT_EQ(effects.MusicLevels()[static_cast<size_t>(band)], band < kept ? 9 : 0) << band;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(effects.ExternalValues()[static_cast<size_t>(i)], i < std::min(kept, 6) ? 9 : 0) << i;
    }
}

TEST_F(MusicEffects, TheExternalColourFillsTheFrameAndUnknownModesDrawNothing)
{
    const int32_t values[] = {255, 0, 128 + 256};
    effects.SetExternalValues(values, 3);
    state.brightness = 2;
    effects.RunExternalColour(state, frame);
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](const LedColour& led) {
        return led == LedColour{255, 0, 128, 135};
    }));

    Levels loud;
    loud.fill(2000);
    for (int mode : {7, 255}) {
        const std::vector<LedColour> before = frame;
        Run(mode, loud);
        EXPECT_EQ(frame, before) << mode;
    }
}

// Sanitizers watch the table and wheel accesses of every mode, in both
// directions, with seven colours and multicolour, from silence to levels
// far beyond any sound.
TEST_F(MusicEffects, EveryModeStaysInsideItsTables)
{
    audio.sevenColour = 1;
    state.multiColor = 1;
    int32_t accumulator = 0;
    for (int mode = 0; mode <= 7; ++mode)
        for (int direction : {0, 1})
            for (int run = 0; run < 240; ++run) {
                state.direction = static_cast<uint8_t>(direction);
                Levels levels;
                for (size_t band = 0; band < levels.size(); ++band)
                    levels[band] = ((run * 977 + static_cast<int>(band) * 131) % 5) * 1000 -
                                   (run % 7 == 0 ? 2'000'000'000 : 0);
                Run(mode, levels);
                if (mode == KeyboardMusicEffects::kRippleMode) {
                    effects.SetLevels(levels.data(), 25);
                    effects.PaceRipple(accumulator);
                }
            }
    SUCCEED();
}

} // namespace
