/*
 * Tests a router that takes tagged data blocks and passes them to a music lighting target. Tag 1
 * carries a spectrum frame that feeds the band levels, and every third such block hands 500
 * integers to the target. Tag 2 carries external values, which always reach the target as exactly
 * six integers. Other tags, zero lengths and null data reach neither target call. A null target
 * still lets spectrum blocks advance the state, so a keyboard that arrives later compares against
 * the latest block.
 */
#include "lighting/capture/MusicCopyDataRouter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Always reports music mode and copies each array it is given, so a test can count the hand-overs
// and read their values afterwards.
struct RecordingTarget : MusicLightingTarget {
    bool InMusicMode() const override { return true; }
    void SetMusicLevels(const int32_t* levels, int count) override { handOvers.emplace_back(levels, levels + count); }
    void SetExternalValues(const int32_t* values, int count) override { external.emplace_back(values, values + count); }
    std::vector<std::vector<int32_t>> handOvers;
    std::vector<std::vector<int32_t>> external;
};

TEST(MusicCopyDataRouter, EveryThirdSpectrumHandsTheLevelsOver)
{
    MusicCopyDataRouter router;
    RecordingTarget keyboard;
    SpectrumFrame frame{};
    for (int block = 1; block <= 6; ++block) {
        // Alternating 2000 and 0 in bin 25 keeps a difference of 2000 in every block, so band 1
        // gets fresh input each time instead of decaying.
        frame[25] = block % 2 ? 2000 : 0;
        router.Receive(1, frame.data(), sizeof(frame), &keyboard);
    }
    // Six blocks with a keyboard are handed over after blocks 3 and 6 only.
    ASSERT_EQ(keyboard.handOvers.size(), 2u);
    for (const auto& levels : keyboard.handOvers) {
        ASSERT_EQ(levels.size(), 500u);
        EXPECT_GT(levels[1], 0);
        // From index 25 onward every handed-over value stays zero.
        EXPECT_TRUE(std::all_of(levels.begin() + 25, levels.end(), [](int32_t v) { return v == 0; }));
    }
    // Band 1 after blocks 1 to 3: (0 + 2000) / 20, then (100 + 2000) / 20, then (105 + 2000) / 20.
    EXPECT_EQ(keyboard.handOvers[0][1], 105);
}

TEST(MusicCopyDataRouter, NoKeyboardNoHandOver)
{
    MusicCopyDataRouter router;
    SpectrumFrame frame{};
    // Bin 3 lies in band 0, and the same frame is repeated in every block.
    frame[3] = 500;
    for (int block = 0; block < 5; ++block)
        router.Receive(1, frame.data(), sizeof(frame), nullptr);
    RecordingTarget keyboard;
    // The five blocks without a keyboard moved no level but pushed the block counter past two, so
    // this first block with a keyboard is handed over at once.
    router.Receive(1, frame.data(), sizeof(frame), &keyboard);
    ASSERT_EQ(keyboard.handOvers.size(), 1u);
    EXPECT_EQ(keyboard.handOvers[0][0], 0);   // the same block as the one before: no change
}

TEST(MusicCopyDataRouter, ExternalValuesAreSixIntegersZeroFilled)
{
    struct Case {
        std::vector<int32_t> sent;
        std::vector<int32_t> expected;
    };
    // Exactly six values pass unchanged, three are padded with zeros up to six, and eight are cut
    // to the first six.
    const Case cases[] = {{{255, 0, 128, 1, 2, 3}, {255, 0, 128, 1, 2, 3}},
                          {{255, 0, 128}, {255, 0, 128, 0, 0, 0}},
                          {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6}}};
    for (const Case& c : cases) {
        MusicCopyDataRouter router;
        RecordingTarget keyboard;
        // The length is given in bytes, as the block carries it.
        router.Receive(2, c.sent.data(), c.sent.size() * sizeof(int32_t), &keyboard);
        ASSERT_EQ(keyboard.external.size(), 1u);
        EXPECT_EQ(keyboard.external[0], c.expected);
    }
}

TEST(MusicCopyDataRouter, NoticesAndEmptyBlocksAreIgnored)
{
    MusicCopyDataRouter router;
    RecordingTarget keyboard;
    SpectrumFrame frame{};
    // Tags 0, 3, 4 and 5 produce no call even when they carry a full spectrum frame.
    for (uint64_t dwData : {0u, 3u, 4u, 5u})
        router.Receive(dwData, frame.data(), sizeof(frame), &keyboard);
    // Tag 2 with zero bytes and tag 1 with null data are both dropped.
    router.Receive(2, frame.data(), 0, &keyboard);
    router.Receive(1, nullptr, 2000, &keyboard);
    EXPECT_TRUE(keyboard.handOvers.empty());
    EXPECT_TRUE(keyboard.external.empty());
}

} // namespace
