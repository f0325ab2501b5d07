#include "keys/CDeviceHook.h"
#include "keys/InputHookMessages.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/HeadlessLoop.h"
#include "ui/WindowRegistry.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

constexpr uint32_t kLinuxA = 30;

// A backend whose events the test sends itself, from any thread.
class ScriptedBackend : public InputHookBackend {
public:
    bool Start(ui::WindowHandle, InputHookSink& to) override
    {
        if (refuse)
            return false;
        sink = &to;
        return true;
    }
    void Stop() override { sink = nullptr; }
    bool WindowOnly() const override { return false; }

    InputHookSink* sink = nullptr;
    bool refuse = false;
};

struct Report {
    ui::MessageId message;
    uint32_t wParam;
    HookKeyRecord key;
    HookMouseRecord mouse;
};

class InputHook : public ::testing::Test {
protected:
    InputHook()
    {
        skin.Add("main.xml", R"(<Window size="100,100"><VerticalLayout/></Window>)");
        window.onMessage = [this](ui::MessageId message, ui::WParam wParam, ui::LParam lParam) {
            Report report{message, static_cast<uint32_t>(wParam), {}, {}};
            if (message == keyMessage)
                report.key = *reinterpret_cast<const HookKeyRecord*>(lParam);
            else if (message == mouseMessage)
                report.mouse = *reinterpret_cast<const HookMouseRecord*>(lParam);
            reports.push_back(report);
            return 0;
        };
        window.Open();
        auto owned = std::make_unique<ScriptedBackend>();
        backend = owned.get();
        hook = std::make_unique<CDeviceHook>(std::move(owned));
    }
    ui::HeadlessLoop& Loop() { return static_cast<ui::HeadlessLoop&>(skin.platform.Loop()); }

    uitest::Skin skin;
    uitest::TestWindow window{"main.xml"};
    ScriptedBackend* backend = nullptr;
    std::unique_ptr<CDeviceHook> hook;
    std::vector<Report> reports;
    const ui::MessageId keyMessage = ui::RegisterWindowMessage("WM_HOOK_KEY_KBMACROLATER_MSG");
    const ui::MessageId mouseMessage = ui::RegisterWindowMessage("WM_HOOK_KEY_MSMACROLATER_MSG");
};

TEST_F(InputHook, ModesWithoutMessagesAndBackendsThatCannotRunLeaveItIdle)
{
    for (int mode : {0, 3, 64, 2048}) {
        EXPECT_EQ(hook->Start(mode, window.GetHandle(), true, true), 0) << mode;
        EXPECT_FALSE(hook->IsRunning());
    }
    backend->refuse = true;
    EXPECT_EQ(hook->Start(16, window.GetHandle(), true, true), 0);
    EXPECT_FALSE(hook->IsRunning());
    EXPECT_FALSE(hook->InjectKey(0x1E, false, true)) << "no capture runs";
    EXPECT_TRUE(reports.empty());
}

// Each event carries the hook's clock when it came; the buttons their
// messages, positions and X button numbers; the wheel nothing.
TEST_F(InputHook, RecordsCarryTheirArrivalTimeAndButton)
{
    ASSERT_EQ(hook->Start(16, window.GetHandle(), true, true), 1);
    const uint64_t start = Loop().NowMs();
    EXPECT_TRUE(hook->InjectKey(0x1E, false, true));
    Loop().Clock().Advance(300);
    EXPECT_TRUE(hook->InjectKey(0x1E, false, false));
    const struct {
        int button;
        bool pressed;
        uint32_t message;
        uint32_t xButton;
    } buttons[] = {
        {1, true, MouseMessage::kLeftDown, 0},   {1, false, MouseMessage::kLeftUp, 0},
        {3, true, MouseMessage::kRightDown, 0},  {2, false, MouseMessage::kMiddleUp, 0},
        {8, true, MouseMessage::kXDown, 1},      {9, false, MouseMessage::kXUp, 2},
        {4, true, 0, 0},                         {7, false, 0, 0},
    };
    for (const auto& button : buttons)
        hook->InjectButton(button.button, button.pressed, {button.button * 10, 5});
    ASSERT_EQ(reports.size(), 8u);
    EXPECT_EQ(reports[0].message, keyMessage);
    EXPECT_EQ(reports[0].wParam, KeyMessage::kKeyDown);
    EXPECT_EQ(reports[0].key.tick, start);
    EXPECT_EQ(reports[1].key.tick, start + 300);
    EXPECT_EQ(reports[1].key.flags, KeyHookFlag::kReleased);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(reports[2 + i].message, mouseMessage) << i;
        EXPECT_EQ(reports[2 + i].wParam, buttons[i].message) << i;
        EXPECT_EQ(reports[2 + i].mouse.XButton(), buttons[i].xButton) << i;
        EXPECT_EQ(reports[2 + i].mouse.pt, (ui::Point{buttons[i].button * 10, 5})) << i;
    }
    // A mode without a mouse message reports keys only, with its own message.
    ASSERT_EQ(hook->Start(2, window.GetHandle(), true, true), 1);
    hook->InjectButton(1, true, {});
    hook->InjectKey(0x1E, false, true);
    ASSERT_EQ(reports.size(), 9u);
    EXPECT_EQ(reports[8].message, ui::RegisterWindowMessage("WM_HOOK_KEY_HITKEY_MSG"));
    // A key capture runs on the window's own keys only: this backend sees the desktop.
    EXPECT_EQ(hook->Start(InputHookMessages::kKeyCaptureMode, window.GetHandle(), true, true), 0);
}

// An event from the backend's thread waits for the UI thread; one of a
// capture that ended meanwhile is dropped, and the stop never waits for it.
TEST_F(InputHook, EventsOfAnEndedCaptureAreDropped)
{
    ASSERT_EQ(hook->Start(16, window.GetHandle(), true, true), 1);
    InputHookSink* sink = backend->sink;
    std::thread reader([sink] { sink->OnHookKey(kLinuxA, true, false); });
    // The event is queued for the UI thread once the loop has a task.
    ASSERT_TRUE(Loop().WaitUntil([&] { return !reports.empty(); }, 300000));
    reader.join();
    ASSERT_EQ(reports.size(), 1u);

    std::atomic<bool> returned{false};
    std::thread late([sink, &returned] {
        sink->OnHookKey(kLinuxA, false, false);
        returned = true;
    });
    // Let the event reach the queue, then end the capture before it runs.
    while (!returned && Loop().PendingTasks() == 0)
        std::this_thread::yield();
    hook->Stop();
    late.join();
    Loop().RunPending();
    EXPECT_EQ(reports.size(), 1u) << "the release of the ended capture came through";
}

} // namespace
