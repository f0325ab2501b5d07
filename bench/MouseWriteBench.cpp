#include "base/AppFolders.h"
#include "base/JsonFile.h"
#include "device/catalogue/SupportedDevices.h"
#include "device/hid/HidBackendRegistry.h"
#include "device/hid/HidPlatform.h"
#include "models/mouse/CKestrelMouseDevice.h"
#include "sim/SimDevices.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// `count` events of a macro or recoil file.
Json::Value EventsFile(int count)
{
    Json::Value file;
    for (int i = 0; i < count; ++i) {
        Json::Value event;
        event["Action"] = i % 2 == 0 ? "down" : "up";
        event["Type"] = 10;
        event["Button"] = 4;
        event["Delay"] = "10";
        file["Events"].append(event);
    }
    return file;
}

// The user's files of a full mouse: two macros that fill the macro memory
// (4096 bytes) and four recoil patterns of the same size together.
void WriteUserFiles(const std::string& folder)
{
    Json::Value list;
    for (int i = 0; i < 2; ++i) {
        const std::string guid = "170000000000" + std::to_string(i);
        list["MacroInfo"][i]["MacroName"] = "macro";
        list["MacroInfo"][i]["Guid"] = guid;
        WriteJsonFile(EventsFile(507), folder + guid + ".mac");
    }
    WriteJsonFile(list, folder + "macro.config");
    for (int i = 0; i < 4; ++i)
        WriteJsonFile(EventsFile(253), folder + "ShootData_" + std::to_string(i) + ".Shoot");
}

// A full profile write on the simulated wired mouse answering each report
// after 1 ms, as a full-speed device does: the settings record, the macros
// (filling the macro memory), the key table and the recoil patterns, in the
// steps the main window runs them. Reports the longest step (the longest
// stretch the UI thread spends in device I/O) and each kind's longest.
void FullProfileWrite(benchmark::State& state)
{
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "veltrane-bench-mouse";
    std::filesystem::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    HidBackendRegistry::SetPlatformBackend(CreatePlatformHidBackend("/nonexistent-sysfs", "/nonexistent-dev"));
    {
        SimDevices devices;
        SimFirmware& firmware = *devices.Plug("mouse");
        const std::unique_ptr<CKestrelMouseDevice> mouse(MakeDevice<CKestrelMouseDevice>());
        mouse->SetKeyButtonCount(11);
        mouse->SetLedCount(15);
        mouse->SetFolderName("mouse");
        DeviceIdentity entry(kSupportedDevices[4]);
        entry.devicePath = SimDevices::CommandPath("mouse");
        mouse->SetIdentity(entry);
        mouse->OpenCommandInterface(entry);
        mouse->SetProfileName("bench");
        mouse->LoadProfile();
        mouse->ReadInfoAndKeys();
        WriteUserFiles(mouse->UserFolder());
        std::vector<KeyAssignmentEntry> keys = mouse->KeyAssignments();
        if (keys.size() >= 2) {
            keys[0].current = {0, 0x70, 0, 0};
            keys[1].current = {1, 0x70, 1, 0};
        }
        mouse->SetAssignments(keys);
        firmware.InjectFault({SimFaultKind::Delay, 0, -1, 1});

        std::map<std::string, double> longest;
        double worst = 0;
        int failures = 0;
        const auto timed = [&](const char* name, const std::function<int()>& step) {
            const auto start = Clock::now();
            if (step() != 1)
                ++failures;
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            longest[name] = std::max(longest[name], ms);
            worst = std::max(worst, ms);
        };
        for (auto _ : state) {
            // As the main window runs them: the record at once, then one step per tick.
            timed("record_ms", [&] { return mouse->WriteProfileRecord(0, 0, 1, 1920, 1080); });
            for (const CKestrelMouseDevice::Step& step : mouse->DownloadSteps())
                timed("macros_and_keys_step_ms", step);
            for (const CKestrelMouseDevice::Step& step : mouse->ShootPatternSteps())
                timed("patterns_step_ms", step);
        }
        for (const auto& [name, ms] : longest)
            state.counters[name] = ms;
        state.counters["longest_step_ms"] = worst;
        state.counters["failed_steps"] = failures;
    }
    HidBackendRegistry::SetPlatformBackend(nullptr);
    std::filesystem::remove_all(home);
}

BENCHMARK(FullProfileWrite)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
