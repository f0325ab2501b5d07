// Music lighting: from a hand-over of band levels to the keyboard's frame on
// the simulated keyboard, and what the capture costs while a tone plays and
// while nothing asks for it.
#include "device/catalogue/SupportedDevices.h"
#include "device/hid/HidBackendRegistry.h"
#include "device/hid/HidPlatform.h"
#include "lighting/capture/CAudioManager.h"
#include "lighting/capture/MusicBandLevels.h"
#include "models/keyboard/CKestrelKeyboardDevice.h"
#include "models/keyboard/KeyboardSettingsRecord.h"
#include "sim/SimDevices.h"
#include "tests/support/PrivatePulse.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The process's CPU time (every thread) and voluntary context switches.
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

// A flag the light thread raises when it tells of a changed frame.
class FrameSignal {
public:
    bool Raise()
    {
        std::lock_guard guard(lock_);
        raised_ = true;
        changed_.notify_all();
        return true;
    }
    void Wait()
    {
        std::unique_lock guard(lock_);
        changed_.wait(guard, [&] { return raised_; });
        raised_ = false;
    }
    bool Take()
    {
        std::lock_guard guard(lock_);
        return std::exchange(raised_, false);
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool raised_ = false;
};

// The keyboard on its cable in its music mode (column bars), its light
// thread running: every 30 ms (a hand-over every third 10 ms block) levels
// go over, alternately loud and silent, and the benchmark's thread, as the
// UI thread does when told of the changed frame, sends it. Measures from the
// hand-over to the frame's last packet reaching the simulated keyboard.
void HandOverToFrame(benchmark::State& state)
{
    TempFolder home;
    ScopedEnv data("XDG_DATA_HOME", home.path() + "data");
    HidBackendRegistry::SetPlatformBackend(CreatePlatformHidBackend("/nonexistent-sysfs", "/nonexistent-dev"));
    SimDevices devices;
    SimFirmware& product = *devices.Plug("keyboard");
    std::unique_ptr<CKestrelKeyboardDevice> keyboard(MakeDevice<CKestrelKeyboardDevice>());
    keyboard->SetKeyButtonCount(CKestrelKeyboardDevice::kPageKeys);
    keyboard->SetLedCount(CKestrelKeyboardDevice::kLeds);
    keyboard->SetKindRow(1);
    keyboard->SetFolderName("keyboard");
    keyboard->SetLightPresetIndex(0);
    keyboard->LoadPresetDocuments();
    DeviceIdentity entry(kSupportedDevices[0]);
    entry.devicePath = SimDevices::CommandPath("keyboard");
    keyboard->SetIdentity(entry);
    keyboard->OpenCommandInterface(entry);
    keyboard->ReadInfoAndKeys();
    FrameSignal signal;
    keyboard->Driver().SetFrameListener([&] { return signal.Raise(); });
    LightInfoRecord light;
    light.mode = KeyboardSettingsRecord::kMusicMode;
    light.brightness = 4;
    keyboard->SetLightState(light);
    AudioLightInfoRecord colours;
    colours.foregroundRed = 255;
    colours.foregroundGreen = 128;
    colours.backgroundBlue = 64;
    keyboard->StoreAudioLightRecord(colours);
    keyboard->SetHostLighting(1);
    keyboard->StartLightThread();
    // The mode's first step (which starts the music state afresh) is done
    // and its frame sent before the first hand-over.
    signal.Wait();
    keyboard->OnLightFrameChanged(false);

    std::vector<int> loud(500, 0);
    std::fill_n(loud.begin(), 25, 4000);
    const std::vector<int> silent(500, 0);
    std::vector<double> latencies;
    for (auto _ : state) {
        Clock::time_point next = Clock::now();
        for (int handOver = 0; handOver < 300; ++handOver) {
            std::this_thread::sleep_until(next);
            next += 30ms;
            // A change the light thread told of meanwhile (its own tick) is
            // sent as the UI thread would, so the next one is told again.
            if (signal.Take())
                keyboard->OnLightFrameChanged(false);
            const Clock::time_point start = Clock::now();
            keyboard->SetMusicLevels((handOver % 2 == 0 ? loud : silent).data(), 500);
            signal.Wait();
            keyboard->OnLightFrameChanged(false);
            latencies.push_back(Milliseconds(Clock::now() - start));
        }
    }
    keyboard->Driver().StopThreads();
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double share) { return latencies[static_cast<size_t>(share * (latencies.size() - 1))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = latencies.back();
    state.counters["packets"] = static_cast<double>(product.LightPackets().size());
}
BENCHMARK(HandOverToFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

double ThreadCpuSeconds(std::thread& thread)
{
    clockid_t clock{};
    pthread_getcpuclockid(thread.native_handle(), &clock);
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Ten seconds of the capture on a private sound server: with a 1 kHz tone
// playing, recorded, analysed and the spectra taken by a stand-in for the UI
// thread (band levels of every block); or chosen but not started, as while no
// keyboard is in its music mode. CPU share of the capture (every thread of
// the process but the benchmark's and the UI stand-in's: libpulse's thread,
// which also analyses), of the UI stand-in, and the wake-ups of all threads
// (the benchmark's own ten-second sleep is one of them).
void CaptureTenSeconds(benchmark::State& state, bool tone)
{
    PrivatePulse pulse;
    if (tone)
        pulse.PlayTone("speakers", 1000, 30);
    std::mutex lock;
    std::condition_variable woken;
    bool pending = false;
    CAudioManager manager([&] {
        std::lock_guard guard(lock);
        pending = true;
        woken.notify_all();
    });
    manager.ChooseSource(AudioSourceChoice::Pulse, false);
    bool stop = false;
    std::atomic<size_t> blocks{0};
    std::thread ui([&] {
        MusicBandLevels levels;
        std::unique_lock guard(lock);
        while (!stop) {
            woken.wait(guard, [&] { return pending || stop; });
            pending = false;
            guard.unlock();
            blocks += manager.TakeBlocks([&](const SpectrumFrame& frame) {
                benchmark::DoNotOptimize(levels.Process(frame, true));
            });
            guard.lock();
        }
    });
    if (tone)
        manager.Start();
    // The stream settles before the measured ten seconds.
    std::this_thread::sleep_for(1s);
    const size_t blocksBefore = blocks;
    const Usage before = Usage::Now();
    const double uiBefore = ThreadCpuSeconds(ui);
    for (auto _ : state)
        std::this_thread::sleep_for(10s);
    const double uiSeconds = ThreadCpuSeconds(ui) - uiBefore;
    const Usage after = Usage::Now();
    const size_t measuredBlocks = blocks - blocksBefore;
    manager.Stop();
    {
        std::lock_guard guard(lock);
        stop = true;
        woken.notify_all();
    }
    ui.join();
    // The benchmark's thread only sleeps.
    state.counters["capture_cpu_percent"] = (after.cpuSeconds - before.cpuSeconds - uiSeconds) / 10.0 * 100.0;
    state.counters["ui_cpu_percent"] = uiSeconds / 10.0 * 100.0;
    state.counters["wake_ups"] = static_cast<double>(after.wakeUps - before.wakeUps);
    state.counters["blocks"] = static_cast<double>(measuredBlocks);
    state.counters["dropped"] = static_cast<double>(manager.droppedBlocks());
}
BENCHMARK_CAPTURE(CaptureTenSeconds, Tone, true)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(CaptureTenSeconds, NoKeyboardInMusicMode, false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
