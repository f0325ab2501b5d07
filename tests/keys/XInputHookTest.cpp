/*
 * Runs the X11 input hook against a private Xvfb server and checks the messages it posts to a
 * window while recording. xdotool sends keys and buttons through XTest. HookWindow catches the two
 * registered hook messages and keeps a copy of each record in order, while the tests pump the Qt
 * loop until the reports they wait for arrive. OtherClientCanGrab opens a second display
 * connection to learn whether the keyboard is grabbed. Each test builds a CDeviceHook around an
 * XInputHook and keeps a raw pointer to the backend to ask whether it holds the keyboard.
 */
#include "keys/CDeviceHook.h"
#include "keys/InputHookMessages.h"
#include "keys/KeyCodeTable.h"
#include "keys/linux/XInputHook.h"
#include "tests/support/TempFolder.h"
#include "tests/ui_qt/QtOnXvfb.h"
#include "tests/ui_qt/XvfbSession.h"
#include "ui/ResourceManager.h"
#include "ui/WindowImplBase.h"
#include "ui/WindowRegistry.h"
#include "ui/qt/QtPlatform.h"

#include <chrono>
#include <algorithm>
#include <fstream>
#include <map>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
// Last: Xlib defines names (None, Bool) the headers above use.
#include <X11/Xlib.h>

namespace {

// The recording mode that Start passes to the hook.
constexpr int kAppendMode = 4;

// A window that writes down the hook's recording messages.
class HookWindow : public ui::WindowImplBase {
public:
    struct Report {
        bool key;
        uint32_t message;
        HookKeyRecord keyRecord;
        HookMouseRecord mouseRecord;
    };

    std::string GetSkinFile() override { return "hook.xml"; }
    std::string GetWindowClassName() const override { return "HookWindow"; }
    // Takes only the two hook messages: wParam is the key or mouse message, and lParam points to a
    // record that is copied into the report at once. onReport runs after the report is stored, on
    // the thread handling the message.
    ui::LResult HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam) override
    {
        if (message == keyMessage_ || message == mouseMessage_) {
            Report report{message == keyMessage_, static_cast<uint32_t>(wParam), {}, {}};
            if (report.key)
                report.keyRecord = *reinterpret_cast<const HookKeyRecord*>(lParam);
            else
                report.mouseRecord = *reinterpret_cast<const HookMouseRecord*>(lParam);
            reports.push_back(report);
            if (onReport)
                onReport();
            return 0;
        }
        return WindowImplBase::HandleMessage(message, wParam, lParam);
    }

    std::vector<Report> reports;
    std::function<void()> onReport;

private:
    // The ids are looked up by message name when the window is built.
    const ui::MessageId keyMessage_ = ui::RegisterWindowMessage("WM_HOOK_KEY_KBMACRO_MSG");
    const ui::MessageId mouseMessage_ = ui::RegisterWindowMessage("WM_HOOK_KEY_MSMACRO_MSG");
};

// Whether another client of the display can take the keyboard now.
bool OtherClientCanGrab()
{
    // A separate connection, so the grab is tried as another client; with no display the answer is
    // false.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const bool grabbed = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync,
                                       CurrentTime) == GrabSuccess;
    // A grab that succeeded is released at once, so the check itself leaves the keyboard free.
    if (grabbed)
        XUngrabKeyboard(display, CurrentTime);
    XCloseDisplay(display);
    return grabbed;
}

// The X11 hook on a private X server, keys and buttons sent by xdotool
// through XTest.
class XInputHookX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!XvfbSession::Have("Xvfb") || !XvfbSession::Have("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup installs them)";
        ui::QtPlatform* platform = uiqt::SharedQtOnXvfb("xinput_hook_tests");
        ASSERT_NE(platform, nullptr) << "Xvfb did not start";
        // The skin file goes into the temporary skin folder before Create loads hook.xml, the name
        // GetSkinFile returns.
        ui::ResourceManager::Instance().SetSkinFolder(skin.path());
        std::ofstream(skin / "hook.xml") << R"(<Window size="200,100"><VerticalLayout bkcolor="#FF121419"/></Window>)";
        window = std::make_unique<HookWindow>();
        ASSERT_TRUE(window->Create({}, "hook", ui::WindowStyle::Popup | ui::WindowStyle::Visible, 0, 600, 600, 200, 100));
        // Waits until the window is shown and painted before any hook starts.
        ASSERT_TRUE(uiqt::PumpQtUntil([&] { return window->IsVisible() && window->GetPaintManager().HasPainted(); }));
        auto backend = std::make_unique<XInputHook>();
        // Keeps a raw pointer to the backend before ownership moves into CDeviceHook.
        x11 = backend.get();
        hook = std::make_unique<CDeviceHook>(std::move(backend));
    }
    void TearDown() override
    {
        // The hook is destroyed before the window whose handle it was started with.
        hook.reset();
        window.reset();
    }
    void Start() { ASSERT_EQ(hook->Start(kAppendMode, window->GetHandle(), true, true), 1); }
    // Names of the key table's rows pressed in reports `from` on.
    std::vector<std::string_view> PressedRows(size_t from) const
    {
        std::vector<std::string_view> rows;
        for (size_t i = from; i < window->reports.size(); ++i) {
            const HookWindow::Report& report = window->reports[i];
            if (!report.key || !KeyMessage::IsPress(report.message))
                continue;
            // The extended flag is part of the lookup, and a key the table lacks shows as "?".
            const int row = KeyCodeTable::FindByScanCode(static_cast<uint8_t>(report.keyRecord.scanCode),
                                                         report.keyRecord.Extended());
            rows.push_back(row < 0 ? std::string_view("?") : KeyCodeTable::kRows[static_cast<size_t>(row)].nameKey);
        }
        return rows;
    }
    // Every key pressed in reports `from` on has been released. A release
    // without a press there counts for nothing: xdotool releases Num Lock a
    // second time (it is a modifier then), and that may come late.
    bool AllReleased(size_t from) const
    {
        std::map<uint32_t, int> held;
        bool pressed = false;
        for (size_t i = from; i < window->reports.size(); ++i) {
            const HookWindow::Report& report = window->reports[i];
            if (!report.key)
                continue;
            // Extended keys get bit 0x100, so they are counted apart from the plain key with the
            // same scan code.
            const uint32_t key = report.keyRecord.scanCode | (report.keyRecord.Extended() ? 0x100u : 0u);
            if (KeyMessage::IsPress(report.message)) {
                ++held[key];
                pressed = true;
            } else if (held[key] > 0) {
                --held[key];
            }
        }
        // The result stays false until at least one press has come, so waiting on it also waits
        // for the key to arrive.
        return pressed && std::all_of(held.begin(), held.end(), [](const auto& key) { return key.second == 0; });
    }

    TempFolder skin;
    std::unique_ptr<HookWindow> window;
    XInputHook* x11 = nullptr;
    std::unique_ptr<CDeviceHook> hook;
};

TEST_F(XInputHookX11, KeysAreTheKeyTablesRows)
{
    Start();
    EXPECT_FALSE(hook->IsWindowOnly());
    const struct {
        const char* keysym;
        std::string_view row;
    } keys[] = {
        {"a", "keyboard_key_A"},           {"Control_R", "keyboard_key_RCtrl"}, {"Shift_R", "keyboard_key_RShift"},
        {"KP_Enter", "keyboard_key_Num Enter"}, {"Right", "keyboard_key_Right"}, {"Up", "keyboard_key_Up"},
        {"Pause", "keyboard_key_Pause"},   {"Num_Lock", "keyboard_key_Num Lock"}, {"Print", "keyboard_key_Print Scr"},
    };
    for (const auto& key : keys) {
        const size_t from = window->reports.size();
        XvfbSession::Run(std::string("xdotool key ") + key.keysym);
        ASSERT_TRUE(uiqt::PumpQtUntil([&] { return AllReleased(from); })) << key.keysym << " was not pressed and released";
        // xdotool presses a left-hand modifier with its right-hand one: the
        // key itself comes last.
        const std::vector<std::string_view> rows = PressedRows(from);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back(), key.row) << key.keysym;
        // At most one modifier may come ahead of the key.
        EXPECT_LE(rows.size(), 2u) << key.keysym;
    }
    // Num Lock went on to the server, which toggled it; pressing it again
    // turns it off for the next tests.
    XvfbSession::Run("xdotool key Num_Lock");
}

TEST_F(XInputHookX11, ButtonsComeWithTheirMessagesAndPositions)
{
    Start();
    const struct {
        int button;
        uint32_t down;
        uint32_t up;
        uint32_t xButton;
    } buttons[] = {
        {1, MouseMessage::kLeftDown, MouseMessage::kLeftUp, 0},
        {2, MouseMessage::kMiddleDown, MouseMessage::kMiddleUp, 0},
        {3, MouseMessage::kRightDown, MouseMessage::kRightUp, 0},
        {8, MouseMessage::kXDown, MouseMessage::kXUp, MouseMessage::kXButtonBack},
        {9, MouseMessage::kXDown, MouseMessage::kXUp, MouseMessage::kXButtonForward},
    };
    // x moves 30 pixels per button, so each click lands somewhere new: 70, 100, 130, 160, 190.
    int x = 40;
    for (const auto& button : buttons) {
        const size_t from = window->reports.size();
        x += 30;
        XvfbSession::Run("xdotool mousemove " + std::to_string(x) + " 77 click " + std::to_string(button.button));
        ASSERT_TRUE(uiqt::PumpQtUntil([&] { return window->reports.size() >= from + 2; })) << "button " << button.button;
        for (size_t i = 0; i < 2; ++i) {
            const HookWindow::Report& report = window->reports[from + i];
            EXPECT_FALSE(report.key);
            EXPECT_EQ(report.message, i == 0 ? button.down : button.up) << "button " << button.button;
            EXPECT_EQ(report.mouseRecord.XButton(), button.xButton) << "button " << button.button;
            // The window sits at 600,600, so matching the xdotool coordinates shows the position
            // is the pointer's place on the screen, not inside the window.
            EXPECT_EQ(report.mouseRecord.pt, (ui::Point{x, 77})) << "button " << button.button;
        }
    }
    // The wheel is no button.
    const size_t before = window->reports.size();
    // The key b ends the sequence: once its press and release arrive, only those two reports may
    // have come, so the wheel clicks gave none.
    XvfbSession::Run("xdotool click 4 click 5 key b");
    ASSERT_TRUE(uiqt::PumpQtUntil([&] { return AllReleased(before); }));
    EXPECT_EQ(window->reports.size(), before + 2);
}

TEST_F(XInputHookX11, AHeldKeyIsOnePressAndOneRelease)
{
    Start();
    // A key held 0.6 s still gives exactly one press and one release, with ticks in order.
    XvfbSession::Run("xdotool keydown c sleep 0.6 keyup c");
    ASSERT_TRUE(uiqt::PumpQtUntil([&] { return AllReleased(0); }));
    ASSERT_EQ(window->reports.size(), 2u);
    EXPECT_EQ(window->reports[0].message, KeyMessage::kKeyDown);
    EXPECT_EQ(window->reports[1].message, KeyMessage::kKeyUp);
    EXPECT_LE(window->reports[0].keyRecord.tick, window->reports[1].keyRecord.tick);
}

// While recording no other program gets the keyboard; each way of ending
// gives it back.
TEST_F(XInputHookX11, TheKeyboardIsHeldOnlyWhileRecording)
{
    // The keyboard must be free before the hook starts for the later checks to mean anything.
    ASSERT_TRUE(OtherClientCanGrab());
    Start();
    EXPECT_TRUE(x11->HoldsKeyboard());
    EXPECT_FALSE(OtherClientCanGrab());
    hook->Stop();
    EXPECT_TRUE(OtherClientCanGrab()) << "after Stop";

    Start();
    // Starting again while already started keeps the grab.
    ASSERT_EQ(hook->Start(16, window->GetHandle(), true, false), 1);
    EXPECT_FALSE(OtherClientCanGrab()) << "a new start holds it again";
    // A key capture is the focused field's alone: no desktop backend runs it.
    EXPECT_EQ(hook->Start(InputHookMessages::kKeyCaptureMode, window->GetHandle(), true, false), 0);
    // The earlier recording's grab is gone once the capture start has been refused.
    EXPECT_TRUE(OtherClientCanGrab()) << "a key capture holds no keyboard";
    Start();
    hook.reset();
    EXPECT_TRUE(OtherClientCanGrab()) << "after the hook went";

    // Another program holding the keyboard: the hook runs without it.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    // Another client grabs first, and XSync makes sure the server has that grab before the hook
    // starts.
    ASSERT_EQ(XGrabKeyboard(other, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    XSync(other, False);
    auto backend = std::make_unique<XInputHook>();
    x11 = backend.get();
    hook = std::make_unique<CDeviceHook>(std::move(backend));
    Start();
    EXPECT_FALSE(x11->HoldsKeyboard());
    XvfbSession::Run("xdotool key d");
    EXPECT_TRUE(uiqt::PumpQtUntil([&] { return AllReleased(0); })) << "keys still come";
    // Closing the other connection ends its grab.
    XCloseDisplay(other);
}

// A UI thread that does not take an event for 2 s lets the desktop have its
// keys; the hook holds them again once it got through.
TEST_F(XInputHookX11, AStalledUiThreadFreesTheKeyboard)
{
    Start();
    bool freed = false;
    // Runs inside HandleMessage on the UI thread at the first report and clears itself, so it runs
    // only once. While it loops the UI thread takes no events, and it polls every 50 ms, for up to
    // five minutes, until another client can grab.
    window->onReport = [&] {
        window->onReport = nullptr;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!freed && std::chrono::steady_clock::now() < deadline) {
            freed = OtherClientCanGrab();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };
    XvfbSession::Run("xdotool key e");
    ASSERT_TRUE(uiqt::PumpQtUntil([&] { return AllReleased(0); }));
    EXPECT_TRUE(freed);
    // After the stall the hook takes the keyboard back on its own, without a new Start.
    EXPECT_TRUE(uiqt::PumpQtUntil([&] { return x11->HoldsKeyboard() && !OtherClientCanGrab(); }));
}

} // namespace
