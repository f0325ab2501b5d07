#include "lighting/capture/SpectrumQueue.h"

#include <gtest/gtest.h>

namespace {

SpectrumFrame Numbered(int n)
{
    SpectrumFrame frame{};
    frame[1] = n;
    return frame;
}

TEST(SpectrumQueue, KeepsTheNewestEightAndWakesOnce)
{
    SpectrumQueue queue;
    int wakes = 0;
    for (int n = 1; n <= 11; ++n)
        wakes += queue.Push(Numbered(n));
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(queue.dropped(), 3u);
    SpectrumFrame out;
    for (int n = 4; n <= 11; ++n) {
        ASSERT_TRUE(queue.Pop(out));
        EXPECT_EQ(out[1], n);
    }
    EXPECT_FALSE(queue.Pop(out));
    // Drained: the next block wakes again.
    EXPECT_TRUE(queue.Push(Numbered(12)));
}

TEST(SpectrumQueue, NoSecondWakeWhileTheFirstIsBeingServed)
{
    SpectrumQueue queue;
    EXPECT_TRUE(queue.Push(Numbered(1)));
    SpectrumFrame out;
    ASSERT_TRUE(queue.Pop(out));
    // Taken but the reader has not yet found the queue empty: it will see this one.
    EXPECT_FALSE(queue.Push(Numbered(2)));
    ASSERT_TRUE(queue.Pop(out));
    EXPECT_EQ(out[1], 2);
}

} // namespace
