/*
 * Checks the lighting building blocks: the constant tables, the StepCounter wrap-around
 * arithmetic, the effect functions and the list player that steps through timed entries. The
 * tables are checked by shape (symmetry, monotony, one ramp per wheel segment, the repeated wheel
 * start) instead of by copying every entry. Effects receive a LightInfoRecord, their
 * EffectCounters and a span of LedColour frames, and tests pass millisecond times to them and to
 * LightListPlayer::Play.
 */
#include "device/light/LightEffects.h"
#include "device/light/LightFrameSender.h"
#include "device/light/LightListPlayer.h"
#include "device/light/LightTables.h"
#include "device/light/StepCounter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

namespace {

using LightTables::kColourWheel;

TEST(LightTables, CurvesAndWheelHoldTheirShape)
{
    const auto& curve = LightTables::kBreathingCurve;
    EXPECT_EQ(curve[0], 0);
    EXPECT_EQ(curve[63], 255);
    EXPECT_EQ(curve[64], 255);
    EXPECT_EQ(curve[127], 0);
    // The breathing curve rises strictly through its first 64 entries and mirrors them in the next
    // 64, so it runs 0 to 255 and back to 0.
    for (size_t i = 0; i < 64; ++i) {
        EXPECT_EQ(curve[i], curve[127 - i]) << i;
        if (i > 0) {
            EXPECT_GT(curve[i], curve[i - 1]) << i;
        }
    }
    for (size_t i = 0; i < LightTables::kWaveCurve.size(); ++i)
        EXPECT_EQ(LightTables::kWaveCurve[i], curve[16 + i]);

    // One ramp up or down per segment, the other components at 0 or 255.
    EXPECT_EQ(kColourWheel[0], (RgbColour{255, 1, 0}));
    EXPECT_EQ(kColourWheel[31], (RgbColour{255, 255, 0}));
    EXPECT_EQ(kColourWheel[32], (RgbColour{248, 255, 0}));
    EXPECT_EQ(kColourWheel[95], (RgbColour{0, 255, 255}));
    EXPECT_EQ(kColourWheel[127], (RgbColour{0, 0, 255}));
    EXPECT_EQ(kColourWheel[159], (RgbColour{255, 0, 255}));
    EXPECT_EQ(kColourWheel[191], (RgbColour{255, 0, 0}));
    // Entries 192 onward repeat the start of the wheel, so a read up to 31 entries past the sixth
    // segment still finds a colour.
    for (size_t k = 0; k < 32; ++k)
        EXPECT_EQ(kColourWheel[192 + k], kColourWheel[k]) << k;

    EXPECT_EQ(LightTables::kBrightnessLevels, (std::array<uint8_t, 5>{0, 80, 135, 195, 255}));
    EXPECT_EQ(LightTables::kBlinkPeriods, (std::array<uint8_t, 5>{8, 6, 4, 2, 1}));
}

TEST(StepCounter, CountsUpAndDownAndWrapsAtTheLimit)
{
    struct Case {
        int direction;
        uint8_t limit, value, delta, expected;
    };
    // Direction 1 counts up and 0 down, wrapping inside 0..limit-1: up from 127 with limit 128
    // gives 0, down from 0 by 16 with limit 192 gives 176, and a value of 200 already above limit
    // 128 counting down gives 127.
    const Case cases[] = {
        {0, 128, 0, 1, 127}, {1, 128, 127, 1, 0},  {1, 192, 190, 1, 191}, {0, 192, 5, 1, 4},
        {1, 192, 176, 16, 0}, {0, 192, 0, 16, 176}, {1, 96, 0, 1, 1},       {0, 128, 200, 1, 127},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepCounter(c.direction, c.limit, c.value, c.delta), c.expected)
            << c.direction << " " << int(c.limit) << " " << int(c.value) << " " << int(c.delta);
}

TEST(LightEffects, BrightnessZeroDarkensEveryEffect)
{
    using Effect = void (*)(const LightInfoRecord&, EffectCounters&, std::span<LedColour>, uint32_t);
    // The lambdas adapt effects that take fewer arguments to one signature so all six can run in
    // the same loop.
    const Effect effects[] = {
        [](const LightInfoRecord& s, EffectCounters& c, std::span<LedColour> f, uint32_t) {
            LightEffects::Breathing(s, c, f);
        },
        [](const LightInfoRecord& s, EffectCounters& c, std::span<LedColour> f, uint32_t) {
            LightEffects::BreathingBasic(s, c, f);
        },
        [](const LightInfoRecord& s, EffectCounters&, std::span<LedColour> f, uint32_t) { LightEffects::Static(s, f); },
        [](const LightInfoRecord& s, EffectCounters& c, std::span<LedColour> f, uint32_t) {
            LightEffects::Spectrum(s, c, f);
        },
        LightEffects::Blink,
        LightEffects::BlinkBasic,
    };
    for (uint8_t multiColor : {0, 1}) {
        LightInfoRecord state;
        state.brightness = 0;
        state.multiColor = multiColor;
        state.red = state.green = state.blue = 255;
        for (const Effect effect : effects) {
            EffectCounters counters;
            std::vector<LedColour> frame(4);
            // 300 steps of 16 ms cover several cycles of every effect, so a dark frame at one
            // phase alone would not pass.
            for (uint32_t step = 0; step < 300; ++step) {
                effect(state, counters, frame, step * 16);
                for (const LedColour& led : frame)
                    ASSERT_EQ(led.intensity, 0) << "step " << step;
            }
        }
    }
}

TEST(LightEffects, SpeedAndBrightnessPastTheTablesCountAsTheLast)
{
    LightInfoRecord state;
    // Brightness 9 and speed 200 lie past the five-entry tables and must act as the last entries:
    // intensity 255 and the shortest blink period.
    state.brightness = 9;
    state.speed = 200;
    state.red = 255;
    EffectCounters counters;
    std::vector<LedColour> frame(2);
    LightEffects::Blink(state, counters, frame, 1000);
    EXPECT_EQ(frame[0], (LedColour{255, 0, 0, 255}));
    LightEffects::Blink(state, counters, frame, 1200); // speed 4: 200 ms
    EXPECT_EQ(frame[0], LedColour{});
}

TEST(LightListPlayer, PlaysEachEntryForItsDwellTime)
{
    LightListPlayer player;
    LightInfoRecord state;
    std::vector<LedColour> frame(3, LedColour{1, 1, 1, 1});
    // An empty list plays nothing: the device shows its own "off".
    EXPECT_FALSE(player.Play(state, frame, 0));
    EXPECT_EQ(frame[0], (LedColour{1, 1, 1, 1}));

    LightEffectStep red;
    red.mode = 1; // static
    red.brightness = 4;
    red.red = 255;
    red.time = 100;
    LightEffectStep wave;
    wave.mode = 4;
    wave.brightness = 2;
    wave.speed = 4;
    wave.multiColor = 1;
    wave.time = 1000;
    player.SetList({red, wave});
    EXPECT_TRUE(player.Play(state, frame, 1000));
    EXPECT_EQ(frame[2], (LedColour{255, 0, 0, 255}));
    // The red entry began at 1000 with a dwell of 100, so it holds through 1099 and gives way at
    // 1100.
    player.Play(state, frame, 1099);
    EXPECT_EQ(player.EntryIndex(), 0u);
    player.Play(state, frame, 1100);
    EXPECT_EQ(player.EntryIndex(), 1u);
    // The wave puts neighbouring LEDs 12 wheel entries apart.
    player.Play(state, frame, 1116);
    // LEDs 0, 1 and 2 take wheel entries 2, 14 and 26, and brightness level 2 maps to intensity
    // 135 in the brightness table.
    const RgbColour first = kColourWheel[2];
    const RgbColour third = kColourWheel[26];
    EXPECT_EQ(frame[0], (LedColour{first.red, first.green, first.blue, 135}));
    EXPECT_EQ(frame[2], (LedColour{third.red, third.green, third.blue, 135}));
}

} // namespace
