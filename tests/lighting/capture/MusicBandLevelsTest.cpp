#include "lighting/capture/MusicBandLevels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

SpectrumFrame Filled(int32_t value)
{
    SpectrumFrame frame;
    frame.fill(value);
    return frame;
}

// A steady spectrum lets a level decay by 1/20 a block.
TEST(MusicBandLevels, SteadySoundDecays)
{
    MusicBandLevels levels;
    SpectrumFrame first{};
    for (int i = 0; i < 20; ++i)   // band 0: differences summing to 8000
        first[i] = 400;
    levels.Process(first, true);
    EXPECT_EQ(levels.levels()[0], 400u);
    for (uint32_t expected : {20u, 1u, 0u}) {
        levels.Process(first, true);
        EXPECT_EQ(levels.levels()[0], expected);
    }
}

TEST(MusicBandLevels, OneDifferenceRaisesItsBand)
{
    MusicBandLevels levels;
    SpectrumFrame frame{};
    frame[25] = 2000;
    levels.Process(frame, true);
    for (int band = 0; band < MusicBandLevels::kBands; ++band)
        EXPECT_EQ(levels.levels()[band], band == 1 ? 100u : 0u) << band;
}

TEST(MusicBandLevels, HandsOverEveryThirdBlockWithAKeyboard)
{
    MusicBandLevels levels;
    std::vector<bool> handed;
    for (int block = 0; block < 7; ++block)
        handed.push_back(levels.Process(Filled(block * 10), true));
    EXPECT_EQ(handed, (std::vector<bool>{false, false, true, false, false, true, false}));
}

// With no keyboard the blocks still pass (a keyboard arriving compares with
// the latest one), but no level moves and nothing is handed over.
TEST(MusicBandLevels, NoKeyboardNoWork)
{
    MusicBandLevels levels;
    for (int block = 1; block <= 5; ++block)
        EXPECT_FALSE(levels.Process(Filled(block * 100), false));
    for (uint32_t level : levels.levels())
        EXPECT_EQ(level, 0u);
    EXPECT_TRUE(levels.Process(Filled(520), true));   // counter above 2 long since
    EXPECT_EQ(levels.levels()[3], 20u);                // |520 - 500| over 20 bins / 20
}

} // namespace
