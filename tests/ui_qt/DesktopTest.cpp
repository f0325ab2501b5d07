// Toolkit windows on a desktop with a window manager (openbox): resizing by
// the border, clicks on the caption, keyboard focus, tooltips and icons.
#include "tests/support/TempFolder.h"
#include "tests/ui_qt/QtOnXvfb.h"
#include "tests/ui_qt/WindowManagerSession.h"
#include "tests/ui_qt/XvfbSession.h"
#include "ui/Control.h"
#include "ui/ResourceManager.h"
#include "ui/WindowImplBase.h"
#include "ui/qt/QtPlatform.h"
#include "ui/qt/QtScreenshot.h"
#include "ui/qt/QtToolTip.h"
#include "ui/qt/QtWindowHost.h"
#include "ui/qt/QtWindowWidget.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

using uiqt::PumpQtUntil;

// Formats a point as x and y separated by a space, the form xdotool mousemove takes.
std::string At(ui::Point pt) { return std::to_string(pt.x) + " " + std::to_string(pt.y); }

// Where the X server shows a window's top-left corner.
ui::Point OnScreenAt(QWidget& widget)
{
    // Asks the X server through xwininfo, so it reports where the window is shown even while the
    // toolkit has not yet been told of a move.
    const std::string info = XvfbSession::Output("xwininfo -id " + std::to_string(widget.winId()));
    auto number = [&info](const std::string& label) {
        const size_t at = info.find(label);
        // atoi skips the spaces after the label and stops at the first non-digit; a missing label
        // gives -1.
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + label.size());
    };
    return {number("Absolute upper-left X:"), number("Absolute upper-left Y:")};
}

// A window over desktop.xml that records each notification as type:sender, leaving out windowinit
// and timer, so tests ask Saw for entries such as click:ok_btn.
class DesktopWindow : public ui::WindowImplBase {
public:
    std::string GetSkinFile() override { return "desktop.xml"; }
    std::string GetWindowClassName() const override { return "DesktopWindow"; }
    void Notify(ui::Notification& n) override
    {
        if (n.type != "windowinit" && n.type != "timer")
            seen.push_back(n.type + ":" + (n.sender ? n.sender->GetName() : ""));
    }
    bool Saw(const std::string& what) const { return std::find(seen.begin(), seen.end(), what) != seen.end(); }
    // The host is a QtWindowHost under the Qt platform, and its widget is what the X tools, the
    // cursor checks and the drag state act on.
    ui::QtWindowWidget& Widget() { return static_cast<ui::QtWindowHost*>(GetHost())->Widget(); }
    std::vector<std::string> seen;
};

class Desktop : public ::testing::Test {
protected:
    // Skips, rather than fails, when Xvfb, xdotool or openbox is missing. The layout has a
    // 30-pixel caption strip at the top, a 4-pixel sizing border on every side, a 300 by 150
    // minimum, and the focus ring and tooltip colours checked later.
    void SetUp() override
    {
        if (!XvfbSession::Have("Xvfb") || !XvfbSession::Have("xdotool") || !WindowManagerSession::Available())
            GTEST_SKIP() << "Xvfb, xdotool or openbox is not installed (scripts/setup installs them)";
        platform = uiqt::SharedQtOnXvfb("ui_qt_desktop_tests", true);
        ASSERT_NE(platform, nullptr) << "Xvfb or openbox did not start";
        ui::ResourceManager::Instance().SetSkinFolder(skin.path());
        std::ofstream(skin / "desktop.xml") << R"(<Window size="400,200" caption="0,0,0,30" sizebox="4,4,4,4"
                mininfo="300,150" focusringcolor="#FF0099FF" tooltipbkcolor="#FF1A1D24" tooltiptextcolor="#FFE6E8EB"
                tooltipbordercolor="#FF2E3340">
            <Font name="DejaVu Sans" size="14"/>
            <VerticalLayout bkcolor="#FF121419" inset="10,40,10,10" childpadding="10">
              <HorizontalLayout height="40" childpadding="10">
                <Button name="ok_btn" width="120" text="OK" bkcolor="#FF242832" textcolor="#FFE6E8EB"
                        tooltip="Saves the profile"/>
                <Button name="other_btn" width="120" text="Other" bkcolor="#FF242832" textcolor="#FFE6E8EB"/>
              </HorizontalLayout>
            </VerticalLayout></Window>)";
    }
    // Destroys the window while the shared platform is still running, before the next test opens
    // its own.
    void TearDown() override { window.reset(); }

    // Waits until the window is visible and painted, then until the manager has placed it at the
    // requested corner, since mapping and positioning are only seen later through the event loop.
    DesktopWindow& Open(int x = 200, int y = 200)
    {
        window = std::make_unique<DesktopWindow>();
        EXPECT_TRUE(window->Create({}, "Veltrane desktop test", ui::WindowStyle::Popup | ui::WindowStyle::Visible, 0, x,
                                   y, 400, 200));
        EXPECT_TRUE(PumpQtUntil([&] { return window->IsVisible() && window->GetPaintManager().HasPainted(); }));
        // Placed where asked: the manager has mapped and positioned it.
        EXPECT_TRUE(PumpQtUntil([&] { return window->GetWindowRect().left == x && window->GetWindowRect().top == y; }))
            << window->GetWindowRect().left << "," << window->GetWindowRect().top;
        return *window;
    }
    ui::Point CentreOf(const char* name)
    {
        const ui::Rect& rc = window->GetPaintManager().FindControl(name)->GetPos();
        // Screen coordinates of a control's centre, recomputed from the window's current position,
        // for pointing xdotool at it.
        return window->ClientToScreen({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }
    // Presses at from and, once the window has handed the drag on, moves the
    // pointer to to, nudging it there until reached() (the manager follows
    // only once it has taken the pointer), then releases.
    bool Drag(ui::Point from, ui::Point to, const std::function<bool()>& reached)
    {
        // A manager that never took the pointer (seen once on a loaded
        // machine) leaves the window where it was: press again.
        for (int attempt = 0; attempt < 3; ++attempt)
            if (DragOnce(from, to, reached))
                return true;
        return false;
    }
    // One drag in three steps: make sure the widget no longer reports a drag, press and wait until
    // it reports one, then move towards the target until reached() holds. A step that fails ends
    // the attempt with false, releasing the button if it was pressed.
    bool DragOnce(ui::Point from, ui::Point to, const std::function<bool()>& reached)
    {
        // The window learns that a previous drag is over from the pointer
        // moving over it with no button held.
        if (!PumpQtUntil([&] {
                // Moving one pixel left and back gives real motion over the window even when the
                // pointer is already at from.
                XvfbSession::Run("xdotool mousemove " + At({from.x - 1, from.y}) + " mousemove " + At(from));
                return !window->Widget().IsDragging();
            }))
            return false;
        XvfbSession::Run("xdotool mousedown 1");
        // IsDragging turning true shows the press reached the window and it started the drag;
        // without it the button is released so the next attempt starts clean.
        if (!PumpQtUntil([&] { return window->Widget().IsDragging(); })) {
            XvfbSession::Run("xdotool mouseup 1");
            return false;
        }
        int nudge = 0;
        const bool done = PumpQtUntil(
            [&] {
                // nudge alternates 1, 0, 1, and so on, so each round moves to to.x+1 or to.x and
                // then onto to, producing motion events until the manager follows.
                XvfbSession::Run("xdotool mousemove " + At({to.x + (nudge ^= 1), to.y}) + " mousemove " + At(to));
                return reached();
            },
            20000);
        // The release is sent even when the target was not reached, so no button stays held for
        // later drags.
        XvfbSession::Run("xdotool mousemove " + At(to) + " mouseup 1");
        return done;
    }

    TempFolder skin;
    ui::QtPlatform* platform = nullptr;
    std::unique_ptr<DesktopWindow> window;
};

TEST_F(Desktop, BorderDragsResizeWithTheirCursorsAndKeepTheMinimum)
{
    DesktopWindow& w = Open();
    const ui::Rect start = w.GetWindowRect();
    // The pointer over each part of the border shows that part's cursor.
    const struct {
        ui::Point at;
        Qt::CursorShape shape;
    } cursors[] = {{{start.right - 2, start.top + 100}, Qt::SizeHorCursor},
                   {{start.left + 200, start.bottom - 2}, Qt::SizeVerCursor},
                   {{start.right - 2, start.bottom - 2}, Qt::SizeFDiagCursor},
                   {{start.right - 2, start.top + 1}, Qt::SizeBDiagCursor},
                   {{start.left + 200, start.top + 100}, Qt::ArrowCursor}};
    // The points lie within the 4-pixel sizing border on the right edge, the bottom edge, the
    // bottom-right and the top-right corners, and the last at 200,100 inside the body, which keeps
    // the arrow.
    for (const auto& c : cursors) {
        XvfbSession::Run("xdotool mousemove " + At(c.at));
        EXPECT_TRUE(PumpQtUntil([&] { return w.Widget().cursor().shape() == c.shape; }))
            << At(c.at) << " shows cursor " << w.Widget().cursor().shape();
    }

    // The right edge, then the bottom-right corner.
    ASSERT_TRUE(Drag({start.right - 2, start.top + 100}, {start.right + 98, start.top + 100},
                           [&] { return w.GetWindowRect().Width() == 500; }))
        << "width " << w.GetWindowRect().Width();
    // Dragging the right edge 100 to the right made the window 500 wide; its height stays 200.
    EXPECT_EQ(w.GetWindowRect().Height(), 200);
    // The right edge now sits at left+500, so left+498 is inside the bottom-right corner; moving
    // it by 50 and 60 gives 550 by 260.
    ASSERT_TRUE(Drag({start.left + 498, start.bottom - 2}, {start.left + 548, start.bottom + 58},
                           [&] { return w.GetWindowRect().Width() == 550 && w.GetWindowRect().Height() == 260; }))
        << w.GetWindowRect().Width() << "x" << w.GetWindowRect().Height();
    // The client area follows the window size, 550 by 260, once the resize has been handled.
    EXPECT_TRUE(PumpQtUntil([&] { return w.GetPaintManager().GetClientSize() == ui::Size{550, 260}; }));
    EXPECT_EQ(w.GetWindowRect().left, start.left) << "the left edge stays";

    // Far past the minimum: the window stops at 300 x 150.
    const ui::Rect big = w.GetWindowRect();
    // Moving the corner to 50,50 from the top-left would ask for 50 by 50; the window stops at the
    // 300 by 150 minimum.
    ASSERT_TRUE(Drag({big.right - 2, big.bottom - 2}, {big.left + 50, big.top + 50},
                           [&] { return w.GetWindowRect().Width() == 300 && w.GetWindowRect().Height() == 150; }))
        << w.GetWindowRect().Width() << "x" << w.GetWindowRect().Height();
    EXPECT_TRUE(w.seen.empty()) << "border drags are no clicks";
}

// Automation and remote desktops send a press and its release a millisecond
// apart; the manager may then take over after the button is already up.
TEST_F(Desktop, QuickClicksOnTheCaptionNeverLeaveTheWindowFollowingThePointer)
{
    DesktopWindow& w = Open();
    const ui::Rect start = w.GetWindowRect();
    for (int round = 0; round < 5; ++round) {
        w.seen.clear();
        // A press and release sent back to back on the caption, the top 30 pixels; x 300 lies
        // right of the buttons, which span 10 to 260 across and 40 to 80 down.
        XvfbSession::Run("xdotool mousemove " + At({start.left + 300, start.top + 15}) + " mousedown 1 mouseup 1");
        // Sweeps the pointer far away and back; a window still being moved would follow it.
        XvfbSession::Run("xdotool mousemove " + At({start.left + 600, start.top + 500}) + " mousemove " +
                         At({start.left + 50, start.top + 400}));
        // A window the manager still moved would not get this click.
        XvfbSession::Run("xdotool mousemove " + At(CentreOf("ok_btn")) + " click 1");
        ASSERT_TRUE(PumpQtUntil([&] { return w.Saw("click:ok_btn"); })) << "round " << round << ": the button got no click";
        // After each of the five rounds the click landed and the window has not moved.
        ASSERT_EQ(w.GetWindowRect(), start) << "round " << round;
    }
    // A real drag still moves it, to where the pointer went. The manager
    // tells the window its place when the move ends; the screen shows it
    // while it runs.
    const ui::Point moved{start.left + 40, start.top + 30};
    EXPECT_TRUE(Drag({start.left + 300, start.top + 15}, {start.left + 340, start.top + 45},
                     [&] { return OnScreenAt(w.Widget()) == moved; }));
    // After the release the window's own rectangle catches up with the screen.
    EXPECT_TRUE(PumpQtUntil([&] { return w.GetWindowRect().left == moved.x && w.GetWindowRect().top == moved.y; }))
        << w.GetWindowRect().left << "," << w.GetWindowRect().top;
}

TEST_F(Desktop, TabMovesTheFocusRingAndSpacePressesTheFocusedButton)
{
    DesktopWindow& w = Open();
    // Keyboard events go to the active window, so the test activates it and waits for the manager
    // to comply.
    w.GetHost()->Activate();
    ASSERT_TRUE(PumpQtUntil([&] { return w.Widget().isActiveWindow(); })) << "the manager did not activate the window";
    auto focused = [&w] {
        const ui::Control* focus = w.GetPaintManager().GetFocus();
        return focus ? focus->GetName() : std::string();
    };
    // The first Tab focuses the first button, the next Tab the second, and shift+Tab goes back.
    XvfbSession::Run("xdotool key Tab");
    ASSERT_TRUE(PumpQtUntil([&] { return focused() == "ok_btn"; }));
    XvfbSession::Run("xdotool key Tab");
    ASSERT_TRUE(PumpQtUntil([&] { return focused() == "other_btn"; }));
    XvfbSession::Run("xdotool key shift+Tab");
    ASSERT_TRUE(PumpQtUntil([&] { return focused() == "ok_btn"; })) << focused();

    const std::string shot = skin / "focus.png";
    // A screenshot of the window is used to check the ring's pixels.
    ASSERT_TRUE(ui::QtScreenshot::SaveWindow(w, shot));
    const QImage image(QString::fromStdString(shot));
    const ui::Rect ok = w.GetPaintManager().FindControl("ok_btn")->GetPos();
    const ui::Rect other = w.GetPaintManager().FindControl("other_btn")->GetPos();
    // The layout's focusringcolor, #FF0099FF, as an opaque colour.
    const QColor accent(0x00, 0x99, 0xFF);
    // The ring lies just outside the control.
    EXPECT_EQ(image.pixelColor((ok.left + ok.right) / 2, ok.top - 2), accent) << "ring around the focused button";
    EXPECT_EQ(image.pixelColor(ok.left - 2, (ok.top + ok.bottom) / 2), accent);
    EXPECT_NE(image.pixelColor((other.left + other.right) / 2, other.top - 2), accent) << "none around the other";

    // Space presses the focused button.
    XvfbSession::Run("xdotool key space");
    ASSERT_TRUE(PumpQtUntil([&] { return w.Saw("click:ok_btn"); }));
    // Tab moves focus to the other button and Return presses it.
    XvfbSession::Run("xdotool key Tab key Return");
    ASSERT_TRUE(PumpQtUntil([&] { return w.Saw("click:other_btn"); }));
}

TEST_F(Desktop, TooltipsTakeTheSkinsColours)
{
    DesktopWindow& w = Open();
    ui::QtToolTip& tip = ui::QtToolTip::Instance();
    XvfbSession::Run("xdotool mousemove " + At(CentreOf("ok_btn")));
    // A second move, one pixel over, so the window sees motion over the button rather than a
    // single jump.
    XvfbSession::Run("xdotool mousemove " + At({CentreOf("ok_btn").x + 1, CentreOf("ok_btn").y}));
    ASSERT_TRUE(PumpQtUntil([&] { return tip.isVisible(); })) << "no tooltip";
    // The tooltip widget rendered on its own, checked against the layout's colours: #FF2E3340
    // border, #FF1A1D24 background, #FFE6E8EB text.
    const QImage image = tip.grab().toImage();
    ASSERT_GT(image.width(), 40);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0x2E, 0x33, 0x40)) << "1-pixel border";
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() / 2), QColor(0x2E, 0x33, 0x40));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0x1A, 0x1D, 0x24)) << "panel background";
    bool text = false;
    // Scans until any pixel has the text colour.
    for (int x = 0; x < image.width() && !text; ++x)
        for (int y = 0; y < image.height() && !text; ++y)
            text = image.pixelColor(x, y) == QColor(0xE6, 0xE8, 0xEB);
    EXPECT_TRUE(text) << "primary text colour";
    // Kept in the skin folder beside the test's other files.
    image.save(QString::fromStdString(skin / "tooltip.png"));
    // And the screen shows it so, above the window, once it has been drawn.
    QImage screen;
    // The screen grab of the tooltip's area may show old content at first, so it is retried until
    // border and background match.
    EXPECT_TRUE(PumpQtUntil([&] {
        screen = QGuiApplication::primaryScreen()->grabWindow(0, tip.x(), tip.y(), tip.width(), tip.height()).toImage();
        return screen.pixelColor(0, 0) == QColor(0x2E, 0x33, 0x40) && screen.pixelColor(2, 2) == QColor(0x1A, 0x1D, 0x24);
    })) << "the screen shows " << screen.pixelColor(2, 2).name().toStdString();
    // 350,150 in the window is clear of both buttons, so the tooltip has to close.
    XvfbSession::Run("xdotool mousemove " + At({w.GetWindowRect().left + 350, w.GetWindowRect().top + 150}));
    EXPECT_TRUE(PumpQtUntil([&] { return !tip.isVisible(); })) << "the tooltip stays after the pointer left";
}

TEST_F(Desktop, EveryWindowCarriesTheProgramIcon)
{
    // A 32 by 32 solid image, set as the program icon before the window opens.
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(QColor(0, 0x99, 0xFF));
    icon.save(QString::fromStdString(skin / "program.png"));
    platform->SetProgramIcon(skin / "program.png");
    DesktopWindow& w = Open();
    const std::string id = std::to_string(w.Widget().winId());
    std::string icons;
    EXPECT_TRUE(PumpQtUntil([&] {
        // xprop prints the first two values of _NET_WM_ICON, the width and height, so =32,32 means
        // the icon reached the window.
        icons = XvfbSession::Output("xprop -id " + id + " -f _NET_WM_ICON 32c '=$0,$1\\n' _NET_WM_ICON");
        return icons.find("=32,32") != std::string::npos;
    })) << icons;
}

} // namespace
