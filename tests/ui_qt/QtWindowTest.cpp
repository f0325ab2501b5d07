/*
 * Checks that windows on the Qt platform route messages, timers, modal runs, DPI changes and file
 * dialogs through the UI thread the way the program expects. The Dialog subclass counts timer
 * ticks, records every user message with whether it ran on the loop thread, and closes itself on
 * timer 2. The QtWindows fixture resets the resource manager before each test and writes a 200 by
 * 100 skin into a temporary folder. Worker threads post and send messages while the test thread
 * pumps the loop, so every reply is awaited with RunUntil before the worker is joined.
 */
#include "tests/support/TempFolder.h"
#include "tests/ui_qt/QtTestSupport.h"
#include "ui/DialogAnswerer.h"
#include "ui/ResourceManager.h"
#include "ui/WindowImplBase.h"
#include "ui/WindowRegistry.h"
#include "ui/qt/QtEventLoop.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

class Dialog : public ui::WindowImplBase {
public:
    std::string GetSkinFile() override { return "dialog.xml"; }
    std::string GetWindowClassName() const override { return "Dialog"; }
    // Timer messages only count ticks, and timer id 2 closes the window with code 3, which is what
    // the modal test waits for. User messages are recorded in arrival order and answered with
    // wParam + 1, so a send with 41 comes back as 42. Everything else goes to the base class.
    ui::LResult HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam) override
    {
        if (message == ui::Msg::Timer) {
            ++ticks;
            if (wParam == 2)
                Close(3);
            return 0;
        }
        if (message >= ui::Msg::User) {
            handled.push_back(message);
            onUiThread = ui::Platform::Current()->Loop().IsLoopThread();
            return static_cast<ui::LResult>(wParam) + 1;
        }
        return WindowImplBase::HandleMessage(message, wParam, lParam);
    }
    int ticks = 0;
    bool onUiThread = false;
    std::vector<ui::MessageId> handled;
};

class QtWindows : public ::testing::Test {
protected:
    // Order matters: the platform exists first, then the manager is reset so no earlier test's
    // skin folder or loader remains, and only then is dialog.xml written into the new folder.
    QtWindows()
    {
        uiqt::Platform();
        ui::ResourceManager::Instance().Reset();
        ui::ResourceManager::Instance().SetSkinFolder(skin.path());
        ui::ResourceManager::Instance().Images().SetLoader(&uiqt::Platform().Images());
        std::ofstream(skin / "dialog.xml") << R"(<Window size="200,100"><VerticalLayout bkcolor="#FF121419"/></Window>)";
    }
    TempFolder skin;
};

TEST_F(QtWindows, MessagesFromWorkersAndTimersRunOnTheUiThread)
{
    Dialog dialog;
    // Create is given 10 by 10, but the skin's size of 200,100 wins, which the width check below
    // relies on.
    const ui::WindowHandle handle = dialog.Create({}, "d", ui::WindowStyle::Popup | ui::WindowStyle::Visible, 0, 0, 0, 10, 10);
    ASSERT_TRUE(handle);
    EXPECT_EQ(dialog.GetWindowRect().Width(), 200) << "the layout's size";
    // -1 means no reply yet; a real reply of 42 can never be mistaken for it.
    std::atomic<ui::LResult> sent{-1};
    std::thread worker([&] {
        ui::PostMessage(handle, ui::Msg::User + 1, 0, 0);
        sent = ui::SendMessage(handle, ui::Msg::User + 2, 41, 0);
    });
    ui::EventLoop& loop = ui::Platform::Current()->Loop();
    // SendMessage blocks the worker until the UI thread handles it, so the loop must be pumped
    // here before join, or both threads would wait forever.
    loop.RunUntil([&] { return sent != -1; });
    worker.join();
    EXPECT_EQ(sent, 42);
    EXPECT_TRUE(dialog.onUiThread);
    // The post and the send come from one thread in that order, so User + 1 must be handled before
    // User + 2.
    EXPECT_EQ(dialog.handled, (std::vector<ui::MessageId>{ui::Msg::User + 1, ui::Msg::User + 2}));

    // Timer id 1 only ticks; unlike id 2 it never closes the dialog.
    dialog.SetTimer(1, 10);
    loop.RunUntil([&] { return dialog.ticks >= 3; });
    dialog.KillTimer(1);
    EXPECT_GE(dialog.ticks, 3);
}

TEST_F(QtWindows, ModalRunEndsWithTheCloseCode)
{
    Dialog owner;
    ASSERT_TRUE(owner.Create({}, "owner", ui::WindowStyle::Popup | ui::WindowStyle::Visible, 0, 0, 0, 10, 10));
    Dialog dialog;
    ASSERT_TRUE(dialog.Create(owner.GetHandle(), "modal", ui::WindowStyle::Popup, 0, 0, 0, 10, 10));
    // After about 20 ms inside the modal run the handler closes with code 3, which ends ShowModal.
    dialog.SetTimer(2, 20);
    EXPECT_EQ(dialog.ShowModal(), 3);
    EXPECT_TRUE(dialog.IsDestroyed());
    EXPECT_TRUE(owner.IsEnabled());
    // A worker waiting on a window that is destroyed gets 0.
    Dialog doomed;
    const ui::WindowHandle handle = doomed.Create({}, "doomed", ui::WindowStyle::Popup, 0, 0, 0, 10, 10);
    std::atomic<ui::LResult> sent{-1};
    std::thread worker([&] { sent = ui::SendMessage(handle, ui::Msg::User + 3, 1, 0); });
    // The UI thread is busy elsewhere while the worker waits, then the window goes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // Nothing pumps events here, so the worker's message stays pending; the wait gives up after a
    // minute instead of hanging.
    while (ui::WindowRegistry::Instance().PendingSends(handle) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(ui::WindowRegistry::Instance().PendingSends(handle), 1u);
    // Destroying the window must release the blocked sender with 0.
    doomed.DestroyWindow();
    worker.join();
    EXPECT_EQ(sent, 0);
    // Anything still queued is flushed, yet the message must never reach the destroyed dialog.
    QCoreApplication::processEvents();
    EXPECT_TRUE(doomed.handled.empty());
}

TEST_F(QtWindows, DpiScalesTheWindow)
{
    Dialog dialog;
    ASSERT_TRUE(dialog.Create({}, "dpi", ui::WindowStyle::Popup | ui::WindowStyle::Visible, 0, 0, 0, 10, 10));
    // 144 is 1.5 times 96, so 200 by 100 becomes 300 by 150.
    ASSERT_TRUE(dialog.ApplyDpi(144));
    EXPECT_EQ(dialog.GetWindowRect().Width(), 300);
    EXPECT_EQ(dialog.GetPaintManager().GetClientSize(), (ui::Size{300, 150}));
}

// A scripted run answers the file dialogs: they never show (exec() would
// wait for a user here).
TEST_F(QtWindows, FileDialogsTakeTheScriptedAnswer)
{
    // Open is accepted with profile.json and save is cancelled with an empty result; asked keeps
    // the order, false for open and true for save.
    struct Answerer : ui::DialogAnswerer {
        BoxAnswer AnswerMessageBox(std::string_view) override { return BoxAnswer::Ok; }
        ui::FileDialogResult AnswerFileDialog(bool save) override
        {
            asked.push_back(save);
            if (save)
                return {};
            return {true, "profile.json"};
        }
        std::vector<bool> asked;
    } answerer;
    ui::DialogAnswerer::Install(&answerer);
    const std::vector<ui::FileFilter> filters{{"Profile Files(*.json)", "*.json;"}};
    const ui::FileDialogResult opened = uiqt::Platform().PickOpenFile({}, filters);
    const ui::FileDialogResult saved = uiqt::Platform().PickSaveFile({}, filters);
    // Uninstalled before the checks, since answerer is a local that dies with this test.
    ui::DialogAnswerer::Install(nullptr);
    EXPECT_TRUE(opened.accepted);
    EXPECT_EQ(opened.path, "profile.json");
    EXPECT_FALSE(saved.accepted);
    EXPECT_EQ(answerer.asked, (std::vector<bool>{false, true}));
}

} // namespace
