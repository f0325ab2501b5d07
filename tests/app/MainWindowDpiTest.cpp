#include "app/CMainWnd.h"
#include "app/ControlClassTable.h"
#include "app/RegisteredMessages.h"
#include "base/AppFolders.h"
#include "base/Trace.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "ui/Control.h"
#include "ui/ControlFactory.h"
#include "ui/ResourceManager.h"
#include "ui/WindowRegistry.h"
#include "ui/qt/QtPlatform.h"
#include "ui/qt/QtScreenshot.h"

#include <QImage>
#include <QPainter>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Two offscreen screens side by side: an ordinary one on the left and one
// of twice the density on the right.
constexpr ui::Rect kPlainScreen{0, 0, 1366, 768};
constexpr ui::Rect kDenseScreen{1366, 0, 1366 + 2732, 1536};
const QColor kTitleBar(0x1A, 0x1D, 0x24);

::testing::AssertionResult SamePixels(const QImage& got, const QImage& want)
{
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "size " << got.width() << "x" << got.height() << ", want "
                                             << want.width() << "x" << want.height();
    int differ = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            differ += got.pixel(x, y) != want.pixel(x, y);
    if (differ > 0)
        return ::testing::AssertionFailure() << differ << " of " << got.width() * got.height() << " pixels differ";
    return ::testing::AssertionSuccess();
}

// The main window on the Qt host, with the shipped skin and no devices.
class MainWindowDpi : public ::testing::Test {
protected:
    MainWindowDpi()
    {
        std::ofstream(temp / "screens.json")
            << R"({"screens": [
                 {"name": "plain", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96},
                 {"name": "dense", "x": 1366, "y": 0, "width": 2732, "height": 1536, "logicalDpi": 192}]})";
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + (temp / "screens.json")).c_str(), 1);
        ConfigureTrace();
        platform = std::make_unique<ui::QtPlatform>(argc, argv);
        ui::ResourceManager::Instance().Reset();
        ui::ResourceManager::Instance().SetSkinFolder(SkinFolder());
        ui::ResourceManager::Instance().LoadResourceIndex("res.xml");
        RegisterControlClasses();
        ids = RegisteredMessages::Register();
    }
    ~MainWindowDpi() override
    {
        window.reset();
        ui::ResourceManager::Instance().Reset();
        ui::ControlFactory::Instance().Clear();
    }

    // Runs the Qt loop until ready() or a generous deadline.
    bool WaitUntil(const std::function<bool()>& ready)
    {
        const auto end = std::chrono::steady_clock::now() + 30s;
        ui::EventLoop& loop = platform->Loop();
        const ui::EventLoop::TimerId poll = loop.StartTimer(10, [] {});
        loop.RunUntil([&] { return ready() || std::chrono::steady_clock::now() >= end; });
        loop.StopTimer(poll);
        return ready();
    }

    // A skin picture pixel for pixel, whatever Qt makes of an "@2x" in the name.
    static QImage SkinPicture(const std::string& file)
    {
        QImage picture(QString::fromStdString(SkinFolder() + file));
        picture.setDevicePixelRatio(1);
        return picture;
    }

    // The skin picture as the window shows it over a plain colour (the
    // title bar's).
    static QImage OverColour(const std::string& file, QColor background)
    {
        const QImage picture = SkinPicture(file);
        QImage out(picture.size(), QImage::Format_ARGB32_Premultiplied);
        out.fill(background);
        QPainter(&out).drawImage(0, 0, picture);
        return out.convertToFormat(QImage::Format_RGB32);
    }

    // The skin picture filling `control` as the window shows it: over the
    // window's background picture (`background`, the size of the window),
    // which lies over the root's colour. A picture of another size than the
    // control is stretched smoothly.
    QImage OverWindowBackground(const std::string& file, const std::string& background, const char* control)
    {
        const ui::Rect pos = window->GetPaintManager().FindControl(control)->GetPos();
        const QRect area(0, 0, pos.Width(), pos.Height());
        QImage out(area.size(), QImage::Format_ARGB32_Premultiplied);
        out.fill(QColor(0x12, 0x14, 0x19));
        QPainter painter(&out);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, SkinPicture(background), area.translated(pos.left, pos.top));
        painter.drawImage(area, SkinPicture(file));
        painter.end();
        return out.convertToFormat(QImage::Format_RGB32);
    }

    // The part of a window picture where a control is drawn.
    QImage Shown(const QImage& screenshot, const char* control)
    {
        const ui::Rect pos = window->GetPaintManager().FindControl(control)->GetPos();
        return screenshot.copy(pos.left, pos.top, pos.Width(), pos.Height()).convertToFormat(QImage::Format_RGB32);
    }

    TempFolder temp;
    ScopedEnv dataHome{"XDG_DATA_HOME", temp / "data"};
    ScopedEnv configHome{"XDG_CONFIG_HOME", temp / "config"};
    int argc = 1;
    char name[16] = "app_dpi_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<ui::QtPlatform> platform;
    RegisteredMessages ids;
    std::unique_ptr<CMainWnd> window;
};

TEST_F(MainWindowDpi, MovingToADenserScreenResizesTheWindowAndDrawsTheDoubleSizePictures)
{
    CMainWnd::Services services;
    services.startDetection = false;
    services.startSynchronisation = false;
    window = std::make_unique<CMainWnd>(std::move(services));
    ASSERT_TRUE(window->Create({}, CMainWnd::kTitle, 0x96CA0000u, 0, 0, 0, 800, 572));
    window->CenterWindow();
    ASSERT_TRUE(WaitUntil([&] { return window->GetPaintManager().HasPainted(); }));
    ui::PostMessage(window->GetHandle(), ids.activateInstance, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return window->IsVisible(); }));
    // The first fit, now (unless its timer has come already), so it cannot
    // come once the window is elsewhere: the working size at DPI 96, centred
    // on the ordinary screen.
    window->KillTimer(CMainWnd::kTimerFitToMonitor);
    window->FitToMonitor();
    const ui::Rect fitted{183, 64, 1183, 704};
    ASSERT_EQ(window->GetWindowRect(), fitted);

    const QImage before = ui::QtScreenshot::Capture(window->GetPaintManager());
    EXPECT_TRUE(SamePixels(Shown(before, "nodevice_picture"),
                           OverWindowBackground("common/nodevice.png", "common/background.png", "nodevice_picture")));
    EXPECT_TRUE(SamePixels(Shown(before, "app_logo"), OverColour("common/logo.png", kTitleBar)));

    // Dragged onto the dense screen: the window takes the size the new DPI
    // suggests, twice its own, centred there, and draws at DPI 192.
    window->MoveWindow({kDenseScreen.left + 100, 100, kDenseScreen.left + 1100, 740});
    ASSERT_TRUE(WaitUntil([&] { return window->GetPaintManager().GetDpi() == 192; }));
    const int left = kDenseScreen.left + (kDenseScreen.Width() - 2000) / 2;
    const int top = (kDenseScreen.Height() - 1280) / 2;
    EXPECT_EQ(window->GetWindowRect(), (ui::Rect{left, top, left + 2000, top + 1280}));
    EXPECT_EQ(window->GetPaintManager().GetClientSize(), (ui::Size{2000, 1280}));

    const QImage after = ui::QtScreenshot::Capture(window->GetPaintManager());
    EXPECT_TRUE(SamePixels(Shown(after, "nodevice_picture"),
                           OverWindowBackground("common/nodevice@2x.png", "common/background@2x.png",
                                                "nodevice_picture")))
        << "drawn pixel for pixel from the double-size files";
    EXPECT_FALSE(SamePixels(Shown(after, "nodevice_picture"),
                            OverWindowBackground("common/nodevice.png", "common/background@2x.png", "nodevice_picture")))
        << "not the plain picture made larger";
    EXPECT_TRUE(SamePixels(Shown(after, "app_logo"), OverColour("common/logo@2x.png", kTitleBar)));

    // Back on the ordinary screen it is the window it was.
    window->MoveWindow({100, 50, 2100, 1330});
    ASSERT_TRUE(WaitUntil([&] { return window->GetPaintManager().GetDpi() == 96; }));
    EXPECT_EQ(window->GetWindowRect(), fitted);
    EXPECT_TRUE(SamePixels(Shown(ui::QtScreenshot::Capture(window->GetPaintManager()), "nodevice_picture"),
                           OverWindowBackground("common/nodevice.png", "common/background.png", "nodevice_picture")));
}

} // namespace
