#include "app/sync/SyncLighting.h"
#include "device/catalogue/SupportedDevices.h"
#include "device/hid/HidBackendRegistry.h"
#include "device/hid/HidPlatform.h"
#include "models/CKestrelUSBDevice.h"
#include "models/mousepad/CKestrelMousePadDevice.h"
#include "sim/SimDevices.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

double CpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A simulated product's device object, on its cable with its channel open.
std::unique_ptr<CKestrelUSBDevice> OpenDevice(const char* product, size_t catalogueRow, int leds, bool pad)
{
    std::unique_ptr<CKestrelUSBDevice> device(pad ? MakeDevice<CKestrelMousePadDevice>()
                                                  : MakeDevice<CKestrelUSBDevice>());
    device->SetLedCount(leds);
    device->SetIdentity(DeviceIdentity(kSupportedDevices[catalogueRow]));
    DeviceIdentity entry(kSupportedDevices[catalogueRow]);
    entry.devicePath = SimDevices::CommandPath(product);
    device->OpenCommandInterface(entry);
    return device;
}

// The synchronisation thread and the devices' light threads over 10 s of
// real time with the mouse, the mouse pad and the keyboard (`synchronised`:
// all three breathing in step at speed 2, their light threads noting each
// frame; otherwise none, and the synchronisation thread idles alone).
// Reports the CPU time of every thread but the benchmark's own, which only
// waits; the frames are not sent (the light tick's cost is LightingTenSeconds').
void SyncTenSeconds(benchmark::State& state, bool synchronised)
{
    HidBackendRegistry::SetPlatformBackend(CreatePlatformHidBackend("/nonexistent-sysfs", "/nonexistent-dev"));
    SimDevices devices;
    for (const char* product : {"mouse", "mousepad", "keyboard"})
        devices.Plug(product);
    double cpuMs = 0;
    double syncCpuMs = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<CKestrelUSBDevice>> owned;
        owned.push_back(OpenDevice("mouse", 4, 15, false));
        owned.push_back(OpenDevice("keyboard", 0, 170, false));
        owned.push_back(OpenDevice("mousepad", 8, 15, true));
        SyncLighting sync;
        std::vector<CKestrelUSBDevice*> list;
        for (auto& device : owned) {
            device->SetLightState(LightInfoRecord{2, 4, 2, 0, 0, 200, 40, 10});
            device->SetSyncLighting(synchronised ? 1 : 0);
            list.push_back(device.get());
        }
        sync.PublishDevices(list);
        sync.SetParameters({SyncLightingParameters::Breathing, 4, 2, 0, 0, 200, 40, 10});
        const double before = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        // Idle, the synchronisation thread alone runs.
        if (synchronised)
            for (auto& device : owned)
                device->StartLightThread();
        WorkerThread thread;
        // The synchronisation thread's own CPU time while its body runs (not
        // the making of the thread), read on it as it ends.
        double syncSeconds = 0;
        thread.Start(
            [&syncSeconds, body = sync.ThreadBody()](const StopEvent& stop, ThreadGate& gate) {
                const double start = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
                body(stop, gate);
                syncSeconds = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - start;
            },
            1000);
        std::this_thread::sleep_for(10s);
        thread.Stop();
        syncCpuMs += syncSeconds * 1000;
        for (auto& device : owned)
            device->StopThreads();
        cpuMs += (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before) * 1000;
    }
    state.counters["threads_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["sync_thread_cpu_ms"] = benchmark::Counter(syncCpuMs, benchmark::Counter::kAvgIterations);
    HidBackendRegistry::SetPlatformBackend(nullptr);
}

BENCHMARK_CAPTURE(SyncTenSeconds, Idle, false)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(SyncTenSeconds, BreathingMousePadKeyboard, true)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
