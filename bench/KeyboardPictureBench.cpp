// Repainting the keyboard's picture with every key's light on, as the
// lighting page does on each light tick: the shipped picture layout drawn
// by the Qt canvas into an offscreen image, at 100 % and 200 %.

#include "app/ControlClassTable.h"
#include "app/widgets/CDeviceKeyButtonUI.h"
#include "ui/LayoutBuilder.h"
#include "ui/PaintManager.h"
#include "ui/ResourceManager.h"
#include "ui/qt/QtCanvas.h"
#include "ui/qt/QtPlatform.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void StartQt()
{
    static int argc = 1;
    static char name[] = "veltrane-bench-keyboard-picture";
    static char* argv[] = {name, nullptr};
    static ui::QtPlatform* platform = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new ui::QtPlatform(argc, argv);
    }();
    (void)platform;
}

// One repaint of the whole picture with 170 lit keys. `changing`: every
// repaint shows other colours (a wave), else the same ones (a static light).
void RepaintLitPicture(benchmark::State& state, bool changing)
{
    StartQt();
    ui::ResourceManager& resources = ui::ResourceManager::Instance();
    resources.Reset();
    resources.SetSkinFolder(std::string(VELTRANE_SOURCE_DIR) + "/skin/");
    resources.LoadResourceIndex("res.xml");
    RegisterControlClasses();
    ui::PaintManager manager;
    ui::LayoutBuilder builder;
    ui::Control* root = builder.Build("XML\\DeviceXml\\KeyboardPicture.xml", &manager);
    if (!root) {
        state.SkipWithError("no keyboard picture");
        return;
    }
    manager.AttachRoot(root);
    const int scale = static_cast<int>(state.range(0));
    manager.SetDpi(96 * scale);
    const ui::Size size{root->GetFixedWidth() * scale, root->GetFixedHeight() * scale};
    manager.SetClientSize(size);
    manager.UpdateLayout();
    std::vector<CDeviceKeyButtonUI*> lights;
    root->FindIf([&](ui::Control* control) {
        if (control->GetName().starts_with("light_"))
            if (auto* light = dynamic_cast<CDeviceKeyButtonUI*>(control))
                lights.push_back(light);
        return false;
    });
    QImage image(size.cx, size.cy, QImage::Format_ARGB32_Premultiplied);
    uint32_t step = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < lights.size(); ++i) {
            const uint32_t hue = static_cast<uint32_t>(i * 7 + (changing ? step : 0)) % 256;
            lights[i]->ShowLight(hue << 16 | (255 - hue) << 8 | 0x40, 200, true);
        }
        ++step;
        QPainter painter(&image);
        ui::QtCanvas canvas(painter);
        manager.Paint(canvas, {0, 0, size.cx, size.cy});
    }
    state.counters["lit_keys"] = benchmark::Counter(static_cast<double>(lights.size()));
    manager.AttachRoot(nullptr);
    resources.Reset();
}

BENCHMARK_CAPTURE(RepaintLitPicture, Static, false)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RepaintLitPicture, Changing, true)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
