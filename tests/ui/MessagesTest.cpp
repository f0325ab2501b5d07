/*
 * Exercises the message layer of the headless UI: window and control timers on the loop's virtual
 * clock, posted and sent messages across threads, handles of destroyed windows, registered message
 * numbers, a modal run and a quit posted from a worker. Before each test the Messages fixture
 * writes a one-control layout into a per-test skin folder and opens a TestWindow over it. Tests
 * move the clock with AdvanceBy or run queued tasks with RunPending, then read the window's
 * messages list, which holds only user, timer and copy-data messages. A worker's post or send is
 * queued as a task and reaches the window only when the UI thread runs the loop.
 */
#include "tests/ui/UiTestSupport.h"
#include "ui/Container.h"
#include "ui/WindowRegistry.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace {

class Messages : public ::testing::Test {
protected:
    // The layout file must exist before the window is created, since the window is built from it
    // when opened.
    Messages()
    {
        skin.Add("w.xml", R"(<Window size="200,100"><VerticalLayout><Control name="c"/></VerticalLayout></Window>)");
        window = std::make_unique<uitest::TestWindow>("w.xml");
        handle = window->Open();
    }
    ui::HeadlessLoop& Loop() { return skin.platform.Headless(); }
    // Waits (real time) until some thread has posted a task.
    bool TaskArrives()
    {
        // Polls every millisecond for up to five minutes; the result is false only when that time
        // ran out with the queue still empty. Tests use it to know that a worker's SendMessage has
        // queued its task before the UI thread acts.
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
             Loop().PendingTasks() == 0 && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Loop().PendingTasks() > 0;
    }
    // Message ids in the order the window handled them, for whole-sequence comparisons.
    std::vector<ui::MessageId> Ids() const
    {
        std::vector<ui::MessageId> ids;
        for (const auto& m : window->messages)
            ids.push_back(m.id);
        return ids;
    }

    // Declared first so it is destroyed after the window; its destructor resets the shared
    // resource manager, so the window goes before that reset.
    uitest::Skin skin;
    std::unique_ptr<uitest::TestWindow> window;
    ui::WindowHandle handle;
};

TEST_F(Messages, WindowTimersFireOnVirtualTime)
{
    // Firing times are stored relative to this, so the expectations below are offsets in virtual
    // milliseconds.
    const uint64_t start = Loop().NowMs();
    std::vector<uint64_t> fired;
    window->onMessage = [&](ui::MessageId id, ui::WParam wParam, ui::LParam) -> ui::LResult {
        if (id == ui::Msg::Timer && wParam == 7)
            fired.push_back(Loop().NowMs() - start);
        // Timer 8 stops itself on its first tick at 150, so it adds exactly one Timer message.
        if (id == ui::Msg::Timer && wParam == 8)
            window->KillTimer(8); // one-shot, as the program's timers are
        return 0;
    };
    window->SetTimer(7, 100);
    window->SetTimer(8, 150);
    Loop().AdvanceBy(99);
    EXPECT_TRUE(fired.empty());
    // The clock is now at 350: timer 7 has ticked at 100, 200 and 300, and timer 8 once at 150.
    Loop().AdvanceBy(251);
    EXPECT_EQ(fired, (std::vector<uint64_t>{100, 200, 300}));
    const std::vector<ui::MessageId> ids = Ids();
    // Three ticks of timer 7 plus the single tick of timer 8; the TestWindow records every Timer
    // message whatever its id.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), ui::Msg::Timer), 4);
    // Restarting a timer starts its wait over: 400 passes without a tick.
    window->SetTimer(7, 100);
    Loop().AdvanceBy(99);
    EXPECT_EQ(fired.size(), 3u);
    // One more millisecond reaches 450, the first tick of the timer restarted at 350.
    Loop().AdvanceBy(1);
    EXPECT_EQ(fired.back(), 450u);
    window->KillTimer(7);
    Loop().AdvanceBy(1000);
    // Killed at 450, the timer adds nothing over the next 1000 ms.
    EXPECT_EQ(fired.size(), 4u);
}

// Control timers go through the paint manager and reach notifiers as notifications carrying the
// timer id in wParam, not as window messages.
TEST_F(Messages, ControlTimersArriveAsTimerEvents)
{
    ui::Control* control = window->Find("c");
    std::vector<ui::WParam> timers;
    struct Spy : ui::NotifyReceiver {
        std::vector<std::pair<std::string, ui::WParam>> got;
        void Notify(ui::Notification& n) override { got.emplace_back(n.sender->GetName(), n.wParam); }
    } spy;
    window->GetPaintManager().AddNotifier(&spy);
    window->GetPaintManager().SetTimer(control, 1001, 500);
    // A 500 ms timer over 1000 ms ticks at 500 and 1000; after the kill a further 1000 ms adds
    // none, so two notifications with id 1001 remain.
    Loop().AdvanceBy(1000);
    window->GetPaintManager().KillTimer(control, 1001);
    Loop().AdvanceBy(1000);
    std::vector<std::pair<std::string, ui::WParam>> timerNotes;
    for (auto& n : spy.got)
        if (n.second == 1001)
            timerNotes.push_back(n);
    EXPECT_EQ(timerNotes.size(), 2u);
    // A timer set from another thread takes effect on the UI thread.
    std::thread worker([&] { window->GetPaintManager().SetTimer(control, 1002, 10); });
    worker.join();
    // Running the loop lets the UI thread apply the timer the worker asked for.
    Loop().AdvanceBy(10);
    EXPECT_TRUE(window->GetPaintManager().HasTimer(control, 1002));
    // A removed control's timers stop.
    static_cast<ui::Container*>(window->GetPaintManager().GetRoot())->Remove(control);
    EXPECT_FALSE(window->GetPaintManager().HasTimer(control, 1002));
    // The spy is a local of this test while the paint manager lives on in the fixture's window, so
    // it is unregistered here.
    window->GetPaintManager().RemoveNotifier(&spy);
}

TEST_F(Messages, PostedMessagesRunInOrderAndDeadHandlesDropThem)
{
    // PostMessage only queues; it succeeds for a live handle, and nothing is handled until the
    // loop runs.
    EXPECT_TRUE(ui::PostMessage(handle, ui::Msg::User + 1, 1, 0));
    EXPECT_TRUE(ui::PostMessage(handle, ui::Msg::User + 2, 2, 0));
    // A post from another thread joins the same queue behind the first two.
    std::thread([&] { ui::PostMessage(handle, ui::Msg::User + 3, 3, 0); }).join();
    EXPECT_TRUE(window->messages.empty());
    Loop().RunPending();
    EXPECT_EQ(Ids(), (std::vector<ui::MessageId>{ui::Msg::User + 1, ui::Msg::User + 2, ui::Msg::User + 3}));

    // Posted before the window went: dropped quietly.
    ui::PostMessage(handle, ui::Msg::User + 4, 0, 0);
    window->DestroyWindow();
    // User+4 was queued for the window now destroyed, so running it adds nothing and the three
    // earlier messages remain.
    Loop().RunPending();
    EXPECT_EQ(window->messages.size(), 3u);
    // The final-message hook ran once for the destruction.
    EXPECT_EQ(window->finalMessages, 1);
    EXPECT_FALSE(ui::IsWindow(handle));
    // Once the handle is dead, posting fails and sending answers 0 without reaching any handler.
    EXPECT_FALSE(ui::PostMessage(handle, ui::Msg::User + 5, 0, 0));
    EXPECT_EQ(ui::SendMessage(handle, ui::Msg::User + 6, 0, 0), 0);
    window.reset();
    // Even after the window object itself is deleted, the stale handle still just answers 0.
    EXPECT_EQ(ui::SendMessage(handle, ui::Msg::User + 6, 0, 0), 0);
}

TEST_F(Messages, SendFromWorkerWaitsForTheUiThread)
{
    // Recorded so the test can show the handler ran on this thread and not on the worker.
    const std::thread::id uiThread = std::this_thread::get_id();
    std::thread::id handledOn;
    std::string received;
    window->onMessage = [&](ui::MessageId id, ui::WParam wParam, ui::LParam lParam) -> ui::LResult {
        handledOn = std::this_thread::get_id();
        if (id == ui::Msg::CopyData) {
            // lParam carries the address of the worker's record; its bytes are copied into
            // received because the block belongs to the worker and lives only until its
            // SendMessage returns.
            const auto* record = reinterpret_cast<const ui::CopyDataRecord*>(lParam);
            received.assign(static_cast<const char*>(record->lpData), record->cbData);
            return static_cast<ui::LResult>(record->dwData);
        }
        return static_cast<ui::LResult>(wParam) * 2;
    };
    // Atomic because the worker writes them while the UI thread polls copied; -1 marks no answer
    // yet.
    std::atomic<ui::LResult> result{-1};
    std::atomic<ui::LResult> copied{-1};
    std::thread worker([&] {
        // Blocks the worker until the UI thread handles it: 21 doubled gives 42.
        result = ui::SendMessage(handle, ui::Msg::DeviceArrived, 21, 0);
        const std::string block = "spectrum";
        ui::CopyDataRecord record{1, static_cast<uint32_t>(block.size()), block.data()};
        // The handler returns dwData, 1, and copies cbData, 8 bytes, of the block.
        copied = ui::SendMessage(handle, ui::Msg::CopyData, 0, reinterpret_cast<ui::LParam>(&record));
    });
    // WaitUntil runs the loop on this thread until the second send has been answered, which is
    // what lets both queued sends run.
    EXPECT_TRUE(Loop().WaitUntil([&] { return copied != -1; }));
    worker.join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(received, "spectrum");
    // Both sends from the worker were handled on the UI thread.
    EXPECT_EQ(handledOn, uiThread);
    // From the UI thread itself it is a direct call.
    EXPECT_EQ(ui::SendMessage(handle, ui::Msg::DeviceRemoved, 5, 0), 10);
}

TEST_F(Messages, SendToAWindowDestroyedMeanwhileAnswersZero)
{
    bool handled = false;
    window->onMessage = [&](ui::MessageId, ui::WParam, ui::LParam) -> ui::LResult {
        handled = true;
        return 7;
    };
    std::atomic<ui::LResult> result{-1};
    std::thread worker([&] { result = ui::SendMessage(handle, ui::Msg::DeviceArrived, 1, 0); });
    // Makes sure the worker's send is queued, and the worker blocked, before the window goes.
    ASSERT_TRUE(TaskArrives());
    // Destroying the window releases the blocked sender with 0 without running its queued task.
    window->DestroyWindow();
    worker.join(); // returns without the UI thread handling anything
    EXPECT_EQ(result, 0);
    // Running the loop afterwards still does not deliver the released send.
    Loop().RunPending();
    EXPECT_FALSE(handled);
}

// The usual shutdown: the window's destroy handling waits for a worker that
// is itself blocked sending to the window.
class JoiningWindow : public uitest::TestWindow {
public:
    using TestWindow::TestWindow;
    // On Destroy it joins the worker before the base class handles the message. That worker is
    // blocked sending to this window, so the join returns only if destruction first releases
    // pending sends with 0; otherwise the UI thread would wait forever.
    ui::LResult HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam) override
    {
        if (message == ui::Msg::Destroy && worker.joinable())
            worker.join();
        return TestWindow::HandleMessage(message, wParam, lParam);
    }
    std::thread worker;
};

TEST_F(Messages, DestroyWaitingForASendingWorkerDoesNotHang)
{
    // A second window over the fixture's layout, local to this test.
    JoiningWindow joining("w.xml");
    ui::WindowHandle h = joining.Open();
    std::atomic<ui::LResult> result{-1};
    joining.worker = std::thread([&] { result = ui::SendMessage(h, ui::Msg::DeviceArrived, 1, 0); });
    // The worker's send must be queued and waiting before destruction starts.
    ASSERT_TRUE(TaskArrives());
    joining.DestroyWindow();
    // The send was answered 0, and the worker was joined inside the Destroy handling.
    EXPECT_EQ(result, 0);
}

TEST_F(Messages, RegisteredMessagesShareOneNumberPerName)
{
    const ui::MessageId a = ui::RegisterWindowMessage("Veltrane Software");
    const ui::MessageId b = ui::RegisterWindowMessage("{4695579F-999A-41d4-9FAF-EFFCE93EBF15}");
    // Registered numbers lie between 0xC000 and 0xFFFF, and different names get different numbers.
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(b, 0xFFFFu);
    EXPECT_NE(a, b);
    std::set<ui::MessageId> fromThreads;
    std::mutex lock;
    std::vector<std::thread> threads;
    // Four threads register the same name at once; the set ends with one entry only if all four
    // got the same number.
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            const ui::MessageId id = ui::RegisterWindowMessage("Game_Start");
            // The set is shared by the threads, so insertions are serialized.
            std::lock_guard guard(lock);
            fromThreads.insert(id);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(fromThreads.size(), 1u);
    // Registering a name again returns its first number.
    EXPECT_EQ(ui::RegisterWindowMessage("Veltrane Software"), a);
    // An empty name is refused with 0.
    EXPECT_EQ(ui::RegisterWindowMessage(""), 0u);
}

TEST_F(Messages, ModalRunEndsFromInsideWithItsCode)
{
    uitest::TestWindow dialog("w.xml");
    // The dialog is a 100 by 50 popup with the test window's handle as its parent.
    ASSERT_TRUE(dialog.Create(handle, "dialog", ui::WindowStyle::Popup, 0, 0, 0, 100, 50));
    dialog.onMessage = [&](ui::MessageId id, ui::WParam wParam, ui::LParam) -> ui::LResult {
        if (id == ui::Msg::Timer && wParam == 1) {
            // While the modal run lasts, the parent window is disabled.
            EXPECT_FALSE(window->IsEnabled());
            // Ends the modal run; ShowModal returns this code.
            dialog.Close(5);
        }
        return 0;
    };
    dialog.SetTimer(1, 300);
    const uint64_t start = Loop().NowMs();
    EXPECT_EQ(dialog.ShowModal(), 5);
    // The modal loop advances virtual time straight to the timer, so exactly 300 ms pass.
    EXPECT_EQ(Loop().NowMs() - start, 300u);
    // Afterwards the parent is enabled again and the dialog is destroyed.
    EXPECT_TRUE(window->IsEnabled());
    EXPECT_TRUE(dialog.IsDestroyed());
}

TEST_F(Messages, QuitFromAWorkerEndsTheMainLoop)
{
    // With no timer to jump to, the idle loop waits for the worker's post.
    std::thread worker([] { ui::PostQuitMessage(4); });
    // Run returns the code passed to PostQuitMessage.
    EXPECT_EQ(Loop().Run(), 4);
    worker.join();
}

} // namespace
