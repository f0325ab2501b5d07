// The main window on a desktop: a private Xvfb with openbox per test
// process, the shipped skin and the simulated mouse and keyboard.
#include "app/CDeviceOptionUI.h"
#include "app/CMainWnd.h"
#include "app/ControlClassTable.h"
#include "app/RegisteredMessages.h"
#include "base/AppFolders.h"
#include "device/hid/HidBackendRegistry.h"
#include "device/hid/HidPlatform.h"
#include "sim/SimDevices.h"
#include "tests/app/ProgramProcess.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/ui_qt/QtOnXvfb.h"
#include "tests/ui_qt/WindowManagerSession.h"
#include "tests/ui_qt/XvfbSession.h"
#include "ui/Container.h"
#include "ui/Control.h"
#include "ui/ResourceManager.h"
#include "ui/qt/QtPlatform.h"
#include "ui/qt/QtWindowHost.h"
#include "ui/qt/QtWindowWidget.h"

#include <QCoreApplication>
#include <QWindow>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <thread>

namespace {

using uiqt::PumpQtUntil;

using Layout = std::map<std::string, ui::Rect>;

// A screen of the given size, a window manager, the Qt host, and the main
// window made as start-up makes it, with the mouse and keyboard plugged.
class DesktopMainWindow : public ::testing::Test {
protected:
    // The window has taken the working size at the DPI the screen gives.
    void Start(const std::string& screen, int dpi)
    {
        if (!XvfbSession::Have("Xvfb") || !XvfbSession::Have("xdotool") || !WindowManagerSession::Available())
            GTEST_SKIP() << "Xvfb, xdotool or openbox is not installed (scripts/setup installs them)";
        ASSERT_TRUE(xvfb.Start(screen));
        ASSERT_TRUE(manager.Start());
        static int argc = 1;
        static char name[] = "app_desktop_tests";
        static char* argv[] = {name, nullptr};
        platform = std::make_unique<ui::QtPlatform>(argc, argv);
        HidBackendRegistry::SetPlatformBackend(CreatePlatformHidBackend("/nonexistent-sysfs", "/nonexistent-dev"));
        ui::ResourceManager::Instance().SetSkinFolder(SkinFolder());
        ui::ResourceManager::Instance().LoadResourceIndex("res.xml");
        RegisterControlClasses();
        RegisteredMessages::Register();
        devices.Plug("mouse");
        devices.Plug("keyboard");
        window = std::make_unique<CMainWnd>(CMainWnd::Services{});
        ASSERT_TRUE(window->Create({}, CMainWnd::kTitle, 0x96CA0000u, 0, 0, 0, 800, 572));
        window->CenterWindow();
        // The first scan shows the window with both entries; the working
        // size and DPI follow 100 ms after the first paint.
        ASSERT_TRUE(PumpQtUntil([&] {
            int shown = 0;
            for (CDeviceOptionUI* entry : window->SelectorEntries())
                shown += entry->IsOwnVisible() ? 1 : 0;
            return shown == 2 && window->IsVisible() && window->CurrentDpi() == dpi &&
                   window->GetWindowRect().Width() == window->GetPaintManager().Scale(CMainWnd::kWorkingWidth);
        })) << "the window never showed both devices: " << window->GetWindowRect().Width() << " dpi "
            << window->GetPaintManager().GetDpi() << " visible " << window->IsVisible();
    }
    void TearDown() override
    {
        window.reset();
        ui::ResourceManager::Instance().Reset();
        HidBackendRegistry::SetPlatformBackend(nullptr);
    }

    QWidget& Widget() { return static_cast<ui::QtWindowHost*>(window->GetHost())->Widget(); }
    // Asks the window manager for a size, as a user's resize does.
    void RequestWidth(int width, int height)
    {
        XvfbSession::Run("xdotool windowsize " + std::to_string(Widget().windowHandle()->winId()) + " " +
                         std::to_string(width) + " " + std::to_string(height));
    }
    bool HasWidth(int width)
    {
        return window->GetPaintManager().GetClientSize().cx == width && Widget().width() == width;
    }
    // Asks until the window has the width: a request the manager answers
    // while the program changes the window's state itself may be undone.
    // Asked again every 2 s for up to five minutes, so a loaded machine
    // only makes it ask more often.
    bool ResizeTo(int width, int height)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (std::chrono::steady_clock::now() < deadline) {
            RequestWidth(width, height);
            if (PumpQtUntil([&] { return HasWidth(width); }, 2000))
                return true;
        }
        return false;
    }
    // The title bar's visible controls and the selector entries' parts.
    Layout TitleBar()
    {
        ui::PaintManager& pm = window->GetPaintManager();
        pm.UpdateLayout();
        Layout layout;
        auto* bar = static_cast<ui::Container*>(pm.FindControl("title_bar"));
        for (int i = 0; i < bar->GetCount(); ++i)
            if (ui::Control* item = bar->GetItemAt(i); item->IsVisible())
                layout[item->GetName()] = item->GetPos();
        int n = 0;
        for (CDeviceOptionUI* entry : window->SelectorEntries())
            if (entry->IsVisible()) {
                const std::string prefix = "entry" + std::to_string(n++);
                layout[prefix] = entry->GetPos();
                layout[prefix + ".icon"] = pm.FindSubControlByName(entry, "device_select")->GetPos();
                // With two or more devices the entries are icons alone.
                if (ui::Control* name = pm.FindSubControlByName(entry, "device_select_name"); name->IsVisible())
                    layout[prefix + ".name"] = name->GetPos();
            }
        return layout;
    }
    // Every control whole, inside the window, and where the layout puts it:
    // the bar's controls side by side at their own widths, the entries
    // inside the selector.
    void ExpectWhole(const Layout& layout, int width)
    {
        ui::PaintManager& pm = window->GetPaintManager();
        const ui::Rect client{0, 0, width, pm.GetClientSize().cy};
        auto* bar = static_cast<ui::Container*>(pm.FindControl("title_bar"));
        int right = 0;
        for (int i = 0; i < bar->GetCount(); ++i) {
            ui::Control* item = bar->GetItemAt(i);
            if (!item->IsVisible())
                continue;
            const ui::Rect& rc = item->GetPos();
            EXPECT_EQ(rc.Intersect(client), rc) << width << ": " << item->GetName() << " outside the window";
            EXPECT_GE(rc.left, right) << width << ": " << item->GetName() << " overlaps its neighbour";
            if (item->GetFixedWidth() > 0) {
                EXPECT_EQ(rc.Width(), pm.Scale(item->GetFixedWidth())) << width << ": " << item->GetName();
            }
            right = rc.right;
        }
        const ui::Rect selector = layout.at("device_select_layout");
        for (const auto& [name, rc] : layout)
            if (name.rfind("entry", 0) == 0) {
                EXPECT_EQ(rc.Intersect(selector), rc) << width << ": " << name << " clipped by the selector";
                EXPECT_FALSE(rc.IsEmpty()) << width << ": " << name;
            }
        for (const char* button : {"control_light_status", "skinbtn", "setbtn", "minbtn", "closebtn"})
            EXPECT_TRUE(layout.count(button)) << width << ": " << button << " not shown";
    }

    TempFolder home;
    ScopedEnv dataHome{"XDG_DATA_HOME", home / "data"};
    ScopedEnv configHome{"XDG_CONFIG_HOME", home / "config"};
    XvfbSession xvfb;
    WindowManagerSession manager;
    std::unique_ptr<ui::QtPlatform> platform;
    SimDevices devices;
    std::unique_ptr<CMainWnd> window;
};

// Shrunk step by step, the title bar is at each width what the same width
// gives on the way back up: no size is left over from a wider window.
TEST_F(DesktopMainWindow, TitleBarShowsEveryEntryAndButtonAtEveryWidth)
{
    Start("1920x960", 96);
    std::map<int, Layout> shrinking;
    for (int width = 1600; width >= 1000; width -= 50) {
        ASSERT_TRUE(ResizeTo(width, 640)) << "the window did not take width " << width;
        shrinking[width] = TitleBar();
        ExpectWhole(shrinking[width], width);
    }
    // Narrower than the minimum is refused by the manager.
    RequestWidth(900, 640);
    ASSERT_TRUE(ResizeTo(1050, 640));
    for (int width = 1000; width <= 1600; width += 50) {
        ASSERT_TRUE(ResizeTo(width, 640)) << "the window did not take width " << width;
        EXPECT_EQ(TitleBar(), shrinking[width]) << "width " << width;
    }
}

// On a large screen the window works at DPI 144: its minimum grows with it,
// so the manager never lets the title bar become too narrow.
TEST_F(DesktopMainWindow, MinimumSizeFollowsTheDpi)
{
    Start("1920x1080", 144);
    EXPECT_EQ(Widget().minimumSize(), QSize(1500, 960));
    ASSERT_TRUE(ResizeTo(1800, 960));
    RequestWidth(1000, 640);
    ASSERT_TRUE(PumpQtUntil([&] { return Widget().width() != 1800; }));
    EXPECT_EQ(Widget().width(), 1500);
    ExpectWhole(TitleBar(), 1500);
}

} // namespace

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool WaitFor(const std::function<bool()>& ready)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The window manager's close (Alt+F4) does what the close button says:
// the window goes to the tray and the program keeps running.
TEST(DesktopProgram, AltF4HidesTheWindowAndTheProgramRunsOn)
{
    if (!XvfbSession::Have("Xvfb") || !XvfbSession::Have("xdotool") || !WindowManagerSession::Available())
        GTEST_SKIP() << "Xvfb, xdotool or openbox is not installed (scripts/setup installs them)";
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.Start());
    WindowManagerSession manager;
    ASSERT_TRUE(manager.Start());
    PrivateBus bus;
    TempFolder temp;
    const std::string trace = temp / "trace.log";
    ProgramProcess program;
    ASSERT_TRUE(program.Start({"--demo"}, {{"DISPLAY", xvfb.Display()},
                                          {"XDG_DATA_HOME", temp / "data"},
                                          {"XDG_CONFIG_HOME", temp / "config"},
                                          {"XDG_RUNTIME_DIR", temp.path()},
                                          {"VELTRANE_DEBUG_FILE", trace}}));
    const std::string find = "xdotool search --onlyvisible --name '^Veltrane Software$'";
    std::string window;
    // Each device of the demo set shows and raises the window as it arrives:
    // the window is closed only after the raise that ends the first scan.
    ASSERT_TRUE(WaitFor([&] {
        window = XvfbSession::Output(find);
        const std::string text = ReadText(trace);
        const size_t scanned = text.find("detection: first pass done");
        return scanned != std::string::npos && text.find("shown and raised", scanned) != std::string::npos &&
               !window.empty();
    })) << "the window never showed";
    window = window.substr(0, window.find('\n'));

    XvfbSession::Run("xdotool windowactivate --sync " + window + " key --clearmodifiers alt+F4");
    ASSERT_TRUE(WaitFor([&] { return XvfbSession::Output(find).empty(); })) << "the window is still shown";
    // The window is gone from the screen but not destroyed: the manager
    // still knows it as an unmapped window of the running program.
    EXPECT_NE(XvfbSession::Output("xwininfo -id " + window).find("IsUnMapped"), std::string::npos);
    EXPECT_TRUE(program.Running());
    EXPECT_EQ(ReadText(trace).find("shutting down"), std::string::npos);

    ASSERT_TRUE(program.Signal(SIGTERM));
    EXPECT_EQ(program.Wait(std::chrono::minutes(5)), 0);
}

} // namespace
