#include "base/StopEvent.h"
#include "device/light/LightThread.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The ticks each call was told had passed, and a way to wait for calls.
class TickLog {
public:
    int Record(int elapsed, int answer)
    {
        std::lock_guard guard(lock_);
        elapsed_.push_back(elapsed);
        changed_.notify_all();
        return answer;
    }
    bool WaitForCalls(size_t calls)
    {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, 30s, [&] { return elapsed_.size() >= calls; });
    }
    std::vector<int> Elapsed()
    {
        std::lock_guard guard(lock_);
        return elapsed_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<int> elapsed_;
};

TEST(LightThread, SleepsTheTicksItIsToldAndIsWokenByAChange)
{
    auto channel = std::make_shared<DeviceProtocol>();
    channel->SetOpened(true);
    auto wake = std::make_shared<StopEvent>();
    TickLog log;
    // A slow breath: something to do every eighth tick; after three calls
    // the frame is steady until the state changes.
    int calls = 0;
    LightThread thread;
    ASSERT_TRUE(thread.Start(
        channel, [&](int elapsed) { return log.Record(elapsed, ++calls < 3 ? 8 : LightThread::kSteady); }, wake,
        "done"));
    ASSERT_TRUE(log.WaitForCalls(3));
    // Each wait was eight ticks long, never tick by tick (a late wake-up
    // counts as the ticks asked for too).
    EXPECT_EQ(log.Elapsed(), (std::vector<int>{1, 8, 8}));

    wake->Set();
    ASSERT_TRUE(log.WaitForCalls(4));
    EXPECT_EQ(log.Elapsed().back(), 1) << "a steady frame is looked at again when woken";
    thread.Stop();
}

TEST(LightThread, AStepAtOnceDoesNotWaitForTheNextTick)
{
    auto channel = std::make_shared<DeviceProtocol>();
    channel->SetOpened(true);
    auto wake = std::make_shared<StopEvent>();
    TickLog log;
    // Ticks of an hour: a plain wake-up would wait that long for its tick.
    constexpr std::chrono::hours kHour{1};
    LightThread thread;
    ASSERT_TRUE(thread.Start(channel, [&](int elapsed) { return log.Record(elapsed, 2); }, wake, "done", kHour));
    for (size_t call = 1; call <= 2; ++call) {
        thread.StepAtNextWake();
        wake->Set();
        ASSERT_TRUE(log.WaitForCalls(call));
        EXPECT_EQ(log.Elapsed().back(), 1);
    }
    thread.Stop();
}

} // namespace
