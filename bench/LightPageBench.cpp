// The lighting page's apply path on the running program (--demo: the main
// window on Qt's offscreen platform, the detection thread, the simulated
// devices): the user picks a mode in the page's mode list and the page
// stores it (light state, profile file, settings record), shows the mode's
// controls and the device's light thread takes the new effect.

#include "app/CDeviceOptionUI.h"
#include "app/CMainWnd.h"
#include "app/ProgramRun.h"
#include "base/Trace.h"
#include "device/hid/HidBackendRegistry.h"
#include "device/hid/HidPlatform.h"
#include "lighting/CLightControlUI.h"
#include "models/CKestrelUSBDevice.h"
#include "ui/Combo.h"
#include "ui/PaintManager.h"
#include "ui/WindowRegistry.h"
#include "ui/qt/QtPlatform.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSwitches = 200;

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

ui::QtPlatform& Platform()
{
    static int argc = 1;
    static char name[] = "veltrane-bench-light-page";
    static char* argv[] = {name, nullptr};
    static ui::QtPlatform* platform = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new ui::QtPlatform(argc, argv);
    }();
    return *platform;
}

ui::Control* InPage(CKestrelUSBDevice& device, std::string_view name)
{
    return device.FindIf([name](ui::Control* control) { return control->GetName() == name; });
}

// Once the device of selector entry `entryIndex` has connected, it is
// selected and its page's mode list walks through every mode kSwitches
// times in all, each choice on the UI thread as the user's would arrive, the
// window laid out after each. Reports the UI thread's wall and CPU time a
// choice (the profile file is written and flushed on each).
void ModeSwitch(benchmark::State& state, size_t entryIndex)
{
    ConfigureTrace();
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "veltrane-bench-light-page";
    std::filesystem::create_directories(scratch);
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
        setenv(name, (scratch / name).c_str(), 1);
    Platform();
    HidBackendRegistry::SetPlatformBackend(CreatePlatformHidBackend("/nonexistent-sysfs", "/nonexistent-dev"));

    double wallSeconds = 0;
    double cpuSeconds = 0;
    int switches = 0;
    int modes = 0;
    for (auto _ : state) {
        ProgramOptions options;
        options.demo = true;
        options.mainWindowCreated = [&](ui::WindowHandle handle) {
            auto* window = dynamic_cast<CMainWnd*>(ui::WindowRegistry::Instance().Find(handle));
            ui::EventLoop& loop = Platform().Loop();
            auto poll = std::make_shared<ui::EventLoop::TimerId>();
            *poll = loop.StartTimer(100, [&, window, poll] {
                if (window->SelectorEntries().size() <= entryIndex)
                    return;
                CDeviceOptionUI* entry = window->SelectorEntries()[entryIndex];
                CKestrelUSBDevice* device = entry->Device();
                if (!device || !device->Driver().IsLightThreadRunning() || !device->LightPage())
                    return;
                loop.StopTimer(*poll);
                ui::PaintManager& manager = window->GetPaintManager();
                manager.ClickControl(manager.FindSubControlByName(entry, "device_select"));
                auto* combo = dynamic_cast<ui::Combo*>(InPage(*device, "light_combo_modeSelect"));
                modes = combo ? combo->GetCount() : 0;
                if (window->CurrentDevice() == device && modes > 0) {
                    const Clock::time_point from = Clock::now();
                    const double cpuFrom = ThreadCpuSeconds();
                    for (int i = 0; i < kSwitches; ++i) {
                        // The next mode the list shows (the keyboard hides two).
                        int next = combo->GetCurSel();
                        do
                            next = (next + 1) % modes;
                        while (!combo->GetItemAt(next)->IsOwnVisible());
                        combo->SelectItem(next);
                        manager.UpdateLayout();
                    }
                    cpuSeconds += ThreadCpuSeconds() - cpuFrom;
                    wallSeconds += std::chrono::duration<double>(Clock::now() - from).count();
                    switches += kSwitches;
                }
                window->Close(0);
            });
        };
        RunProgram(options);
    }
    state.counters["modes"] = benchmark::Counter(modes);
    state.counters["ms_a_choice"] = benchmark::Counter(switches > 0 ? 1000 * wallSeconds / switches : 0);
    state.counters["cpu_ms_a_choice"] = benchmark::Counter(switches > 0 ? 1000 * cpuSeconds / switches : 0);
    HidBackendRegistry::SetPlatformBackend(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

// The demo's selector: the mouse first, then the keyboard.
BENCHMARK_CAPTURE(ModeSwitch, Mouse, 0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(ModeSwitch, Keyboard, 1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
