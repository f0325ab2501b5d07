#pragma once

#include "app/sync/SyncLightingEffect.h"
#include "base/StopEvent.h"
#include "base/WorkerThread.h"
#include "device/light/LightThread.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CKestrelUSBDevice;

// Synchronised lighting: while a device is synchronised, one effect computed
// here lights every LED of every synchronised device, so all of them breathe,
// blink or cycle in step; the devices' light ticks send the frames.
//
// The UI thread sets the parameters (one record under a lock, so the thread
// never sees half of a new effect) and publishes the devices the thread may
// reach (the list under a lock too: page sets arrive while the thread runs).
// The thread's passes run on its own thread; the devices guard their frames.
class SyncLighting {
public:
    // While a device carries the synchronised flag but none of those has an
    // open channel (gone to sleep or away), the thread looks this often for
    // one to come back. With no flag set at all it sleeps until `Wake`.
    static constexpr std::chrono::milliseconds kIdleWait{1000};
    // It counts one tick per light tick (the 1/64 s the effect speeds were
    // tuned to) and steps the effect every threshold of them.
    static constexpr std::chrono::nanoseconds kTick = LightThread::kTick;

    SyncLighting();

    void SetParameters(const SyncLightingParameters& parameters);
    SyncLightingParameters Parameters() const;

    // The devices in the order their colours are stored: mice, mouse pads,
    // headsets, keyboards. An empty list leaves every device alone.
    void PublishDevices(std::vector<CKestrelUSBDevice*> devices);

    // Called by the UI thread after it has set devices' synchronised flags:
    // an idle thread looks again at once.
    void Wake();

    // Reads the milliseconds of the blink (the steady clock unless a test sets one).
    void SetClock(std::function<uint32_t()> clock) { clock_ = std::move(clock); }

    // One pass of the thread with `elapsedTicks` ticks since the last: counts
    // them while a device with an open channel is synchronised and steps the
    // effect once the threshold of the speed is reached. Answers the ticks
    // until the next step, or 0 while no device is synchronised.
    int RunPass(int elapsedTicks);

    // Stores the colour into every LED of every synchronised device with an
    // open channel, in the published order.
    void SendColourToAll(const LedColour& colour);

    // The thread body for a worker slot: passes until the stop event, then
    // the trace "同步灯光线程设定退出".
    WorkerThread::Body ThreadBody();

private:
    bool AnySynchronised() const;
    bool AnyFlagged() const;

    mutable std::mutex parametersLock_;
    SyncLightingParameters parameters_;
    mutable std::mutex devicesLock_;
    std::vector<CKestrelUSBDevice*> devices_;
    std::function<uint32_t()> clock_;
    // Set by `Wake`; the idle thread waits on its descriptor beside the stop event.
    StopEvent wake_;

    // The thread's own.
    SyncLightingEffect effect_;
    int ticks_ = 0;
};
