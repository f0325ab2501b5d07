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
// after 1 ms, as a full-speed device does: the settings record, the key
// table, the macros and the recoil patterns, each one UI step. Reports the
// longest step (the longest stretch the UI thread spends in device I/O) and
// each step's time.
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
        std::vector<KeyAssignmentEntry> keys = mouse->Assignments();
        if (keys.size() >= 2) {
            keys[0].current = {0, 0x70, 0, 0};
            keys[1].current = {1, 0x70, 1, 0};
        }
        mouse->SetAssignments(keys);
        firmware.InjectFault({SimFaultKind::Delay, 0, -1, 1});

        const std::pair<const char*, std::function<int()>> steps[] = {
            {"record_ms", [&] { return mouse->WriteProfileRecord(0, 0, 1, 1920, 1080); }},
            {"keys_ms", [&] { return mouse->WriteKeyLights(0); }},
            {"macros_ms", [&] { return mouse->WriteMacros(mouse->GetMacroRecords()); }},
            {"patterns_ms", [&] { return mouse->WriteShootPatterns(); }},
        };
        std::map<std::string, double> longest;
        double worst = 0;
        for (auto _ : state) {
            for (const auto& [name, run] : steps) {
                const auto start = Clock::now();
                benchmark::DoNotOptimize(run());
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                longest[name] = std::max(longest[name], ms);
                worst = std::max(worst, ms);
            }
        }
        for (const auto& [name, ms] : longest)
            state.counters[name] = ms;
        state.counters["longest_step_ms"] = worst;
    }
    HidBackendRegistry::SetPlatformBackend(nullptr);
    std::filesystem::remove_all(home);
}

BENCHMARK(FullProfileWrite)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
