/*
 * Drives the Qt user interface on a private Xvfb display with xdotool, as a user's mouse and
 * keyboard would, and checks what reaches the windows. The X11 fixture writes a skin into a
 * temporary folder, points the resource manager at it, and owns the window under test so TearDown
 * destroys it after each test. RealWindow records the notifications and tray callbacks it
 * receives, and each test pumps Qt's event loop until the record it expects appears. The file
 * dialog test types from a second thread, because the dialogs run a modal loop on the test's own
 * thread until they close.
 */
#include "tests/support/TempFolder.h"
#include "tests/ui_qt/QtOnXvfb.h"
#include "tests/ui_qt/XvfbSession.h"
#include "ui/Combo.h"
#include "ui/ComboDropWindow.h"
#include "ui/Edit.h"
#include "ui/ResourceManager.h"
#include "ui/WindowImplBase.h"
#include "ui/qt/QtPlatform.h"
#include "ui/qt/QtScreenshot.h"
#include "ui/qt/QtTrayIcon.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QSystemTrayIcon>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using uiqt::PumpQtUntil;

// A window that loads the e2e.xml skin and keeps, in arrival order, the notifications and tray
// callbacks the tests wait for.
class RealWindow : public ui::WindowImplBase {
public:
    std::string GetSkinFile() override { return "e2e.xml"; }
    std::string GetWindowClassName() const override { return "RealWindow"; }
    void Notify(ui::Notification& n) override
    {
        // windowinit and timer are left out so that seen holds only what input causes, and an
        // empty seen means no control reacted; entries read "type:sender", e.g. "click:ok_btn",
        // with nothing after the colon when there is no sender.
        if (n.type != "windowinit" && n.type != "timer")
            seen.push_back(n.type + ":" + (n.sender ? n.sender->GetName() : ""));
    }
    ui::LResult HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam) override
    {
        // For the tray callback message, lParam carries the mouse message of the click, which
        // TrayIconReportsClicks compares with LeftButtonUp and RightButtonUp; every message still
        // goes on to the base class.
        if (message == ui::Msg::TrayCallback)
            tray.push_back(lParam);
        return WindowImplBase::HandleMessage(message, wParam, lParam);
    }
    bool Saw(const std::string& what) const { return std::find(seen.begin(), seen.end(), what) != seen.end(); }
    std::vector<std::string> seen;
    std::vector<ui::LParam> tray;
};

class X11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without Xvfb or xdotool the test is skipped rather than failed.
        if (!XvfbSession::Have("Xvfb") || !XvfbSession::Have("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup installs them)";
        // The same string is the window class name ShownWindows searches for, so the two must stay
        // alike.
        platform = uiqt::SharedQtOnXvfb("ui_qt_x11_tests");
        ASSERT_NE(platform, nullptr) << "Xvfb did not start";
        ui::ResourceManager::Instance().SetSkinFolder(skin.path());
        // caption makes the top 30 pixels the drag area, sizebox the 4-pixel sizing border and
        // mininfo the 300 by 150 floor that ScreensCentringAndDragging relies on; the layout's
        // bkcolor is what the screenshot check reads.
        std::ofstream(skin / "e2e.xml") << R"(<Window size="400,200" caption="0,0,0,30" sizebox="4,4,4,4" mininfo="300,150">
            <Font name="DejaVu Sans" size="14"/>
            <VerticalLayout bkcolor="#FF121419" inset="10,40,10,10" childpadding="10">
              <Button name="ok_btn" height="40" text="OK" bkcolor="#FF242832" textcolor="#FFE6E8EB"/>
              <Edit name="name_edit" height="30" bkcolor="#FF1A1D24" textcolor="#FFE6E8EB"/>
            </VerticalLayout></Window>)";
    }
    void TearDown() override { window.reset(); }
    // Moves the real pointer and clicks with X button numbers: 1 is the left button, 3 the right.
    void Click(ui::Point screen, int button = 1)
    {
        XvfbSession::Run("xdotool mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y) + " click " +
                         std::to_string(button));
    }
    // How many windows of this test process the X server shows.
    static size_t ShownWindows()
    {
        // xdotool prints one window id per line, so the newline count is the number of visible
        // windows of that class; empty output counts as zero.
        const std::string shown = XvfbSession::Output("xdotool search --onlyvisible --classname ui_qt_x11_tests");
        return static_cast<size_t>(std::count(shown.begin(), shown.end(), '\n'));
    }
    ui::Point CentreOf(const char* name)
    {
        // Control positions are client coordinates: a control at 10,40 to 390,80 has its centre at
        // 200,60, which is then turned into screen coordinates for xdotool.
        const ui::Rect& rc = window->GetPaintManager().FindControl(name)->GetPos();
        return window->ClientToScreen({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }

    TempFolder skin;
    ui::QtPlatform* platform = nullptr;
    std::unique_ptr<RealWindow> window;
};

TEST_F(X11, ClicksAndTypingReachTheControls)
{
    window = std::make_unique<RealWindow>();
    ASSERT_TRUE(window->Create({}, "Veltrane test", ui::WindowStyle::Popup | ui::WindowStyle::Visible, 0, 100, 100, 400, 200));
    ASSERT_TRUE(PumpQtUntil([&] { return window->IsVisible() && window->GetPaintManager().HasPainted(); }));
    EXPECT_EQ(window->GetWindowRect().Width(), 400);

    Click(CentreOf("ok_btn"));
    ASSERT_TRUE(PumpQtUntil([&] { return window->Saw("click:ok_btn"); })) << "no click arrived";

    Click(CentreOf("name_edit"));
    // Focus alone is not enough: the keys are typed only once the host reports a control being
    // edited.
    ASSERT_TRUE(PumpQtUntil([&] { return window->Saw("setfocus:name_edit") && window->GetHost()->EditingControl(); }));
    // --delay 20 spaces the keystrokes 20 ms apart.
    XvfbSession::Run("xdotool type --delay 20 hello");
    auto* edit = static_cast<ui::Edit*>(window->GetPaintManager().FindControl("name_edit"));
    // When the text never becomes hello, the message shows what did arrive.
    ASSERT_TRUE(PumpQtUntil([&] { return edit->GetText() == "hello"; })) << "typed text: " << edit->GetText();
    EXPECT_TRUE(window->Saw("textchanged:name_edit"));

    // Clicking elsewhere ends the editing with the text handed back.
    Click(CentreOf("ok_btn"));
    // Clicking the button takes focus off the edit, which must end editing and keep the typed
    // text.
    ASSERT_TRUE(PumpQtUntil([&] { return window->Saw("killfocus:name_edit"); }));
    EXPECT_EQ(window->GetHost()->EditingControl(), nullptr);
    EXPECT_EQ(edit->GetText(), "hello");

    const std::string shot = skin / "shot.png";
    ASSERT_TRUE(ui::QtScreenshot::SaveWindow(*window, shot));
    QImage image(QString::fromStdString(shot));
    EXPECT_EQ(image.size(), QSize(400, 200));
    // Pixel 5,5 lies inside the layout's inset, so it shows the layout's bkcolor #FF121419 with
    // its alpha dropped.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0x12, 0x14, 0x19));
}

TEST_F(X11, ScreensCentringAndDragging)
{
    // The Xvfb screen is 1280 by 1024, so a rectangle near the origin lies on a screen of that
    // size.
    ui::ScreenInfo screen = platform->ScreenNearest({0, 0, 10, 10});
    EXPECT_EQ(screen.rect, (ui::Rect{0, 0, 1280, 1024}));
    window = std::make_unique<RealWindow>();
    ASSERT_TRUE(window->Create({}, "move", ui::WindowStyle::Popup | ui::WindowStyle::Visible, 0, 100, 100, 400, 200));
    ASSERT_TRUE(PumpQtUntil([&] { return window->GetPaintManager().HasPainted(); }));
    window->CenterWindow();
    // Centring 400 by 200 on 1280 by 1024 gives left (1280-400)/2 = 440 and top (1024-200)/2 =
    // 412.
    ASSERT_TRUE(PumpQtUntil([&] { return window->GetWindowRect().left == 440; })) << window->GetWindowRect().left;
    EXPECT_EQ(window->GetWindowRect().top, 412);

    // The caption area moves the window, the border sizes it (not below mininfo).
    auto drag = [](ui::Point from, int dx, int dy) {
        // The move is split into two relative steps between press and release; dx - dx/2 keeps the
        // total exact for odd or negative values, e.g. 45 becomes 22 then 23.
        XvfbSession::Run("xdotool mousemove " + std::to_string(from.x) + " " + std::to_string(from.y) +
                         " mousedown 1 mousemove_relative -- " + std::to_string(dx / 2) + " " + std::to_string(dy / 2) +
                         " mousemove_relative -- " + std::to_string(dx - dx / 2) + " " + std::to_string(dy - dy / 2) +
                         " mouseup 1");
    };
    // Client 200,15 lies in the 30-pixel caption band, so the drag moves the window 50 right and
    // 30 down: left 440 to 490, top 412 to 442.
    drag(window->ClientToScreen({200, 15}), 50, 30);
    ASSERT_TRUE(PumpQtUntil([&] { return window->GetWindowRect().left == 490; })) << window->GetWindowRect().left;
    EXPECT_EQ(window->GetWindowRect().top, 442);
    EXPECT_TRUE(window->seen.empty()) << "a caption drag is no click";
    // Client 398,198 is 2 pixels from the right and bottom edges, inside the 4-pixel sizebox, so
    // the drag grows the window to 440 by 220.
    drag(window->ClientToScreen({398, 198}), 40, 20);
    ASSERT_TRUE(PumpQtUntil([&] { return window->GetWindowRect().Width() == 440; })) << window->GetWindowRect().Width();
    EXPECT_EQ(window->GetWindowRect().Height(), 220);
    // Waits separately for the paint manager's client size to follow the new window rect.
    EXPECT_TRUE(PumpQtUntil([&] { return window->GetPaintManager().GetClientSize().cx == 440; }));
    // Shrinking by 300 would ask for 140 by -80; mininfo holds the window at 300 by 150.
    drag(window->ClientToScreen({438, 218}), -300, -300);
    ASSERT_TRUE(PumpQtUntil([&] { return window->GetWindowRect().Width() == 300; })) << window->GetWindowRect().Width();
    EXPECT_EQ(window->GetWindowRect().Height(), 150);
}

TEST_F(X11, TrayIconReportsClicks)
{
    // Without a tray host no icon can be embedded, so each missing piece skips the test rather
    // than failing it.
    if (!XvfbSession::Have("trayer"))
        GTEST_SKIP() << "no tray host: trayer is not installed";
    ChildProcess trayer;
    // trayer provides the notification area as a 200 by 32 panel at the top right of the screen.
    ASSERT_TRUE(trayer.Start({"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "200",
                              "--heighttype", "pixel", "--height", "32"}));
    if (!PumpQtUntil([] { return ui::QtTrayIcon::IsAvailable(); }))
        GTEST_SKIP() << "no tray host: trayer did not take the notification area";
    window = std::make_unique<RealWindow>();
    // The window is not made visible; it only receives the tray's callback messages.
    ASSERT_TRUE(window->Create({}, "tray", ui::WindowStyle::Popup, 0, 0, 0, 100, 100));
    QImage icon(22, 22, QImage::Format_ARGB32);
    icon.fill(QColor(0, 0x99, 0xFF));
    icon.save(QString::fromStdString(skin / "tray.png"));
    auto tray = platform->CreateTrayIcon();
    // Id 1 and TrayCallback are what the window's HandleMessage receives; the icon is the 22 by 22
    // image saved just above.
    ASSERT_TRUE(tray->Show(window->GetHandle(), 1, ui::Msg::TrayCallback, skin / "tray.png", "Veltrane Software"));
    auto& native = static_cast<ui::QtTrayIcon&>(*tray).Native();
    // The panel places the icon after embedding it: wait until it stays put.
    QRect g;
    // Each check reads the geometry, pumps events for 200 more with a condition that never holds,
    // and reads it again; the icon counts as settled only when it has a width and did not move
    // across that pause.
    const bool settled = PumpQtUntil([&] {
        const QRect before = native.geometry();
        PumpQtUntil([] { return false; }, 200);
        g = native.geometry();
        return g.width() > 0 && g == before;
    });
    if (!settled)
        GTEST_SKIP() << "no tray host: the icon was never embedded";
    // The click aims at the settled geometry's centre, in screen coordinates as Click expects.
    const ui::Point centre{g.center().x(), g.center().y()};
    Click(centre, 1);
    ASSERT_TRUE(PumpQtUntil([&] { return !window->tray.empty(); })) << "no left click";
    EXPECT_EQ(window->tray.front(), static_cast<ui::LParam>(ui::Msg::LeftButtonUp));
    Click(centre, 3);
    // The right click adds a second entry, so back() is the newest one.
    ASSERT_TRUE(PumpQtUntil([&] { return window->tray.size() >= 2; })) << "no right click";
    EXPECT_EQ(window->tray.back(), static_cast<ui::LParam>(ui::Msg::RightButtonUp));
}

} // namespace

namespace {

// The same recording window, loaded from the popup skin that the combo test writes.
class PopupWindow : public RealWindow {
public:
    std::string GetSkinFile() override { return "popup.xml"; }
};

TEST_F(X11, ComboDropDownClosesOnChoiceOutsideClickAndEscape)
{
    std::ofstream(skin / "popup.xml") << R"(<Window size="300,240">
        <Font name="DejaVu Sans" size="14"/>
        <VerticalLayout bkcolor="#FF121419" inset="10,10,10,10" childpadding="10">
          <Combo name="combo" height="30" itemheight="30" bkcolor="#FF242832">
            <ListLabelElement name="first" text="First"/><ListLabelElement name="second" text="Second"/>
          </Combo>
          <Control name="empty"/>
        </VerticalLayout></Window>)";
    // The window is built as PopupWindow and kept as a reference, then handed to the fixture so
    // TearDown destroys it and CentreOf finds its controls.
    auto popupWindow = std::make_unique<PopupWindow>();
    PopupWindow& w = *popupWindow;
    window = std::move(popupWindow);
    ASSERT_TRUE(w.Create({}, "combo", ui::WindowStyle::Popup | ui::WindowStyle::Visible, 0, 200, 200, 300, 240));
    ASSERT_TRUE(PumpQtUntil([&] { return w.GetPaintManager().HasPainted(); }));
    auto* combo = static_cast<ui::Combo*>(w.GetPaintManager().FindControl("combo"));
    // A drop-down holds the pointer while the X server shows it: a click
    // sent before the server has taken it away would land in it, so the
    // test clicks only when the server shows this window alone.
    ASSERT_TRUE(PumpQtUntil([&] { return ShownWindows() == 1; }));

    Click(CentreOf("combo"));
    // The drop-down is a window of its own, made on the click, so the test waits for it to exist
    // and be visible before reading its rows.
    ASSERT_TRUE(PumpQtUntil([&] { return combo->GetDropDown() && combo->GetDropDown()->IsVisible(); })) << "no drop-down";
    ui::ComboDropWindow* drop = combo->GetDropDown();
    ASSERT_TRUE(PumpQtUntil([&] { return drop->GetPaintManager().HasPainted(); }));
    // Row positions are in the drop-down's client coordinates, so they are converted through the
    // drop-down, not the main window.
    const ui::Rect row = drop->GetPaintManager().FindControl("second")->GetPos();
    Click(drop->ClientToScreen({(row.left + row.right) / 2, (row.top + row.bottom) / 2}));
    // Closing is checked twice: the combo no longer has a drop-down and the X server shows one
    // window again, so the next click cannot land in the old one.
    ASSERT_TRUE(PumpQtUntil([&] { return !combo->GetDropDown() && ShownWindows() == 1; }))
        << "choosing did not close it";
    // Index 1 is the second ListLabelElement.
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_TRUE(w.Saw("itemselect:combo"));

    Click(CentreOf("combo"));
    ASSERT_TRUE(PumpQtUntil([&] { return combo->GetDropDown() && combo->GetDropDown()->IsVisible(); }));
    // The empty control lies in the main window, outside the drop-down.
    Click(CentreOf("empty"));
    ASSERT_TRUE(PumpQtUntil([&] { return !combo->GetDropDown() && ShownWindows() == 1; }))
        << "a click outside did not close it";

    Click(CentreOf("combo"));
    ASSERT_TRUE(PumpQtUntil([&] { return combo->GetDropDown() && combo->GetDropDown()->IsVisible(); }));
    XvfbSession::Run("xdotool key Escape");
    ASSERT_TRUE(PumpQtUntil([&] { return !combo->GetDropDown(); })) << "Escape did not close it";
    // Escape closes without choosing, so the earlier selection stays.
    EXPECT_EQ(combo->GetCurSel(), 1);
}

} // namespace

namespace {

// What an xdotool command prints.
std::string XdotoolOutput(const std::string& arguments)
{
    // pclose runs through the deleter on every return; when popen fails, the null pipe ends the
    // loop at once and the result is empty.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("xdotool " + arguments + " 2>/dev/null").c_str(), "r"), pclose);
    std::string text;
    for (int c = 0; pipe && (c = std::fgetc(pipe.get())) != EOF;)
        text += static_cast<char>(c);
    return text;
}

// Waits until exactly `count` visible windows have a title matching
// `pattern`; the one on top (listed last), or nothing after five minutes.
std::string WaitForWindows(const std::string& pattern, size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (std::chrono::steady_clock::now() < deadline) {
        // --name takes a regular expression, so "Open|Save As" matches either title.
        const std::string shown = XdotoolOutput("search --onlyvisible --name '" + pattern + "'");
        if (static_cast<size_t>(std::count(shown.begin(), shown.end(), '\n')) == count) {
            // The last line starts after the newline before the final one: for "11\n22\n" that
            // newline is at 2 and the result is "22"; with one line rfind finds none and npos + 1
            // wraps to 0, so "11\n" yields "11".
            const size_t last = shown.rfind('\n', shown.size() - 2);
            return shown.substr(last == std::string::npos ? 0 : last + 1, shown.size() - 1 - (last + 1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

// One keyboard step into a dialog: first wait until exactly as many windows
// named like a file dialog are shown as the step expects (the replace
// question is a second one, and must be gone again before the dialog takes
// the next key), give the keyboard to the one on top (without a window
// manager nothing else does), then run the xdotool command ("type" takes the
// rest of its line).
struct TypingStep {
    std::string command;
    // 1 for the file dialog alone, 2 while the replace question is shown over it.
    size_t dialogs = 1;
    // For typed text: what the dialog's name field must then hold.
    std::string field = {};
};

// The name field of the modal file dialog, read on the UI thread (it runs
// the dialog's own loop meanwhile).
std::string DialogField()
{
    std::string text;
    // BlockingQueuedConnection runs the lambda on qApp's thread and waits for it, so this must be
    // called from another thread, as TypeLater's thread does; called on the UI thread it would
    // deadlock.
    QMetaObject::invokeMethod(
        qApp,
        [&text] {
            QWidget* dialog = QApplication::activeModalWidget();
            // fileNameEdit is the object name of the name field in Qt's own file dialog; with no
            // modal dialog or no such field the text stays empty.
            auto* edit = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            if (edit)
                text = edit->text().toStdString();
        },
        Qt::BlockingQueuedConnection);
    return text;
}

// Runs the steps one after the other, each into the dialog it waited for.
std::thread TypeLater(std::vector<TypingStep> steps)
{
    // steps is copied into the thread, which outlives this call.
    return std::thread([steps] {
        for (const TypingStep& step : steps) {
            // A dialog that never shows records a failure and goes on with the next step instead
            // of ending the thread.
            const std::string dialog = WaitForWindows("Open|Save As", step.dialogs);
            if (dialog.empty()) {
                ADD_FAILURE() << step.dialogs << " dialog window(s) never shown for: " << step.command;
                continue;
            }
            // One xdotool run focuses the dialog, waits half a second and then runs the step's
            // command.
            XvfbSession::Run("xdotool windowfocus " + dialog + " sleep 0.5 " + step.command);
            if (!step.field.empty()) {
                // The dialog lists its folder in the background; a listing
                // that arrives mid-typing puts the matching name in the field
                // and the rest of the keys land after it. Once the field has
                // settled on something else, type it again.
                std::string before;
                // again counts retypes, at most five; a read that differs from the previous one
                // means the field is still changing, so it is only read again after 200 ms.
                for (int again = 0; again < 5;) {
                    const std::string now = DialogField();
                    if (now == step.field)
                        break;
                    if (now == before) {
                        // ctrl+a selects the field's content so the retyped text replaces it.
                        XvfbSession::Run("xdotool windowfocus " + dialog + " sleep 0.5 key ctrl+a " + step.command);
                        ++again;
                    }
                    before = now;
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
                EXPECT_EQ(DialogField(), step.field);
            }
        }
    });
}

// The text is single-quoted for the shell, and the field must end up holding exactly it.
TypingStep Typed(const std::string& text) { return {"type --delay 10 '" + text + "'", 1, text}; }

TEST_F(X11, FileDialogsTakeTypedNamesAndAskBeforeReplacing)
{
    const std::vector<ui::FileFilter> filters{{"Profile Files(*.json)", "*.json;"}};
    std::ofstream(skin / "old.json") << "{}";

    // The typing thread starts first because PickOpenFile returns only once the dialog closes;
    // join then waits for the thread's own checks.
    std::thread typing = TypeLater({Typed(skin / "old.json"), {"key Return"}});
    ui::FileDialogResult opened = platform->PickOpenFile({}, filters);
    typing.join();
    EXPECT_TRUE(opened.accepted);
    EXPECT_EQ(opened.path, skin / "old.json");

    // A new name gets the type's extension.
    typing = TypeLater({Typed(skin / "new_profile"), {"key Return"}});
    ui::FileDialogResult saved = platform->PickSaveFile({}, filters);
    typing.join();
    EXPECT_TRUE(saved.accepted);
    EXPECT_EQ(saved.path, skin / "new_profile.json");

    // An existing name is questioned; declining and cancelling keeps the file.
    typing = TypeLater({Typed(skin / "old.json"), {"key Return"}, {"key Escape", 2}, {"key Escape"}});
    ui::FileDialogResult replaced = platform->PickSaveFile({}, filters);
    typing.join();
    EXPECT_FALSE(replaced.accepted);

    // Here join may follow the check, as the dialog returns only after the thread's Escape.
    typing = TypeLater({{"key Escape"}});
    EXPECT_FALSE(platform->PickOpenFile({}, filters).accepted);
    typing.join();
}

} // namespace
