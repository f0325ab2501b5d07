/*
 * Checks that the ring keeps only the most recent kSize values appended and copies them out oldest
 * first, with zeros in any front slots never filled. Each case appends blocks of consecutive
 * numbers and builds its expectation from their concatenation.
 */
#include "lighting/capture/SampleRing.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Blocks shorter than the ring (441 stereo frames make 882 values) only move
// the window on; longer ones keep their newest 1024 values.
TEST(SampleRing, KeepsTheLatestValuesOldestFirst)
{
    struct Case { std::vector<size_t> blocks; };
    for (const Case& c : {Case{{882}}, Case{{882, 882}}, Case{{3}}, Case{{5000}}, Case{{1024, 1}}}) {
        SampleRing ring;
        std::vector<int16_t> all;
        int16_t next = 1;
        for (size_t size : c.blocks) {
            std::vector<int16_t> block(size);
            for (auto& v : block)
                v = next++;
            ring.Append(block.data(), block.size());
            all.insert(all.end(), block.begin(), block.end());
        }
        std::vector<int16_t> expected(SampleRing::kSize, 0);
        // The newest min(total, kSize) values go at the end of the expectation. For example, one
        // 882-value block leaves 142 leading zeros, and 1024 values followed by 1 drops value 1.
        const size_t kept = std::min(all.size(), SampleRing::kSize);
        std::copy(all.end() - static_cast<long>(kept), all.end(), expected.end() - static_cast<long>(kept));
        std::array<int16_t, SampleRing::kSize> out{};
        ring.CopyOut(out);
        EXPECT_TRUE(std::equal(out.begin(), out.end(), expected.begin())) << "first block " << c.blocks[0];
    }
}

} // namespace
