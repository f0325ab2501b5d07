#include "device/light/LightThread.h"

#include "base/Trace.h"

#include <algorithm>

bool LightThread::Start(std::shared_ptr<DeviceProtocol> commandChannel, TickHandler tick,
                        std::shared_ptr<StopEvent> wake, std::string exitLine, std::chrono::nanoseconds tickLength)
{
    return thread_.Start(
        [channel = std::move(commandChannel), tick = std::move(tick), wake = std::move(wake),
         exitLine = std::move(exitLine), tickLength, stepNow = stepNow_](const StopEvent& stop, ThreadGate& gate) {
            using Clock = std::chrono::steady_clock;
            // The tick the last call ran at, and the ticks until the next.
            Clock::time_point last = Clock::now();
            int waitTicks = 1;
            for (;;) {
                if (!channel->IsOpened()) {
                    if (stop.WaitFor(kClosedWait))
                        break;
                    last = Clock::now();
                    waitTicks = 1;
                    continue;
                }
                int elapsed = 1;
                if (waitTicks == kSteady) {
                    if (stop.WaitWith(wake->Fd(), std::chrono::nanoseconds(-1)) == StopEvent::Wake::Stopped)
                        break;
                    last = Clock::now();
                } else {
                    const Clock::time_point due = last + waitTicks * tickLength;
                    const StopEvent::Wake woke =
                        stop.WaitWith(wake->Fd(), std::max(due - Clock::now(), Clock::duration::zero()));
                    if (woke == StopEvent::Wake::Stopped)
                        break;
                    elapsed = waitTicks;
                    if (woke == StopEvent::Wake::Ready && stepNow->exchange(false)) {
                        // Fresh input: stepped now, and the ticks count from
                        // here (the line below brings `last` to now).
                        const Clock::time_point now = Clock::now();
                        elapsed = std::clamp(static_cast<int>((now - last) / tickLength), 1, waitTicks);
                        last = now - elapsed * tickLength;
                    } else if (woke == StopEvent::Wake::Ready) {
                        // A change: taken at the next tick after it came.
                        const auto since = Clock::now() - last;
                        elapsed = std::clamp(static_cast<int>(since / tickLength) + 1, 1, waitTicks);
                        if (stop.WaitFor(std::max(last + elapsed * tickLength - Clock::now(), Clock::duration::zero())))
                            break;
                    }
                    last += elapsed * tickLength;
                    // A late wake-up counts as the ticks asked for; the ticks
                    // it missed are not made up in a burst.
                    if (const Clock::time_point now = Clock::now(); now - last > tickLength)
                        last = now;
                }
                // Cleared before the step, so a change made while it runs
                // still wakes the wait after it.
                wake->Reset();
                stepNow->store(false);
                const ThreadGate::Pass pass = gate.Enter();
                if (!pass)
                    return;
                waitTicks = tick(elapsed);
                // Without a wake descriptor a steady frame is looked at every tick.
                if (waitTicks == kSteady && wake->Fd() < 0)
                    waitTicks = 1;
            }
            Trace("%s", exitLine.c_str());
        },
        kStopTimeoutMs);
}
