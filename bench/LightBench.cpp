#include "models/CKestrelUSBDevice.h"
#include "models/keyboard/CKestrelKeyboardDevice.h"
#include "models/mousepad/CKestrelMousePadDevice.h"
#include "device/hid/HidBackendRegistry.h"
#include "device/hid/HidPlatform.h"
#include "device/catalogue/SupportedDevices.h"
#include "sim/SimDevices.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double CpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A device of the lighting page: its simulated product, its row in the
// catalogue, its LEDs and the mode list its page offers.
struct PageDevice {
    const char* product;
    size_t catalogueRow;
    int leds;
    int presetIndex;
};
// The kinds' mode lists in the preset document: the keyboard's first, then
// the mouse's, the mouse pad's.
constexpr PageDevice kMouse{"mouse", 4, 15, 1};
constexpr PageDevice kKeyboard{"keyboard", 0, 170, 0};
constexpr PageDevice kPad{"mousepad", 8, 15, 2};

// The class the main window makes for the kind: the pad's own (its rings,
// its two-tick passes), the keyboard's own (its columns, its patterns, no
// frames outside its music modes), the device base for the mouse's base
// effects.
CKestrelUSBDevice* MakeKindDevice(const PageDevice& kind)
{
    if (kind.presetIndex == kPad.presetIndex)
        return MakeDevice<CKestrelMousePadDevice>();
    if (kind.presetIndex == kKeyboard.presetIndex)
        return MakeDevice<CKestrelKeyboardDevice>();
    return MakeDevice<CKestrelUSBDevice>();
}

// A device object as the main window makes it for `kind`, on its cable, with
// its page's mode list read from the shipped documents.
std::unique_ptr<CKestrelUSBDevice> OpenDevice(const PageDevice& kind)
{
    std::unique_ptr<CKestrelUSBDevice> device(MakeKindDevice(kind));
    device->SetLedCount(kind.leds);
    device->SetLightPresetIndex(kind.presetIndex);
    device->LoadPresetDocuments();
    device->SetIdentity(DeviceIdentity(kSupportedDevices[kind.catalogueRow]));
    DeviceIdentity entry(kSupportedDevices[kind.catalogueRow]);
    entry.devicePath = SimDevices::CommandPath(kind.product);
    device->OpenCommandInterface(entry);
    // The keyboard's maps put each key's light in its place in the frame.
    if (auto* keyboard = dynamic_cast<CKestrelKeyboardDevice*>(device.get()))
        keyboard->ReadInfoAndKeys();
    return device;
}

// One device's lighting in one mode of its page over 10 s of real time,
// sending to its simulated product: its light thread computing the effect,
// and the light tick the UI thread (here the benchmark's thread) runs when
// the light thread tells of a changed frame or when its timer comes (the
// keep-alive). Reports the CPU time of each, how often the UI side was
// woken, and the light frame packets that reached the device.
void LightingTenSeconds(benchmark::State& state, PageDevice kind, uint8_t mode)
{
    HidBackendRegistry::SetPlatformBackend(CreatePlatformHidBackend("/nonexistent-sysfs", "/nonexistent-dev"));
    SimDevices devices;
    SimFirmware& product = *devices.Plug(kind.product);
    double lightThreadMs = 0;
    double tickThreadMs = 0;
    size_t wakeUps = 0;
    size_t frames = 0;
    for (auto _ : state) {
        const std::unique_ptr<CKestrelUSBDevice> owned = OpenDevice(kind);
        CKestrelUSBDevice& device = *owned;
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
        product.ClearTraffic();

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
        frames += product.LightPackets().size();
    }
    state.counters["light_thread_cpu_ms"] = benchmark::Counter(lightThreadMs, benchmark::Counter::kAvgIterations);
    state.counters["tick_thread_cpu_ms"] = benchmark::Counter(tickThreadMs, benchmark::Counter::kAvgIterations);
    state.counters["tick_wakeups"] = benchmark::Counter(static_cast<double>(wakeUps), benchmark::Counter::kAvgIterations);
    state.counters["frame_packets"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    HidBackendRegistry::SetPlatformBackend(nullptr);
}

// Computing one step of a mode's effect into the frame, as the light thread
// does on each step (no sending): CPU time a step.
void ComputeFrame(benchmark::State& state, PageDevice kind, uint8_t mode)
{
    const std::unique_ptr<CKestrelUSBDevice> device(MakeKindDevice(kind));
    device->SetLedCount(kind.leds);
    device->SetLightPresetIndex(kind.presetIndex);
    device->LoadPresetDocuments();
    device->SetLightState(LightInfoRecord{mode, 4, 2, 0, 0, 200, 40, 10});
    for (auto _ : state)
        // More ticks than any step waits for: each call draws a step.
        benchmark::DoNotOptimize(device->RunLightTick(8));
}

// The page's modes the light engine draws, by their index in its list: a
// case of each benchmark for each.
struct PageMode {
    const char* name;
    PageDevice kind;
    uint8_t mode;
};
constexpr std::array<PageMode, 25> kPageModes{{
    {"MouseWave", kMouse, 0},
    {"MouseSpectrum", kMouse, 1},
    {"MouseBreathing", kMouse, 2},
    {"MouseStatic", kMouse, 3},
    {"MouseBlink", kMouse, 4},
    {"MouseBreathingFour", kMouse, 7},
    {"MouseBlinkFour", kMouse, 8},
    {"MouseOff", kMouse, 9},
    {"KeyboardWave", kKeyboard, 1},
    {"KeyboardStream", kKeyboard, 2},
    {"KeyboardWhirl", kKeyboard, 3},
    {"KeyboardSpectrum", kKeyboard, 4},
    {"KeyboardBreathing", kKeyboard, 5},
    {"KeyboardStatic", kKeyboard, 6},
    {"KeyboardRippleIdle", kKeyboard, 8},
    {"KeyboardAurora", kKeyboard, 11},
    {"KeyboardFireworks", kKeyboard, 14},
    {"KeyboardBlink", kKeyboard, 23},
    {"KeyboardBreathingFour", kKeyboard, 26},
    {"KeyboardBlinkFour", kKeyboard, 27},
    {"KeyboardOff", kKeyboard, 28},
    {"PadWave", kPad, 0},
    {"PadBreathing", kPad, 2},
    {"PadRing", kPad, 6},
    {"PadPairRing", kPad, 7},
}};

const bool kRegistered = [] {
    for (const PageMode& each : kPageModes)
        benchmark::RegisterBenchmark((std::string("ComputeFrame/") + each.name).c_str(), ComputeFrame, each.kind,
                                     each.mode)
            ->Unit(benchmark::kMicrosecond);
    for (const PageMode& each : kPageModes)
        benchmark::RegisterBenchmark((std::string("LightingTenSeconds/") + each.name).c_str(), LightingTenSeconds,
                                     each.kind, each.mode)
            ->Iterations(1)
            ->Unit(benchmark::kSecond)
            ->UseRealTime();
    return true;
}();

} // namespace

BENCHMARK_MAIN();
