/*
 * Drives KeyboardPatterns one step at a time against a light state, effect counters, key-press
 * state and frame that the fixture owns, then checks which keys lit and in what colour. Key
 * positions come from KeyboardKeyTable, whose x, y and width let tests order keys by row and by
 * horizontal centre. Every Step reads and writes the same fixture members, so each test resets the
 * patterns object, keys and counters itself before a new mode. Reactive modes are fed a key
 * intensity before stepping, since they draw only from pressed keys.
 */
#include "models/keyboard/KeyboardKeyTable.h"
#include "models/keyboard/KeyboardPatterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// One frame entry per key table row, and LitKeys scans exactly this many.
constexpr int kKeys = KeyboardKeyTable::kKeyCount;

// Page keys by where they sit: the centre of each key, in quarters.
int CentreX(int key)
{
    // Adding twice x to the width gives twice the key's centre and keeps it whole for odd widths:
    // x 10, width 3 gives 23.
    const KeyboardKeyRow& row = KeyboardKeyTable::kRows[static_cast<size_t>(key)];
    return 2 * row.x + row.width;
}

// Keys of one row share y, so equal Top values mean the same row.
int Top(int key)
{
    return KeyboardKeyTable::kRows[static_cast<size_t>(key)].y;
}

// Indexes into both the key table and the frame; the game-key cases expect the W A S D group and
// the arrows among them.
constexpr int kEscape = 0;
constexpr int kU = 49;
constexpr int kW = 44, kA = 64, kS = 65, kD = 66;
constexpr int kUp = 96, kLeft = 113, kDown = 114, kRight = 115;

// The chosen colour 0x12 0x34 0x56 is set apart so a test can tell it from any wheel colour, and
// brightness 4 is the top level the music tests also use.
class Patterns : public ::testing::Test {
protected:
    Patterns()
    {
        state.brightness = 4;
        state.speed = 2;
        state.red = 0x12;
        state.green = 0x34;
        state.blue = 0x56;
    }

    // The mode is set on every call, so a test can change mode between calls; counters and keys
    // carry over, so consecutive calls continue one animation.
    void Run(int mode, int steps)
    {
        state.mode = static_cast<uint8_t>(mode);
        for (int i = 0; i < steps; ++i)
            patterns.Step({state, counters, keys, frame});
    }

    // Counts only keys strictly brighter than `above`, and returns them in ascending key order so
    // two results compare equal as vectors.
    std::vector<int> LitKeys(uint8_t above = 0) const
    {
        std::vector<int> lit;
        for (int key = 0; key < kKeys; ++key)
            if (frame[static_cast<size_t>(key)].intensity > above)
                lit.push_back(key);
        return lit;
    }

    // std::max_element keeps the first maximum, so on a tie the lowest key index wins.
    int Brightest() const
    {
        return static_cast<int>(std::max_element(frame.begin(), frame.end(),
                                                 [](const LedColour& a, const LedColour& b) {
                                                     return a.intensity < b.intensity;
                                                 }) -
                                frame.begin());
    }

    // Shared by every Step call: the settings read, the counters and key fades written back, and
    // the frame drawn into.
    LightInfoRecord state;
    EffectCounters counters;
    KeyEffectState keys;
    std::array<LedColour, kKeys> frame{};
    KeyboardPatterns patterns;
};

// Every mode number the pattern tests walk through.
const std::vector<int> kAllPatterns{2, 3, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 21, 22, 24, 25};
// The modes whose colour the lighting page offers.
const std::set<int> kOwnColours{11, 12, 17, 18};
// Those that light nothing until a key is pressed.
const std::set<int> kReactive{8, 25};

TEST_F(Patterns, EveryPatternAnimatesOnlyPlacedKeysInTheChosenColourAndBrightnessZeroIsDark)
{
    for (int mode : kAllPatterns) {
        SCOPED_TRACE(mode);
        // Fresh objects per mode so one mode's counters, key fades or frame cannot carry into the
        // next.
        patterns = KeyboardPatterns{};
        keys.Reset();
        counters = {};
        state.multiColor = 0;
        state.brightness = 4;
        // Random patterns take a few steps to come up.
        Run(mode, 12);
        std::set<std::vector<int>> shapes;
        std::vector<LedColour> before;
        int changes = 0;
        for (int step = 0; step < 60; ++step) {
            // A press of U every 20 steps gives the reactive modes something to draw; the other
            // modes ignore it.
            if (kReactive.contains(mode) && step % 20 == 0)
                keys.SetIntensity(kU, 255);
            before.assign(frame.begin(), frame.end());
            Run(mode, 1);
            // Counts steps whose frame differs from the one before, the measure of "it moves"
            // below.
            changes += !std::equal(before.begin(), before.end(), frame.begin());
            for (int key : LitKeys()) {
                ASSERT_TRUE(KeyboardKeyTable::HasPlace(key)) << "key " << key << " has no LED of its own";
                // Modes with their own colours skip the colour check; the rest must draw only the
                // chosen colour.
                if (!kOwnColours.contains(mode)) {
                    ASSERT_EQ((RgbColour{frame[key].red, frame[key].green, frame[key].blue}),
                              (RgbColour{0x12, 0x34, 0x56}))
                        << "key " << key;
                }
            }
            shapes.insert(LitKeys());
        }
        // Reactive modes may be dark between presses, so they are excluded from the movement and
        // always-lit checks.
        if (!kReactive.contains(mode)) {
            EXPECT_GT(changes, 30) << "it moves";
            EXPECT_FALSE(shapes.contains(std::vector<int>{})) << "something is lit at every step";
        }

        // Brightness 0 must leave every key dark after a further 20 steps, whatever the mode drew
        // before.
        state.brightness = 0;
        Run(mode, 20);
        EXPECT_TRUE(LitKeys().empty());
    }
}

TEST_F(Patterns, SevenColoursUseTheWheelInsteadOfTheChosenColour)
{
    for (int mode : kAllPatterns) {
        if (kOwnColours.contains(mode))
            continue;
        SCOPED_TRACE(mode);
        patterns = KeyboardPatterns{};
        keys.Reset();
        // Presses alternate between Escape and U so the reactive modes light keys too; at least
        // three distinct colours show the wheel is used.
        state.multiColor = 1;
        std::set<std::array<uint8_t, 3>> colours;
        for (int step = 0; step < 60; ++step) {
            keys.SetIntensity(static_cast<size_t>(step % 2 ? kU : kEscape), 255);
            Run(mode, 1);
            for (int key : LitKeys())
                colours.insert({frame[key].red, frame[key].green, frame[key].blue});
        }
        EXPECT_GE(colours.size(), 3u);
    }
}

TEST_F(Patterns, APressedKeySendsARippleOutwardsAndTriggerLightsItsRow)
{
    keys.SetIntensity(kEscape, 255);
    // For each step, the furthest horizontal distance from Escape among keys brighter than 100, in
    // CentreX units; non-decreasing means the ring only moves outward.
    std::vector<int> reach;
    for (int step = 0; step < 25; ++step) {
        Run(KeyboardPatterns::kRipple, 1);
        int furthest = 0;
        for (int key : LitKeys(100))
            furthest = std::max(furthest, CentreX(key) - CentreX(kEscape));
        reach.push_back(furthest);
    }
    EXPECT_TRUE(std::is_sorted(reach.begin(), reach.end()));
    EXPECT_GT(reach.back(), 60) << "the ring crossed a good part of the board";

    // Trigger alone: a single press of U must light at least 12 keys, all sharing U's y, and 40
    // more steps must leave the board dark.
    patterns = KeyboardPatterns{};
    keys.Reset();
    keys.SetIntensity(kU, 255);
    Run(KeyboardPatterns::kTrigger, 1);
    const std::vector<int> lit = LitKeys();
    EXPECT_GE(lit.size(), 12u);
    for (int key : lit)
        EXPECT_EQ(Top(key), Top(kU)) << "key " << key << " is not in U's row";
    Run(KeyboardPatterns::kTrigger, 40);
    EXPECT_TRUE(LitKeys().empty()) << "the row fades";
}

TEST_F(Patterns, DirectionTurnsTheRowsTheRainAndTheRadarAround)
{
    const int topRow = Top(80); // the media strip
    const int bottomRow = Top(108);
    // The row the cascade's band reaches first, by direction.
    for (uint8_t direction : {1, 0}) {
        patterns = KeyboardPatterns{};
        counters = {};
        state.direction = direction;
        int first = -1;
        for (int step = 0; step < 300 && first < 0; ++step) {
            Run(KeyboardPatterns::kCascade, 1);
            if (const std::vector<int> lit = LitKeys(200); !lit.empty())
                first = Top(lit.front());
        }
        EXPECT_EQ(first, direction ? topRow : bottomRow) << int{direction};
    }

    // A rain drop's head (the brightest key of its column) only goes down,
    // or up with the direction set, and passes several rows.
    for (uint8_t direction : {0, 1}) {
        patterns = KeyboardPatterns{};
        state.direction = direction;
        // The first bright key fixes a column bucket of CentreX ÷ 8; the rows of bright keys in
        // that bucket are gathered until the head leaves it.
        int column = -1;
        std::vector<int> rows;
        for (int step = 0; step < 400; ++step) {
            Run(KeyboardPatterns::kRain, 1);
            bool seen = false;
            for (int key : LitKeys(250)) {
                if (column < 0)
                    column = CentreX(key) / 8;
                if (CentreX(key) / 8 == column) {
                    rows.push_back(Top(key));
                    seen = true;
                }
            }
            if (!rows.empty() && !seen)
                break;
        }
        ASSERT_GT(rows.size(), 3u) << int{direction};
        // Collapses consecutive repeats into one entry per row passed; reversing for direction 1
        // lets both directions be checked as ascending.
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        if (direction)
            std::reverse(rows.begin(), rows.end());
        EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end())) << int{direction};
        EXPECT_GE(rows.size(), 3u) << int{direction};
    }

    // The radar's ring starts at U and runs out, or starts at the far
    // corner and runs in.
    constexpr int kFarCorner = 20;
    for (uint8_t direction : {0, 1}) {
        patterns = KeyboardPatterns{};
        counters = {};
        state.direction = direction;
        // Five steps from fresh counters: with direction 0 only U is lit, with direction 1 only
        // key 20.
        Run(KeyboardPatterns::kRadar, 5);
        EXPECT_EQ(frame[kU].intensity > 0, direction == 0) << int{direction};
        EXPECT_EQ(frame[kFarCorner].intensity > 0, direction == 1) << int{direction};
    }
}

TEST_F(Patterns, GameKeysLightTheChosenSetAndAnUnknownSetCountsAsTheFirst)
{
    struct Case {
        uint8_t subMode;
        std::vector<int> lit;
        std::vector<int> dark;
    };
    // Sub-mode 9 expects the same keys as sub-mode 0; each case runs on without a reset, so keys
    // lit by the previous case must be dark now.
    const std::vector<Case> cases{
        {0, {kW, kA, kS, kD}, {kUp, kLeft, kDown, kRight, kU}},
        {2, {kUp, kLeft, kDown, kRight, kW}, {kU}},
        {9, {kW, kA, kS, kD}, {kUp, kU}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.subMode});
        state.subMode = c.subMode;
        Run(KeyboardPatterns::kGameKeys, 3);
        for (int key : c.lit) {
            EXPECT_GT(frame[key].intensity, 0) << key;
            EXPECT_EQ(frame[key].red, 255) << "moving keys are red";
        }
        for (int key : c.dark)
            EXPECT_EQ(frame[key].intensity, 0) << key;
    }
}

TEST_F(Patterns, CountersLeftByAnotherModeAreStartedAfresh)
{
    for (int mode : kAllPatterns) {
        SCOPED_TRACE(mode);
        // Values of 250 lie outside the 192 wheel places; two steps of any mode must bring both
        // counters back below 192.
        counters.step = 250;
        counters.colourIndex = 250;
        Run(mode, 2);
        EXPECT_LT(counters.step, 192);
        EXPECT_LT(counters.colourIndex, 192);
    }
}

} // namespace
