/*
 * Runs detection passes in a loop until the stop event is set or listing fails, and chooses how
 * long to sleep between passes. With a monitor watching system hot-plug events, it sleeps until
 * woken, or for kRetryInterval when a candidate was left behind. Without one it polls every
 * kPollInterval. A pass that released an entry is followed by another at once.
 */
#include "device/catalogue/DetectionThread.h"

#include "base/Trace.h"
#include "device/catalogue/DetectionPass.h"
#include "device/hid/HidHotplugMonitor.h"

void DetectionThread::Run(const std::shared_ptr<DeviceEntryTable>& entries,
                          const std::shared_ptr<DetectionListener>& listener, const StopEvent& stop,
                          DetectionOptions options)
{
    DetectionPass pass(entries, listener);
    std::unique_ptr<HidHotplugMonitor> monitor;
    if (options.useHotplugMonitor)
        monitor = std::make_unique<HidHotplugMonitor>();
    const int wakeFd = monitor ? monitor->WaitFd() : -1;
    // A monitor that does not watch the system still wakes the thread through its fd, but the
    // thread keeps polling.
    const bool eventDriven = monitor && monitor->WatchesSystem();
    for (;;) {
        if (stop.IsSet()) {
            Trace("抓取设备线程设定退出");
            return;
        }
        if (monitor)
            monitor->Drain();
        if (!pass.Run())
            return;
        std::chrono::nanoseconds wait = kPollInterval;
        if (pass.Released())
            wait = std::chrono::nanoseconds::zero();
        else if (eventDriven)
            wait = pass.LeftCandidates() ? std::chrono::nanoseconds(kRetryInterval) : std::chrono::nanoseconds(-1);
        if (wait != std::chrono::nanoseconds::zero())
            stop.WaitWith(wakeFd, wait);
    }
}

std::unique_ptr<WorkerThread> StartDetection(std::shared_ptr<DetectionListener> listener,
                                             std::shared_ptr<StopEvent> stop,
                                             std::shared_ptr<DeviceEntryTable> entries, DetectionOptions options)
{
    auto thread = std::make_unique<WorkerThread>();
    // The lambda holds its own shared pointers to the table and the listener, so a thread left
    // behind after kStopTimeoutMs still finds them alive.
    const bool started = thread->Start(
        [entries = std::move(entries), listener = std::move(listener), options](const StopEvent& event, ThreadGate&) {
            DetectionThread::Run(entries, listener, event, options);
        },
        DetectionThread::kStopTimeoutMs, std::move(stop));
    // Null when the thread could not be started.
    if (!started)
        return nullptr;
    return thread;
}
