#pragma once

#include "base/WorkerThread.h"
#include "device/protocol/DeviceProtocol.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

// The light thread of a device object: it lets the device run its light
// modes tick by tick while the command channel is open. Each call says how
// many ticks pass before the next one can change anything (a breath at a
// slow speed steps every eighth tick), and the thread sleeps that long in one
// wait; when the frame is steady (a static colour: nothing changes until the
// light state does) it sleeps until the device wakes it. A wake-up in the
// middle of a wait (the light state changed) is taken at the next tick.
//
// The effect speeds are counted in ticks of 1/64 s: on the platform the
// product was made for, its 1 ms wait returned at the system timer's
// granularity of 15.625 ms, and the speeds were tuned to that (a breathing
// cycle of 128 steps lasts about 16 s at 8 ticks a step and 2 s at 1). The
// thread sleeps until its next tick rather than polling the clock.
class LightThread {
public:
    static constexpr std::chrono::nanoseconds kTick{15'625'000};
    // While the channel is closed the thread looks again after this.
    static constexpr std::chrono::milliseconds kClosedWait{100};
    static constexpr int kStopTimeoutMs = 1000;

    // Runs inside the device's gate, on the light thread, with the ticks
    // that passed since its last call (at least 1); answers the ticks until
    // it has something to do again, or kSteady when the frame stays as it is
    // until `wake` is set.
    using TickHandler = std::function<int(int elapsedTicks)>;
    static constexpr int kSteady = 0;

    // Stops a running thread first. `exitLine` is traced when the thread
    // sees its stop; `tickLength` is the length of one tick (kTick unless a
    // device counted its passes slower).
    bool Start(std::shared_ptr<DeviceProtocol> commandChannel, TickHandler tick, std::shared_ptr<StopEvent> wake,
               std::string exitLine, std::chrono::nanoseconds tickLength = kTick);
    WorkerThread::StopResult Stop() { return thread_.Stop(kStopTimeoutMs); }
    // The next wake-up steps at once instead of at the next tick: fresh
    // input the frame should show without waiting (music levels). The
    // caller then sets the wake event; the ticks start again from that step.
    void StepAtNextWake() { stepNow_->store(true); }
    bool IsRunning() const { return thread_.IsRunning(); }

private:
    WorkerThread thread_;
    std::shared_ptr<std::atomic<bool>> stepNow_ = std::make_shared<std::atomic<bool>>(false);
};
