#include "app/CMainWnd.h"
#include "app/ProgramRun.h"
#include "base/Trace.h"
#include "device/hid/HidBackendRegistry.h"
#include "device/hid/HidPlatform.h"
#include "models/CKestrelUSBDevice.h"
#include "ui/WindowRegistry.h"
#include "ui/qt/QtPlatform.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The program's cost over a while: CPU time of all its threads and how often
// one of them went to sleep and was woken (voluntary context switches).
struct Usage {
    double cpuSeconds = 0;
    long wakeUps = 0;

    static Usage Now()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
        return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_nvcsw};
    }
};

ui::QtPlatform& Platform()
{
    static int argc = 1;
    static char name[] = "veltrane-bench-program";
    static char* argv[] = {name, nullptr};
    static ui::QtPlatform* platform = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new ui::QtPlatform(argc, argv);
    }();
    return *platform;
}

// A lighting every device page shows, by its mode in the mouse's and the
// keyboard's mode lists.
struct Lighting {
    uint8_t mouseMode;
    uint8_t keyboardMode;
};
const Lighting kSteady{3, 6};    // static colour
const Lighting kBreathing{2, 5}; // breathing

LightInfoRecord Record(uint8_t mode)
{
    // Brightness 4, speed 2, a colour.
    return LightInfoRecord{mode, 4, 2, 0, 0, 200, 40, 10};
}

// The program as it runs with --demo (the main window on the Qt host, the
// detection thread, the simulated devices), its folders in a scratch place.
// Once every device page has connected (and loaded its profile), each takes
// `light` (none: each keeps what its profile gave it, which is nothing for a
// device without a profile document); after two seconds to settle, the
// program is measured for ten seconds of real time (the benchmark itself
// wakes it once), then ends. A device counts as lit once it has a light state.
void DemoProgram(benchmark::State& state, std::optional<Lighting> light)
{
    ConfigureTrace();
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "veltrane-bench-program";
    std::filesystem::create_directories(scratch);
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
        setenv(name, (scratch / name).c_str(), 1);
    Platform();
    HidBackendRegistry::SetPlatformBackend(CreatePlatformHidBackend("/nonexistent-sysfs", "/nonexistent-dev"));

    Usage used;
    double seconds = 0;
    size_t lit = 0;
    for (auto _ : state) {
        ProgramOptions options;
        options.demo = true;
        options.mainWindowCreated = [&](ui::WindowHandle handle) {
            auto* window = dynamic_cast<CMainWnd*>(ui::WindowRegistry::Instance().Find(handle));
            ui::EventLoop& loop = Platform().Loop();
            // Runs `then` once, `ms` from now.
            auto once = [&loop](uint32_t ms, std::function<void()> then) {
                auto id = std::make_shared<ui::EventLoop::TimerId>();
                *id = loop.StartTimer(ms, [&loop, id, then] {
                    loop.StopTimer(*id);
                    then();
                });
            };
            auto poll = std::make_shared<ui::EventLoop::TimerId>();
            *poll = loop.StartTimer(100, [&, window, poll, once] {
                std::vector<CKestrelUSBDevice*> devices(window->Mice());
                devices.insert(devices.end(), window->Keyboards().begin(), window->Keyboards().end());
                for (CKestrelUSBDevice* device : devices)
                    if (!device->Driver().IsLightThreadRunning())
                        return;
                loop.StopTimer(*poll);
                lit = 0;
                if (light) {
                    for (CKestrelUSBDevice* device : window->Mice())
                        device->SetLightState(Record(light->mouseMode));
                    for (CKestrelUSBDevice* device : window->Keyboards())
                        device->SetLightState(Record(light->keyboardMode));
                }
                for (CKestrelUSBDevice* device : devices)
                    lit += device->Driver().LightStateLoaded() ? 1 : 0;
                once(2000, [&, window, once] {
                    const Usage before = Usage::Now();
                    const Clock::time_point from = Clock::now();
                    once(10000, [&, window, before, from] {
                        const Usage now = Usage::Now();
                        used.cpuSeconds += now.cpuSeconds - before.cpuSeconds;
                        used.wakeUps += now.wakeUps - before.wakeUps;
                        seconds += std::chrono::duration<double>(Clock::now() - from).count();
                        window->Close(0);
                    });
                });
            });
        };
        RunProgram(options);
    }
    state.counters["cpu_percent"] = benchmark::Counter(seconds > 0 ? 100 * used.cpuSeconds / seconds : 0);
    state.counters["wakeups_per_s"] = benchmark::Counter(seconds > 0 ? used.wakeUps / seconds : 0);
    state.counters["lit_devices"] = benchmark::Counter(static_cast<double>(lit));
    HidBackendRegistry::SetPlatformBackend(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

BENCHMARK_CAPTURE(DemoProgram, FactoryProfiles, std::nullopt)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(DemoProgram, SteadyLight, kSteady)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(DemoProgram, Breathing, kBreathing)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
