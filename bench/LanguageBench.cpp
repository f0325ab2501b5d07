// Switching the interface language on the main window with the demo's page
// sets built, under Qt's offscreen platform with the program's fonts: the
// switch (texts, fonts, the remembered choice) and the window laid out and
// painted in the new language.

#include "app/ApplicationFonts.h"
#include "app/CMainWnd.h"
#include "app/ControlClassTable.h"
#include "app/InterfaceFonts.h"
#include "base/AppFolders.h"
#include "ui/ResourceManager.h"
#include "ui/qt/QtFonts.h"
#include "ui/qt/QtPlatform.h"
#include "ui/qt/QtScreenshot.h"

#include <benchmark/benchmark.h>
#include <array>
#include <cstdlib>
#include <filesystem>

namespace {

// Languages whose faces all differ: Simplified Chinese, English,
// Traditional Chinese, Thai.
constexpr std::array<int, 4> kLanguages = {0, 1, 2, 15};

void ApplyLanguageAndRepaint(benchmark::State& state)
{
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "veltrane-bench-language";
    std::filesystem::create_directories(home);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "veltrane-bench-language";
    char* argv[] = {name, nullptr};
    ui::QtPlatform platform(argc, argv);
    const ApplicationFonts fonts(
        ProgramFolder(), [](const std::string& path) { int id = -1; ui::QtFonts::Load(path, &id); return id; },
        ui::QtFonts::Remove);
    for (const InterfaceFonts::FaceFamilies& row : InterfaceFonts::FaceSubstitutes())
        ui::QtFonts::SetSubstitutes(std::string(row.face), row.families);
    ui::ResourceManager& resources = ui::ResourceManager::Instance();
    resources.SetSkinFolder(SkinFolder());
    resources.LoadResourceIndex("res.xml");
    RegisterControlClasses();
    {
        CMainWnd window({nullptr, false, false, {}});
        window.Create({}, CMainWnd::kTitle, ui::WindowStyle::Popup, 0, 0, 0, 1000, 640);
        // The first paint builds the mouse's and the keyboard's page sets.
        ui::QtScreenshot::Capture(window.GetPaintManager());
        size_t next = 0;
        for (auto _ : state) {
            window.ApplyLanguage(kLanguages[next++ % kLanguages.size()]);
            benchmark::DoNotOptimize(ui::QtScreenshot::Capture(window.GetPaintManager()));
        }
        window.DestroyWindow();
    }
    resources.Reset();
    std::filesystem::remove_all(home);
}

} // namespace

BENCHMARK(ApplyLanguageAndRepaint)->Unit(benchmark::kMillisecond)->Iterations(40);

BENCHMARK_MAIN();
