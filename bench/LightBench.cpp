#include "models/CKestrelUSBDevice.h"
#include "device/hid/HidBackendRegistry.h"
#include "device/hid/HidPlatform.h"
#include "device/catalogue/SupportedDevices.h"
#include "sim/SimDevices.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double CpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One device's lighting over 10 s of real time, sending to a simulated wired
// mouse: its light thread computing the effect, and the light tick the UI
// thread (here the benchmark's thread) runs when the light thread tells of a
// changed frame or when its timer comes (the keep-alive). Reports the CPU
// time of each, how often the UI side was woken, and the light frame packets
// that reached the device.
void LightingTenSeconds(benchmark::State& state, uint8_t mode)
{
    HidBackendRegistry::SetPlatformBackend(CreatePlatformHidBackend("/nonexistent-sysfs", "/nonexistent-dev"));
    SimDevices devices;
    SimFirmware& mouse = *devices.Plug("mouse");
    double lightThreadMs = 0;
    double tickThreadMs = 0;
    size_t wakeUps = 0;
    size_t frames = 0;
    for (auto _ : state) {
        const std::unique_ptr<CKestrelUSBDevice> owned(MakeDevice<CKestrelUSBDevice>());
        CKestrelUSBDevice& device = *owned;
        device.SetLedCount(15);
        device.SetIdentity(DeviceIdentity(kSupportedDevices[4]));
        DeviceIdentity entry(kSupportedDevices[4]);
        entry.devicePath = SimDevices::CommandPath("mouse");
        device.OpenCommandInterface(entry);
        device.SetHostLighting(1);
        device.SetLightState(LightInfoRecord{mode, 4, 2, 0, 0, 200, 40, 10});
        // What the main window's message does: wake the UI side.
        std::mutex lock;
        std::condition_variable told;
        bool changed = false;
        device.Driver().SetFrameListener([&] {
            {
                std::lock_guard guard(lock);
                changed = true;
            }
            told.notify_one();
            return true;
        });
        mouse.ClearTraffic();

        const double processBefore = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double tickBefore = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        device.StartLightThread();
        const Clock::time_point end = Clock::now() + 10s;
        Clock::time_point timer = end;
        while (Clock::now() < end) {
            bool event = false;
            {
                std::unique_lock guard(lock);
                told.wait_until(guard, std::min(timer, end), [&] { return changed; });
                event = changed;
                changed = false;
            }
            if (Clock::now() >= end)
                break;
            ++wakeUps;
            const EntryTimerPlan plan = event ? device.OnLightFrameChanged(timer < end)
                                              : device.RunEntryTimer(EntryTimer::kLightTick, true);
            if (!plan.timers.empty())
                timer = Clock::now() + std::chrono::milliseconds(plan.timers.front().delayMs);
            else if (!event)
                timer = end;
        }
        const double tick = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - tickBefore;
        const double process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore;
        device.Driver().StopLightThread();
        tickThreadMs += tick * 1000;
        lightThreadMs += (process - tick) * 1000;
        frames += mouse.LightPackets().size();
    }
    state.counters["light_thread_cpu_ms"] = benchmark::Counter(lightThreadMs, benchmark::Counter::kAvgIterations);
    state.counters["tick_thread_cpu_ms"] = benchmark::Counter(tickThreadMs, benchmark::Counter::kAvgIterations);
    state.counters["tick_wakeups"] = benchmark::Counter(static_cast<double>(wakeUps), benchmark::Counter::kAvgIterations);
    state.counters["frame_packets"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    HidBackendRegistry::SetPlatformBackend(nullptr);
}

constexpr uint8_t kBreathing = 0; // modes of the base table
constexpr uint8_t kStatic = 2;

BENCHMARK_CAPTURE(LightingTenSeconds, Breathing, kBreathing)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(LightingTenSeconds, StaticColour, kStatic)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
