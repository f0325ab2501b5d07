/*
 * Runs key capture in a real Qt window on a private Xvfb server shared per process, with keys
 * typed by xdotool. SetUp writes a one-edit skin to a temporary folder and creates a popup window.
 * It waits for the first paint, then clicks the edit's centre and waits until the window is
 * focused and the native editor is up. Each test then starts the hook in capture mode, and
 * TearDown stops the hook before destroying the window. One test checks which key-table row each
 * typed keysym reports. The other checks that typing reaches the edit once the capture stops.
 */
#include "keys/CDeviceHook.h"
#include "keys/InputHookMessages.h"
#include "keys/KeyCodeTable.h"
#include "keys/WindowKeyHook.h"
#include "tests/support/TempFolder.h"
#include "tests/ui_qt/QtOnXvfb.h"
#include "tests/ui_qt/XvfbSession.h"
#include "ui/Edit.h"
#include "ui/ResourceManager.h"
#include "ui/WindowImplBase.h"
#include "ui/WindowRegistry.h"
#include "ui/qt/QtPlatform.h"

#include <QCoreApplication>
#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

using uiqt::PumpQtUntil;

// A window with one edit, which writes down the key capture's reports.
class CaptureWindow : public ui::WindowImplBase {
public:
    // A copy of one single-key report: the key message kind and the record.
    struct Report {
        uint32_t keyMessage;
        HookKeyRecord record;
    };

    std::string GetSkinFile() override { return "capture.xml"; }
    std::string GetWindowClassName() const override { return "CaptureWindow"; }
    void Notify(ui::Notification& n) override
    {
        // SetUp waits on this flag before typing, so keys never go out before the edit has the
        // focus.
        if (n.type == "setfocus")
            focused = true;
    }
    ui::LResult HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam) override
    {
        // Only the message registered under InputHookMessages::Name(1) is recorded; all others go
        // to the base class so the window still works.
        if (message == singleKey_) {
            // The record behind lParam is copied into the report.
            reports.push_back({static_cast<uint32_t>(wParam), *reinterpret_cast<const HookKeyRecord*>(lParam)});
            return 0;
        }
        return WindowImplBase::HandleMessage(message, wParam, lParam);
    }

    std::vector<Report> reports;
    bool focused = false;

private:
    const ui::MessageId singleKey_ = ui::RegisterWindowMessage(InputHookMessages::Name(1));
};

// Key capture in a real window on a private X server: keys typed by xdotool
// while an edit of the window has the focus (and its native editor is up)
// come to the window as the single-key message of the key table's rows,
// and none reaches the edit.
class KeyCaptureX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp skips the test body, so machines without the tools skip rather than
        // fail.
        if (!XvfbSession::Have("Xvfb") || !XvfbSession::Have("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup installs them)";
        // The server and Qt platform are shared by every test in this binary.
        ui::QtPlatform* platform = uiqt::SharedQtOnXvfb("keys_x11_tests");
        ASSERT_NE(platform, nullptr) << "Xvfb did not start";
        // The skin folder is set and capture.xml written before Create, which loads that file by
        // name.
        ui::ResourceManager::Instance().SetSkinFolder(skin.path());
        std::ofstream(skin / "capture.xml") << R"(<Window size="300,120">
            <VerticalLayout bkcolor="#FF121419" inset="10,40,10,10">
              <Edit name="key_edit" height="30" bkcolor="#FF1A1D24" textcolor="#FFE6E8EB"/>
            </VerticalLayout></Window>)";
        window = std::make_unique<CaptureWindow>();
        ASSERT_TRUE(window->Create({}, "capture", ui::WindowStyle::Popup | ui::WindowStyle::Visible, 0, 100, 100, 300,
                                   120));
        // Waiting for the first paint ensures the edit has been laid out before its position is
        // read.
        ASSERT_TRUE(PumpQtUntil([&] { return window->IsVisible() && window->GetPaintManager().HasPainted(); }));
        const ui::Rect& rc = Edit()->GetPos();
        // xdotool moves the pointer in screen space, hence the conversion. For instance, an edit
        // at (10,40)-(290,70) has client centre (150,55).
        const ui::Point centre = window->ClientToScreen({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        XvfbSession::Run("xdotool mousemove " + std::to_string(centre.x) + " " + std::to_string(centre.y) +
                         " click 1");
        // The capture is only meaningful once the edit's native editor exists, so the wait covers
        // both focus and EditingControl.
        ASSERT_TRUE(PumpQtUntil([&] { return window->focused && window->GetHost()->EditingControl(); }));
    }
    void TearDown() override
    {
        // Stopping first keeps the hook from watching a window being torn down.
        hook.Stop();
        window.reset();
    }
    ui::Edit* Edit() { return static_cast<ui::Edit*>(window->GetPaintManager().FindControl("key_edit")); }
    // The key table's row of the last key pressed in reports `from` on;
    // "?" for a key without a row.
    std::string_view LastPressedRow(size_t from) const
    {
        // "none" is returned when the range holds no press at all.
        std::string_view name = "none";
        for (size_t i = from; i < window->reports.size(); ++i) {
            const CaptureWindow::Report& report = window->reports[i];
            // Releases are skipped, and each later press overwrites name, so the last press wins.
            if (!KeyMessage::IsPress(report.keyMessage))
                continue;
            const int row = KeyCodeTable::FindByScanCode(static_cast<uint8_t>(report.record.scanCode),
                                                         report.record.Extended());
            name = row < 0 ? std::string_view("?") : KeyCodeTable::kRows[static_cast<size_t>(row)].nameKey;
        }
        return name;
    }
    // Every key pressed in reports `from` on has been released.
    bool AllReleased(size_t from) const
    {
        int held = 0;
        for (size_t i = from; i < window->reports.size(); ++i)
            held += KeyMessage::IsPress(window->reports[i].keyMessage) ? 1 : -1;
        // Requiring at least one new report keeps an empty range, where nothing has arrived yet,
        // from counting as released.
        return held == 0 && window->reports.size() > from;
    }

    TempFolder skin;
    std::unique_ptr<CaptureWindow> window;
    CDeviceHook hook{std::make_unique<WindowKeyHook>()};
};

TEST_F(KeyCaptureX11, TypedKeysAreTheKeyTablesRows)
{
    ASSERT_EQ(hook.Start(InputHookMessages::kKeyCaptureMode, window->GetHandle(), true, false), 1);
    const struct {
        const char* keysym;
        std::string_view row;
    } keys[] = {
        {"a", "keyboard_key_A"},
        {"Control_L", "keyboard_key_LCtrl"},
        {"Control_R", "keyboard_key_RCtrl"},
        {"Shift_R", "keyboard_key_RShift"},
        {"Alt_R", "keyboard_key_RAlt"},
        {"Right", "keyboard_key_Right"},
        {"Up", "keyboard_key_Up"},
        {"Home", "keyboard_key_Home"},
        {"Pause", "keyboard_key_Pause"},
        {"Print", "keyboard_key_Print Scr"},
        {"Num_Lock", "keyboard_key_Num Lock"},
        {"KP_Enter", "keyboard_key_Num Enter"},
        {"Return", "keyboard_key_Enter"},
        {"KP_Divide", "keyboard_key_Num /"},
        {"KP_Multiply", "keyboard_key_Num *"},
        {"KP_Add", "keyboard_key_Num +"},
        {"KP_1", "keyboard_key_Num 1"},
        {"KP_Decimal", "keyboard_key_Decimal"},
        {"F11", "keyboard_key_F11"},
        {"Super_L", "keyboard_key_LWin"},
        {"Super_R", "keyboard_key_RWin"},
    };
    for (const auto& key : keys) {
        // Marks where this key's reports begin, so each key is judged only on its own events.
        const size_t from = window->reports.size();
        XvfbSession::Run(std::string("xdotool key ") + key.keysym);
        ASSERT_TRUE(PumpQtUntil([&] { return AllReleased(from); })) << key.keysym << " was not pressed and released";
        // xdotool presses a left-hand modifier with its right-hand one, and
        // Num Lock around a keypad digit: the key itself comes last.
        EXPECT_EQ(LastPressedRow(from), key.row) << key.keysym;
        if (key.row == "keyboard_key_A") {
            // Only this key's first report is checked: the plain A press.
            EXPECT_EQ(window->reports[from].record.virtualKey, 0x41u);
        }
        if (key.row == "keyboard_key_RAlt") {
            // Alt_R's second report is checked because, per the note above, its first is the
            // left-hand modifier xdotool presses with it.
            EXPECT_EQ(window->reports[from + 1].keyMessage, KeyMessage::kSysKeyDown) << "Alt is a system key";
        }
    }
    // Every key above was captured, so the edit must still be empty.
    EXPECT_EQ(Edit()->GetText(), "") << "the captured keys reached the edit";
}

TEST_F(KeyCaptureX11, KeysReachTheEditOnceTheCaptureStops)
{
    ASSERT_EQ(hook.Start(InputHookMessages::kKeyCaptureMode, window->GetHandle(), true, false), 1);
    XvfbSession::Run("xdotool key b");
    // Two reports are b's press and release; the capture is stopped only after both arrive.
    ASSERT_TRUE(PumpQtUntil([&] { return window->reports.size() >= 2; }));
    hook.Stop();
    // After Stop, typed text takes the normal path into the focused edit.
    XvfbSession::Run("xdotool type c");
    ASSERT_TRUE(PumpQtUntil([&] { return Edit()->GetText() == "c"; })) << "the edit has: " << Edit()->GetText();
    // The count stays at b's two reports, so nothing typed after Stop was reported.
    EXPECT_EQ(window->reports.size(), 2u);
}

} // namespace
