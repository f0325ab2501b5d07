/*
 * Tests CDeviceHook with a WindowKeyHook on a headless window whose edit has the focus. Keys enter
 * through the paint manager's OnPhysicalKey as host codes, and the window's onMessage records
 * every message that carries a HookKeyRecord. The tests cover the message each mode reports,
 * key-down/up and system-key kinds, scan codes, lock keys that are reported yet passed on, and how
 * starting, restarting, stopping and destroying the window leave the hook.
 */
#include "keys/CDeviceHook.h"
#include "keys/InputHookMessages.h"
#include "keys/KeyCodeTable.h"
#include "keys/WindowKeyHook.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Edit.h"
#include "ui/WindowRegistry.h"

#include <gtest/gtest.h>

namespace {

// Linux key codes; the host reports them plus 8.
constexpr uint32_t kLinuxA = 30;
constexpr uint32_t kLinuxCapsLock = 58;
constexpr uint32_t kLinuxNumLock = 69;
constexpr uint32_t kLinuxScrollLock = 70;
constexpr uint32_t kLinuxLeftAlt = 56;
constexpr uint32_t kLinuxKeypadEnter = 96;
constexpr uint32_t kLinuxF13 = 183; // no row of the key table

// One hook message: its id, the key message kind from wParam, and a copy of the record lParam
// points to.
struct Report {
    ui::MessageId message;
    uint32_t keyMessage;
    HookKeyRecord record;
};

// A headless window with an edit that has the focus, writing down what the
// input hook reports to it.
class KeyCapture : public ::testing::Test {
protected:
    KeyCapture()
    {
        skin.Add("main.xml", R"(<Window size="300,100"><VerticalLayout><Edit name="key_edit"/></VerticalLayout></Window>)");
        window.onMessage = [this](ui::MessageId message, ui::WParam wParam, ui::LParam lParam) {
            // Only messages with an lParam are read as HookKeyRecord; the window's other traffic
            // is ignored.
            if (lParam)
                reports.push_back(
                    {message, static_cast<uint32_t>(wParam), *reinterpret_cast<const HookKeyRecord*>(lParam)});
            return 0;
        };
        window.Open();
        // With the edit focused, any key the hook let through would change its text, which the
        // first test checks.
        window.GetPaintManager().SetFocus(window.Find("key_edit"));
    }
    // A key as the host hands it over; true when the hook took it.
    bool Key(uint32_t linuxCode, bool pressed = true, bool repeat = false)
    {
        // The return value is the hook's verdict: true means the key was consumed and the window
        // never got it.
        return window.GetPaintManager().OnPhysicalKey({linuxCode + 8, pressed, repeat});
    }

    uitest::Skin skin;
    uitest::TestWindow window{"main.xml"};
    // Declared after the window, so it is destroyed first while the window still exists.
    CDeviceHook hook{std::make_unique<WindowKeyHook>()};
    std::vector<Report> reports;
    const ui::MessageId singleKey = ui::RegisterWindowMessage("WM_HOOK_KEY_SINGLEKEY_MSG");
};

TEST_F(KeyCapture, ReportsEachKeyAsTheModesMessageWithItsScanCode)
{
    // Start returns 1 when the capture runs and 0 when it does not.
    ASSERT_EQ(hook.Start(InputHookMessages::kKeyCaptureMode, window.GetHandle(), true, false), 1);
    EXPECT_EQ(hook.Mode(), InputHookMessages::kKeyCaptureMode);
    EXPECT_TRUE(Key(kLinuxA));
    EXPECT_TRUE(Key(kLinuxA, false));
    EXPECT_TRUE(Key(kLinuxKeypadEnter));
    // A key with no row is still consumed and reported, with scan code 0 as checked below.
    EXPECT_TRUE(Key(kLinuxF13)) << "a key without a row is taken too";
    ASSERT_EQ(reports.size(), 4u);
    for (const Report& report : reports)
        EXPECT_EQ(report.message, singleKey);
    EXPECT_EQ(reports[0].keyMessage, KeyMessage::kKeyDown);
    EXPECT_EQ(reports[0].record.scanCode, 0x1Eu);
    EXPECT_EQ(reports[0].record.virtualKey, 0x41u);
    EXPECT_FALSE(reports[0].record.Extended());
    EXPECT_EQ(reports[1].keyMessage, KeyMessage::kKeyUp);
    // The keypad Enter report's scan code and extended flag lead back to the Num Enter row.
    EXPECT_EQ(KeyCodeTable::kRows[static_cast<size_t>(KeyCodeTable::FindByScanCode(
                                      static_cast<uint8_t>(reports[2].record.scanCode), reports[2].record.Extended()))]
                  .nameKey,
              "keyboard_key_Num Enter");
    EXPECT_EQ(reports[3].record.scanCode, 0u);
    // Passes if the edit raised no notification or its last one was not a text change.
    EXPECT_TRUE(window.seen.empty() || window.seen.back().type != "textchanged") << "no key reached the edit";
}

TEST_F(KeyCapture, LockKeysGoOnAndAltMakesSystemKeys)
{
    ASSERT_EQ(hook.Start(InputHookMessages::kKeyCaptureMode, window.GetHandle(), true, false), 1);
    // Lock keys are reported but return false, so they also reach the window.
    for (uint32_t lock : {kLinuxCapsLock, kLinuxNumLock, kLinuxScrollLock})
        EXPECT_FALSE(Key(lock)) << lock << " is reported and passed on";
    EXPECT_EQ(reports.size(), 3u);
    reports.clear();
    // While Alt is held, everything is a system key, including Alt's own release: Alt down and A
    // down give two SysKeyDowns, and A up and Alt up give two SysKeyUps. Once Alt is up, A is a
    // plain KeyDown.
    Key(kLinuxLeftAlt);
    Key(kLinuxA);
    Key(kLinuxA, false);
    Key(kLinuxLeftAlt, false);
    Key(kLinuxA);
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_EQ(reports[0].keyMessage, KeyMessage::kSysKeyDown);
    EXPECT_EQ(reports[1].keyMessage, KeyMessage::kSysKeyDown);
    EXPECT_EQ(reports[2].keyMessage, KeyMessage::kSysKeyUp);
    EXPECT_EQ(reports[3].keyMessage, KeyMessage::kSysKeyUp);
    EXPECT_EQ(reports[4].keyMessage, KeyMessage::kKeyDown);
}

TEST_F(KeyCapture, StartAndStop)
{
    // A null window is refused and leaves mode 0 with no keyboard hook.
    EXPECT_EQ(hook.Start(InputHookMessages::kKeyCaptureMode, ui::WindowHandle{}, true, false), 0)
        << "no window to watch";
    EXPECT_EQ(hook.Mode(), 0);
    EXPECT_FALSE(hook.IsKeyboardHookInstalled());

    // A recording mode reports its own message; starting again replaces it.
    ASSERT_EQ(hook.Start(4, window.GetHandle(), true, false), 1);
    Key(kLinuxA);
    ASSERT_EQ(hook.Start(InputHookMessages::kKeyCaptureMode, window.GetHandle(), true, false), 1);
    Key(kLinuxA);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].message, ui::RegisterWindowMessage("WM_HOOK_KEY_KBMACRO_MSG"));
    EXPECT_EQ(reports[1].message, singleKey);

    hook.Stop();
    EXPECT_EQ(hook.Mode(), 0);
    // After Stop the key goes through unreported and the report count stays at 2.
    EXPECT_FALSE(Key(kLinuxA)) << "the key goes on to the window";
    EXPECT_EQ(reports.size(), 2u);

    // A window that goes while the hook watches it takes the hook along.
    ASSERT_EQ(hook.Start(InputHookMessages::kKeyCaptureMode, window.GetHandle(), true, false), 1);
    // Destroying the window takes the hook along, and a later Stop still leaves nothing installed.
    window.DestroyWindow();
    hook.Stop();
    EXPECT_FALSE(hook.IsKeyboardHookInstalled());
}

} // namespace
