/*
 * Drives the main window of the test fixture on the headless platform, using simulated devices
 * that are plugged, unplugged or switched on and off. Each test opens the window in one of the
 * fixture's ways and then sends or posts window and registered messages. It advances the loop's
 * fake clock to fire timers and checks visibility, device selection, lighting state, language
 * texts and fonts, window size, tray behaviour, child windows and shutdown. `Loop().WaitUntil`
 * waits in real time for work done by the detection thread. `AdvanceBy` moves the timers forward
 * by exact milliseconds, which is what lets the tests pin each timer's boundary.
 */
#include "app/LanguageConfig.h"
#include "app/dialogs/CAboutWnd.h"
#include "app/MessageNames.h"
#include "app/SettingsStore.h"
#include "app/ToolReport.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/CaseName.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Combo.h"
#include "ui/ListLabelElement.h"
#include "ui/MenuWindow.h"
#include "profiles/CDeviceProfileUI.h"

namespace {

using apptest::CountingDevice;
using apptest::MainWindowFixture;

// With the mouse and the keyboard plugged: both entries shown, the mouse's
// selected.
class TwoDevices : public MainWindowFixture {
protected:
    // Both devices are plugged before `Open`, so the first detection scan can report both. The
    // wait covers kind rows 0 and 1. `Select(0)` then makes the mouse current explicitly, so the
    // tests do not depend on which entry arrived first.
    void OpenWithBoth()
    {
        devices.Plug("mouse");
        devices.Plug("keyboard");
        Open();
        ASSERT_TRUE(WaitForEntry(0));
        ASSERT_TRUE(WaitForEntry(1));
        Select(0);
        ASSERT_EQ(window->CurrentDevice(), Mouse());
    }
    // Clicks the "device_select" sub-control inside the selector entry at `entry` (`at` throws
    // when it is out of range). It then runs the pending work so that the new selection has taken
    // effect before the caller checks it.
    void Select(size_t entry)
    {
        window->GetPaintManager().ClickControl(
            window->GetPaintManager().FindSubControlByName(window->SelectorEntries().at(entry), "device_select"));
        Loop().RunPending();
    }
    // The cast holds because `TestMainWnd::CreateDevicePage` makes every keyboard page as a
    // counting keyboard page.
    auto* Keyboard() { return static_cast<apptest::CountingDeviceOf<CKestrelKeyboardDevice>*>(window->Keyboards().at(0)); }
};

// `Open(false)` starts no detection, so nothing posts the activation message and the painted
// window stays hidden. At start-up the link receives exactly one broadcast, which takes the light
// with (1, 1). One mouse page and one keyboard page, with their two selector entries, exist even
// though no device is plugged.
TEST_F(MainWindowFixture, FirstPaintHidesTheWindowUntilTheActivationMessage)
{
    Open(false);
    EXPECT_EQ(window->GetWindowTitle(), "Veltrane Software");
    EXPECT_FALSE(window->IsVisible());
    EXPECT_EQ(link.receiver, window->GetHandle());
    EXPECT_EQ(link.broadcasts, (std::vector<apptest::RecordingLink::Broadcasted>{
                                   {std::string(MessageNames::kLightOwner), 1, 1}}));
    ASSERT_EQ(window->Mice().size(), 1u);
    ASSERT_EQ(window->Keyboards().size(), 1u);
    EXPECT_EQ(window->SelectorEntries().size(), 2u);
    EXPECT_TRUE(platform.LastTrayIcon()->IsShown());
    EXPECT_EQ(platform.LastTrayIcon()->ToolTip(), "Veltrane Software");

    // What the detection thread posts after its first scan, and a second copy.
    for (ui::LParam sender : {0, 1}) {
        // Each round hides the window first, so that both the lParam-0 message and the lParam-1
        // message have to show it again and make it top-most.
        window->ShowWindow(false);
        Post(ids.activateInstance, 0, sender);
        EXPECT_TRUE(window->IsVisible());
        EXPECT_TRUE(Host().IsTopMost());
    }
}

// With no device plugged, the first scan leaves the detection worker running and shows
// "No_device_Link" in place of the device pages. `CountPresent` gives (-1, 0) and there is no
// current device.
TEST_F(MainWindowFixture, FirstScanWithNoDeviceShowsTheEmptyState)
{
    OpenAndWaitForScan();
    EXPECT_TRUE(window->Workers().IsRunning(WorkerSlots::kDetectionSlot));
    EXPECT_TRUE(Find("No_device_Link")->IsVisible());
    EXPECT_FALSE(Find("device_switch")->IsVisible()) << "no device page shows through the empty state";
    EXPECT_EQ(window->CountPresent(), std::make_pair(-1, 0));
    EXPECT_EQ(window->CurrentDevice(), nullptr);
}

// "closebtn" only hides the window, and hiding suspends the mouse page's status polling (count 1).
// A later arrival shows the window, raises it, opens the mouse's command channel and resumes
// polling. The top-most state lasts less than 10 ms of loop time.
TEST_F(MainWindowFixture, ArrivalWhileInTheTrayShowsAndRaisesTheWindow)
{
    OpenAndWaitForScan();
    window->GetPaintManager().ClickControl(Find("closebtn"));
    Loop().RunPending();
    ASSERT_FALSE(window->IsVisible()) << "closebtn keeps the program in the tray";
    EXPECT_EQ(Mouse()->StatusPollingSuspended(), 1);

    devices.Plug("mouse");
    ASSERT_TRUE(WaitForEntry(0));
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(Host().IsTopMost()) << "raised in front of the other windows";
    EXPECT_FALSE(Find("No_device_Link")->IsVisible());
    EXPECT_TRUE(Find("device_switch")->IsVisible());
    EXPECT_EQ(window->CurrentDevice(), Mouse());
    EXPECT_TRUE(Mouse()->Driver().IsCommandOpen());
    EXPECT_EQ(Mouse()->StatusPollingSuspended(), 0);
    Loop().AdvanceBy(10);
    EXPECT_FALSE(Host().IsTopMost()) << "but not kept on top";

    // A second device joins without taking the selection.
    devices.Plug("keyboard");
    ASSERT_TRUE(WaitForEntry(1));
    EXPECT_EQ(window->CountPresent(), std::make_pair(0, 2));
    EXPECT_EQ(window->CurrentDevice(), Mouse());

    // Unplugging the selected device selects the one left.
    devices.Unplug("mouse");
    ASSERT_TRUE(Loop().WaitUntil([&] { return window->CountPresent().second == 1; }));
    EXPECT_EQ(window->CurrentDevice(), window->Keyboards().at(0));
    EXPECT_FALSE(Mouse()->Driver().IsCommandOpen());
    devices.Unplug("keyboard");
    ASSERT_TRUE(Loop().WaitUntil([&] { return window->CountPresent().second == 0; }));
    EXPECT_TRUE(Find("No_device_Link")->IsVisible());
    EXPECT_FALSE(Find("device_switch")->IsVisible());
}

// `onEntryGone` is set before `OpenWithMouse` because `Open` passes it to the window, which makes
// each selector entry a `WatchingEntry`. Each of the two entries (mouse and keyboard) reports when
// it is destroyed whether its device still runs the light thread or the notification listener. Two
// `false` values therefore show that `DestroyWindow` stopped the threads before the entries went.
TEST_F(MainWindowFixture, ClosingStopsEveryDeviceThreadBeforeAnyControlGoes)
{
    std::vector<bool> threadsRunning;
    onEntryGone = [&](bool running) { threadsRunning.push_back(running); };
    OpenWithMouse();
    Loop().AdvanceBy(500); // connected: the light thread runs beside the notification thread
    ASSERT_TRUE(Mouse()->Driver().IsLightThreadRunning());
    ASSERT_TRUE(Mouse()->Driver().IsNotificationListening(false));

    window->DestroyWindow();
    Loop().RunPending();
    // Destroying the window object is what destroys the entries and triggers their reports.
    window.reset();
    EXPECT_EQ(threadsRunning, (std::vector<bool>{false, false}));
}

// With the mouse switched off, its receiver still opens a command channel, but the entry stays
// hidden and records one link failure. Once the mouse is switched on, a 3000 ms advance is enough
// for a retry to show it and make it current. Switched off again, the entry is hidden and the
// selection is cleared within 2000 ms.
TEST_F(MainWindowFixture, MouseThroughItsReceiverAppearsOnlyWhileSwitchedOn)
{
    SimFirmware* receiver = devices.Plug("mouse-receiver");
    receiver->SetWirelessDeviceOn(false);
    OpenAndWaitForScan();
    ASSERT_TRUE(Loop().WaitUntil([&] { return Mouse()->Driver().IsCommandOpen(); }));
    EXPECT_TRUE(Mouse()->Driver().ViaReceiver());
    auto* entry = window->SelectorEntries().at(0);

    Loop().AdvanceBy(500);
    EXPECT_FALSE(entry->IsOwnVisible()) << "the receiver alone is no mouse";
    EXPECT_EQ(entry->LinkFailures(), 1);
    EXPECT_TRUE(Find("No_device_Link")->IsVisible());

    receiver->SetWirelessDeviceOn(true);
    Loop().AdvanceBy(3000);
    EXPECT_TRUE(entry->IsOwnVisible()) << "shown within one retry";
    EXPECT_EQ(entry->LinkFailures(), 0);
    EXPECT_EQ(window->CurrentDevice(), Mouse());
    EXPECT_FALSE(Find("No_device_Link")->IsVisible());

    receiver->SetWirelessDeviceOn(false);
    Loop().AdvanceBy(2000);
    EXPECT_FALSE(entry->IsOwnVisible()) << "the link watch hides it again";
    EXPECT_EQ(window->CurrentDevice(), nullptr);
}

// A mouse that moves between its receiver and its cable keeps the same page object and the same
// entry. Only its `Kind` and the channels it uses change. The count stays at one mouse with (0, 1)
// present.
TEST_F(MainWindowFixture, OneMouseOnItsCableAndItsReceiverKeepsOneEntryAndItsObject)
{
    devices.Plug("mouse-receiver");
    OpenAndWaitForScan();
    CountingDevice* mouse = Mouse();
    ASSERT_TRUE(Loop().WaitUntil([&] { return mouse->Driver().IsCommandOpen(); }));
    Loop().AdvanceBy(500); // the connect timer finds the mouse switched on
    ASSERT_TRUE(window->SelectorEntries().at(0)->IsOwnVisible());
    EXPECT_EQ(mouse->Kind(), kKindMouseReceiver) << "reached through its receiver";
    ASSERT_TRUE(mouse->Driver().IsNotificationOpen(true));

    devices.Plug("mouse");
    ASSERT_TRUE(Loop().WaitUntil([&] { return mouse->Kind() == kKindMouse; }));
    EXPECT_FALSE(mouse->Driver().ViaReceiver());
    EXPECT_EQ(window->Mice().size(), 1u);
    EXPECT_EQ(window->CountPresent(), std::make_pair(0, 1));
    ASSERT_TRUE(Loop().WaitUntil([&] { return mouse->Driver().IsNotificationOpen(false); }));

    // The cable pulled: back on the receiver, the same object and entry.
    devices.Unplug("mouse");
    ASSERT_TRUE(Loop().WaitUntil([&] { return mouse->Kind() == kKindMouseReceiver; }));
    EXPECT_TRUE(mouse->Driver().IsCommandOpen());
    EXPECT_EQ(window->CurrentDevice(), mouse);

    // The receiver pulled too: its removal finds the object by its identity.
    devices.Unplug("mouse-receiver");
    ASSERT_TRUE(Loop().WaitUntil([&] { return !mouse->Driver().IsCommandOpen(); }));
    ASSERT_TRUE(Loop().WaitUntil([&] { return !mouse->Driver().IsNotificationOpen(true); }));
    EXPECT_EQ(window->CountPresent(), std::make_pair(-1, 0));
}

// Worked timing: item 1 is chosen at t=0 and item 2 at t=300, which restarts the 400 ms wait. At
// t=699 nothing has loaded yet, and at t=700 exactly one load and one profile record happen for
// the last choice. The snapshot then holds the original profile plus the two added ones, so index
// 2 is the third. A further 2000 ms adds no load.
TEST_F(MainWindowFixture, ProfileChoicesWithin400MsApplyOnlyTheLast)
{
    OpenWithConnectedMouse();
    CDeviceProfileUI* list = Mouse()->ProfileList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->AddProfile());
    ASSERT_TRUE(list->AddProfile());
    auto* combo = dynamic_cast<ui::Combo*>(window->GetPaintManager().FindSubControlByName(Mouse(), "device_profile_combo"));
    ASSERT_NE(combo, nullptr);
    const int loads = Mouse()->profileLoads;

    combo->SelectItem(1);
    Loop().AdvanceBy(300);
    combo->SelectItem(2);
    Loop().AdvanceBy(399);
    EXPECT_EQ(Mouse()->profileLoads, loads) << "the second choice restarted the wait";
    Loop().AdvanceBy(1);
    EXPECT_EQ(Mouse()->profileLoads, loads + 1);
    EXPECT_EQ(Mouse()->profileRecords, 1);
    EXPECT_EQ(Mouse()->ProfileName(), list->GetCurrentUuid()) << "the device took the last choice";
    ASSERT_EQ(list->ReloadSnapshot(), 3);
    EXPECT_EQ(list->GetProfilePathAt(2), Mouse()->ProfilePath()) << "the third profile";
    Loop().AdvanceBy(2000);
    EXPECT_EQ(Mouse()->profileLoads, loads + 1);
}

// The lighting is put back exactly 5000 ms after the message. At 4999 ms no light state has been
// set. At 5000 ms there is one set, one save, one apply and one profile record, and the resulting
// light state equals the one read before the message.
TEST_F(MainWindowFixture, GameMessageWithOtherEffectReappliesTheLightingFiveSecondsLater)
{
    OpenWithConnectedMouse();
    CountingDevice& mouse = *Current();
    const LightInfoRecord before = mouse.Driver().LightState();
    const int states = mouse.lightStates;
    const int applies = mouse.applies;

    Post(ids.gameEvents[0], 3, 2);
    Loop().AdvanceBy(4999);
    EXPECT_EQ(mouse.lightStates, states) << "nothing shown before";
    EXPECT_EQ(mouse.profileRecords, 0);
    Loop().AdvanceBy(1);
    EXPECT_EQ(mouse.lightStates, states + 1);
    EXPECT_EQ(mouse.saves, 1);
    EXPECT_EQ(mouse.applies, applies + 1);
    EXPECT_EQ(mouse.profileRecords, 1);
    EXPECT_EQ(mouse.Driver().LightState(), before);
}

// `startMode` and `startSavedMode` seed the mouse's light state. `wParam` and `lParam` are posted
// as the third game event. The last three fields are the mode and saved mode expected right after
// the message, and the mode expected once `kGameLightingMs` has passed.
struct GameCase {
    const char* name;
    uint8_t startMode;
    uint8_t startSavedMode;
    ui::WParam wParam;
    ui::LParam lParam;
    uint8_t modeAfterMessage;
    uint8_t savedAfterMessage;
    uint8_t modeAfterRestore;
};

class GameLighting : public MainWindowFixture, public ::testing::WithParamInterface<GameCase> {};

// Sync lighting is switched on first, so the test can check that the restore switches it off. Two
// profile records are expected when the message changed the mode (the change and the restore), and
// one when it did not (only the re-apply).
TEST_P(GameLighting, ShowsTheEffectAndRestoresTheDevicesOwn)
{
    const GameCase& c = GetParam();
    OpenWithConnectedMouse();
    CountingDevice& mouse = *Current();
    LightInfoRecord start;
    start.mode = c.startMode;
    start.savedMode = c.startSavedMode;
    start.red = 0x40;
    mouse.SetLightState(start);
    mouse.SetSyncLighting(1);

    Post(ids.gameEvents[2], c.wParam, c.lParam);
    EXPECT_EQ(mouse.Driver().LightState().mode, c.modeAfterMessage);
    EXPECT_EQ(mouse.Driver().LightState().savedMode, c.savedAfterMessage);
    Loop().AdvanceBy(CMainWnd::kGameLightingMs);
    EXPECT_EQ(mouse.Driver().LightState().mode, c.modeAfterRestore);
    EXPECT_EQ(mouse.Driver().LightState().red, 0x40);
    EXPECT_EQ(mouse.SyncLighting(), 0);
    EXPECT_EQ(mouse.profileRecords, c.modeAfterMessage != c.startMode ? 2 : 1);
}

// Tracing the first row: the mode starts at 3 and the message with lParam 6 shows mode 6 while
// saving 3, and the restore brings back 3. A starting mode of 0 or 21 is saved as 1. A wParam of 1
// with nothing saved shows mode 5 but leaves the saved byte at 7. An lParam equal to `kModes`
// (10), or -1, leaves the mode at 3 with the saved byte at 0.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, GameLighting,
    ::testing::Values(
        GameCase{"start_saves_the_mode_and_restores_it", 3, 0, 0, 6, 6, 3, 3},
        GameCase{"mode_zero_is_saved_as_one", 0, 0, 0, 6, 6, 1, 1},
        GameCase{"mode_past_twenty_is_saved_as_one", 21, 0, 0, 6, 6, 1, 1},
        // Without a saved mode since the last restore, the stale byte is
        // not put back: the device's own mode comes back.
        GameCase{"kill_without_start_returns_to_the_devices_mode", 3, 7, 1, 5, 5, 7, 3},
        // Modes outside the device's list change nothing; the re-apply runs.
        GameCase{"mode_outside_the_list_changes_nothing", 3, 0, 0, CountingDevice::kModes, 3, 0, 3},
        GameCase{"negative_mode_changes_nothing", 3, 0, 2, -1, 3, 0, 3}),
    CaseName());

// The message at t=0 saves mode 2 and shows 4, and the kill at t=1000 shows 5. The restore is
// timed from the later message: the mode is still 5 at t=5999 and only returns to 2 at t=6000.
TEST_F(MainWindowFixture, GameRestoreAfterStartAndKillReturnsToTheSavedMode)
{
    OpenWithConnectedMouse();
    CountingDevice& mouse = *Current();
    LightInfoRecord start;
    start.mode = 2;
    mouse.SetLightState(start);

    Post(ids.gameEvents[0], 0, 4);
    Loop().AdvanceBy(1000);
    Post(ids.gameEvents[2], 1, 5);
    EXPECT_EQ(mouse.Driver().LightState().mode, 5);
    Loop().AdvanceBy(4999);
    EXPECT_EQ(mouse.Driver().LightState().mode, 5) << "each message restarts the wait";
    Loop().AdvanceBy(1);
    EXPECT_EQ(mouse.Driver().LightState().mode, 2);
}

// Mode 6 is shown on the mouse, after which the selection moves to the keyboard. The restore still
// goes to the mouse, the device the lighting was shown on, which gets mode 3 and its second
// profile record. The keyboard keeps its state exactly, including the stale saved 9, and gets no
// record.
TEST_F(TwoDevices, GameLightingReturnsToTheDeviceItWasShownOnAfterTheSelectionChanged)
{
    OpenWithBoth();
    Loop().AdvanceBy(1000); // both connected: their profiles are loaded
    CountingDevice& mouse = *Mouse();
    auto& keyboard = *Keyboard();
    LightInfoRecord mouseStart;
    mouseStart.mode = 3;
    mouse.SetLightState(mouseStart);
    // The keyboard's saved byte is stale: no game lighting was taken from it.
    LightInfoRecord keyboardStart;
    keyboardStart.mode = 2;
    keyboardStart.savedMode = 9;
    keyboard.SetLightState(keyboardStart);

    Post(ids.gameEvents[0], 0, 6);
    ASSERT_EQ(mouse.Driver().LightState().mode, 6);
    Select(1);
    ASSERT_EQ(window->CurrentDevice(), &keyboard);

    Loop().AdvanceBy(CMainWnd::kGameLightingMs);
    EXPECT_EQ(mouse.Driver().LightState().mode, 3) << "the mouse gets its own mode back";
    EXPECT_EQ(mouse.profileRecords, 2);
    EXPECT_EQ(keyboard.Driver().LightState(), keyboardStart) << "the keyboard showed no game lighting";
    EXPECT_EQ(keyboard.profileRecords, 0);

    // With nothing lit by a game since, the current device re-applies its own.
    Post(ids.gameEvents[1], 3, 0);
    Loop().AdvanceBy(CMainWnd::kGameLightingMs);
    EXPECT_EQ(keyboard.Driver().LightState(), keyboardStart);
    EXPECT_EQ(keyboard.profileRecords, 1);
    EXPECT_EQ(mouse.profileRecords, 2);
}

// `lightControl` is the expected switch value afterwards, and `text` is the expected status text,
// where null means the text read before the message is kept.
struct LightControlCase {
    const char* name;
    ui::WParam wParam;
    ui::LParam lParam;
    int lightControl;
    const char* text;
};

class LightControlMessage : public MainWindowFixture, public ::testing::WithParamInterface<LightControlCase> {};

// Only wParam 1 acts on the switch: lParam 0 releases control and lParam 1 takes it. A wParam of
// 2, or an lParam of 5, leaves the switch at 1, its value after opening. None of these messages
// adds a broadcast.
TEST_P(LightControlMessage, SetsTheSwitchOnlyForItsOwnWParam)
{
    const LightControlCase& c = GetParam();
    OpenWithMouse();
    const std::string textBefore = Find("control_light_status")->GetRawText();

    Post(ids.lightControl, c.wParam, c.lParam);
    EXPECT_EQ(window->LightControl(), c.lightControl);
    EXPECT_EQ(Mouse()->Driver().HostLighting(), c.lightControl);
    EXPECT_EQ(Find("control_light_status")->GetRawText(), c.text ? c.text : textBefore);
    EXPECT_EQ(link.broadcasts.size(), 1u) << "only the start-up broadcast";
}

INSTANTIATE_TEST_SUITE_P(MainWindow, LightControlMessage,
                         ::testing::Values(LightControlCase{"release", 1, 0, 0, "不控制灯光"},
                                           LightControlCase{"take", 1, 1, 1, "控制灯光"},
                                           LightControlCase{"wparam_2_is_ignored", 2, 0, 1, nullptr},
                                           LightControlCase{"unknown_state_is_ignored", 1, 5, 1, nullptr}),
                         CaseName());

// Each click toggles the switch and broadcasts the new owner state, so the link holds the start-up
// (1, 1), then (1, 0) for the release and (1, 1) for taking control again.
TEST_F(MainWindowFixture, LightStatusButtonTogglesAndBroadcasts)
{
    OpenWithMouse();
    window->GetPaintManager().ClickControl(Find("control_light_status"));
    Loop().RunPending();
    EXPECT_EQ(window->LightControl(), 0);
    EXPECT_EQ(Mouse()->Driver().HostLighting(), 0);
    EXPECT_EQ(Find("control_light_status")->GetText(), "Lighting off");
    window->GetPaintManager().ClickControl(Find("control_light_status"));
    Loop().RunPending();
    EXPECT_EQ(window->LightControl(), 1);
    const std::string owner(MessageNames::kLightOwner);
    EXPECT_EQ(link.broadcasts,
              (std::vector<apptest::RecordingLink::Broadcasted>{{owner, 1, 1}, {owner, 1, 0}, {owner, 1, 1}}));
}

// While suspended and released, the host-lighting flag is 0 and a game event sets no light state
// even after the full delay. Resuming keeps the released state. After control is taken while
// awake, suspending clears the devices' flag, and resuming sets it back to 1.
TEST_F(MainWindowFixture, SuspendAndResumeWhileReleasedLeaveTheDevicesReleased)
{
    OpenWithMouse();
    Post(ids.lightControl, 1, 0);

    Post(ui::Msg::PowerBroadcast, ui::Power::Suspend, 0);
    EXPECT_FALSE(window->IsAwake());
    EXPECT_EQ(Mouse()->Driver().HostLighting(), 0);
    // Asleep, the window leaves game events alone.
    Post(ids.gameEvents[0], 0, 4);
    Loop().AdvanceBy(CMainWnd::kGameLightingMs);
    EXPECT_EQ(Mouse()->lightStates, 0);

    Post(ui::Msg::PowerBroadcast, ui::Power::ResumeAutomatic, 0);
    EXPECT_TRUE(window->IsAwake());
    EXPECT_EQ(window->LightControl(), 0);
    EXPECT_EQ(Mouse()->Driver().HostLighting(), 0);

    // Taking control again after a suspend reaches the devices on resume.
    Post(ids.lightControl, 1, 1);
    Post(ui::Msg::PowerBroadcast, ui::Power::Suspend, 0);
    EXPECT_EQ(Mouse()->Driver().HostLighting(), 0);
    Post(ui::Msg::PowerBroadcast, ui::Power::ResumeAutomatic, 0);
    EXPECT_EQ(Mouse()->Driver().HostLighting(), 1);
}

struct MonitorCase {
    const char* name;
    int screenWidth;
    int screenHeight;
    int dpi;
    int width;
    int height;
};

class FitToMonitor : public MainWindowFixture, public ::testing::WithParamInterface<MonitorCase> {};

// The screen is reported at DPI 96, yet the fit picks the DPI from the screen's size. The
// 1920x1080 screen gets DPI 144 and 1500x960, centred at (210, 60). The 1366x768 screen gets
// 1000x640 at (183, 64). A 1500-wide screen stays at 96.
TEST_P(FitToMonitor, ScalesTheWorkingSizeAndCentres)
{
    const MonitorCase& c = GetParam();
    const ui::Rect screen{0, 0, c.screenWidth, c.screenHeight};
    platform.SetScreens({{screen, screen, 96}});
    OpenAndWaitForScan();

    window->FitToMonitor();
    EXPECT_EQ(window->CurrentDpi(), c.dpi);
    EXPECT_EQ(window->GetPaintManager().GetDpi(), c.dpi);
    const ui::Rect rect = window->GetWindowRect();
    EXPECT_EQ(rect.Width(), c.width);
    EXPECT_EQ(rect.Height(), c.height);
    EXPECT_EQ(rect.left, (c.screenWidth - c.width) / 2);
    EXPECT_EQ(rect.top, (c.screenHeight - c.height) / 2);
    EXPECT_TRUE(window->IsVisible());

    // Hidden in the tray it stays hidden; a second fit gives the same size.
    window->GetPaintManager().ClickControl(Find("closebtn"));
    window->FitToMonitor();
    EXPECT_FALSE(window->IsVisible());
    EXPECT_EQ(window->GetWindowRect(), rect);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, FitToMonitor,
                         ::testing::Values(MonitorCase{"full_hd", 1920, 1080, 144, 1500, 960},
                                           MonitorCase{"laptop", 1366, 768, 96, 1000, 640},
                                           MonitorCase{"just_below", 1500, 1080, 96, 1000, 640}),
                         CaseName());

// The window manager's close (Alt+F4) arrives as the system menu's close.
TEST_F(MainWindowFixture, WindowManagerCloseHidesToTheTray)
{
    // The system menu's close hides the window to the tray. The window is not destroyed, the loop
    // is not quitting, and detection keeps running.
    OpenAndWaitForScan();
    Post(ui::Msg::SysCommand, ui::SysCommand::Close, 0);
    EXPECT_FALSE(window->IsVisible());
    EXPECT_FALSE(window->IsDestroyed());
    EXPECT_FALSE(Loop().IsQuitting());
    EXPECT_TRUE(window->Workers().IsRunning(WorkerSlots::kDetectionSlot));
}

TEST_F(MainWindowFixture, TrayIconTogglesTheWindowAndItsMenuEndsTheProgram)
{
    OpenAndWaitForScan();
    // The start-up fit's timer runs first, so `shown` is the fitted rectangle that a later show
    // must come back to.
    Loop().AdvanceBy(CMainWnd::kFitToMonitorMs);
    const ui::Rect shown = window->GetWindowRect();
    window->GetPaintManager().ClickControl(Find("closebtn"));
    Loop().RunPending();
    ASSERT_FALSE(window->IsVisible());

    ui::HeadlessTrayIcon* tray = platform.LastTrayIcon();
    ASSERT_TRUE(tray->Click(ui::Msg::LeftButtonUp));
    Loop().RunPending();
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(window->GetWindowRect(), shown) << "back at the same size, centred";
    ASSERT_TRUE(tray->Click(ui::Msg::LeftButtonUp));
    Loop().RunPending();
    EXPECT_FALSE(window->IsVisible());

    // A right click opens no menu straight away. Only after `kTrayMenuMs` does a new popup host
    // appear holding the settings, about and exit items. "exit" destroys the window, removes the
    // tray icon, stops detection and quits, and its last broadcast hands the light back with (1,
    // 0).
    ASSERT_TRUE(tray->Click(ui::Msg::RightButtonUp));
    Loop().RunPending();
    const size_t windows = platform.Hosts().size();
    Loop().AdvanceBy(CMainWnd::kTrayMenuMs);
    ASSERT_EQ(platform.Hosts().size(), windows + 1) << "the menu opens 10 ms later";
    ui::HeadlessWindowHost* menu = platform.Hosts().back();
    ASSERT_TRUE(menu->IsPopup());
    ASSERT_NE(menu->Window().GetPaintManager().FindControl("setwnd_menu"), nullptr);
    ASSERT_NE(menu->Window().GetPaintManager().FindControl("about_menu"), nullptr);
    menu->Window().GetPaintManager().ClickControl(menu->Window().GetPaintManager().FindControl("exit"));
    Loop().RunPending();
    EXPECT_TRUE(window->IsDestroyed());
    EXPECT_EQ(window->Tray(), nullptr);
    EXPECT_FALSE(window->Workers().IsRunning(WorkerSlots::kDetectionSlot));
    EXPECT_TRUE(Loop().IsQuitting()) << "the program ends";
    ASSERT_FALSE(link.broadcasts.empty());
    EXPECT_EQ(link.broadcasts.back(), (apptest::RecordingLink::Broadcasted{std::string(MessageNames::kLightOwner), 1, 0}))
        << "the lighting is handed back";
}

TEST_F(MainWindowFixture, FirstRunAppliesTheLocalesLanguageAndRemembersIt)
{
    // Each fixture gets a fresh temporary home, so no language is stored yet. The locale alone
    // picks index 5, and the id for that language (1031) is written back to the settings.
    ScopedEnv all("LC_ALL", "de_DE.UTF-8");
    Open(false);
    EXPECT_EQ(window->LanguageIndex(), 5);
    EXPECT_EQ(Find("nodevice_ok_btn")->GetText(), "OK");
    EXPECT_EQ(Find("nodevice_title")->GetText(), "Kein Gerät verbunden");
    EXPECT_EQ(SettingsStore().ReadInt(LanguageConfig::kSettingName), 1031);
}

TEST_F(MainWindowFixture, RememberedLanguageAndItsFontsApplyAtStart)
{
    ScopedEnv all("LC_ALL", "C");
    // A stored id of 2052 wins over the "C" locale and gives index 0 with that language's default
    // font (slot -1, size 14). `ApplyLanguage(70)` names no entry in the list, so it leaves both
    // the texts and the stored id as they were.
    ASSERT_TRUE(SettingsStore().WriteInt(LanguageConfig::kSettingName, 2052));
    Open(false);
    EXPECT_EQ(window->LanguageIndex(), 0);
    EXPECT_EQ(Find("nodevice_ok_btn")->GetText(), "确定");
    EXPECT_EQ(window->GetPaintManager().GetFont(-1), (ui::FontInfo{"汉仪菱心体简", 14}));

    // A language the list does not have keeps the texts and the remembered
    // choice.
    window->ApplyLanguage(70);
    EXPECT_EQ(Find("nodevice_ok_btn")->GetText(), "确定");
    EXPECT_EQ(SettingsStore().ReadInt(LanguageConfig::kSettingName), 2052);
}

// A child window (settings, about, ...) as its opener registers it.
class ChildWindow : public uitest::TestWindow {
public:
    // The child window loads an ordinary skin page. `Received` matches a message only when its id,
    // wParam and lParam all equal the recorded one.
    ChildWindow() : TestWindow("XML\\CustomControlXML\\MpDevicePower.xml") {}
    bool Received(ui::MessageId id, ui::WParam wParam, ui::LParam lParam) const
    {
        return std::any_of(messages.begin(), messages.end(), [&](const Message& m) {
            return m.id == id && m.wParam == wParam && m.lParam == lParam;
        });
    }
};

TEST_F(MainWindowFixture, MessagesForTheWindowItselfAndItsChildWindows)
{
    ScopedEnv all("LC_ALL", "C"); // the first run starts in English
    // The settings and about windows are registered as child windows, so the main window forwards
    // some messages to them and closes them when it goes to the tray. Update progress goes to the
    // settings window only, while a language change reaches both.
    Open(false);
    ChildWindow settings;
    ChildWindow about;
    ASSERT_TRUE(settings.Open());
    ASSERT_TRUE(about.Open());
    window->SetChildWindow(CMainWnd::ChildWindow::Settings, settings.GetHandle());
    window->SetChildWindow(CMainWnd::ChildWindow::About, about.GetHandle());

    Post(ui::Msg::ShowProgress, 0, 0);
    EXPECT_TRUE(Find("setting_progress")->IsVisible());

    Find("setbtn")->SetForeImage("common/window/light.png");
    Post(ui::Msg::ClearUpdateBadge, 0, 0);
    EXPECT_EQ(Find("setbtn")->GetForeImage(), "");

    // The firmware update tool's progress goes on to the settings window only.
    Post(ids.updateProgress, 7, 42);
    EXPECT_TRUE(settings.Received(ids.updateProgress, 7, 42));
    EXPECT_FALSE(about.Received(ids.updateProgress, 7, 42));

    // The settings window's language choice: the texts of the window and of
    // the device pages change, the choice is remembered and passed on.
    ASSERT_EQ(Find("nodevice_ok_btn")->GetText(), "OK");
    Post(ui::Msg::LanguageChanged, 0, 0);
    EXPECT_EQ(window->LanguageIndex(), 0);
    EXPECT_EQ(Find("nodevice_ok_btn")->GetText(), "确定");
    // The device pages change their texts along with the main window, so the mouse page's title
    // follows the new language.
    EXPECT_EQ(window->GetPaintManager().FindSubControlByName(Mouse(), "mouse_page_title")->GetText(), "鼠标");
    EXPECT_EQ(SettingsStore().ReadInt(LanguageConfig::kSettingName), 2052);
    EXPECT_TRUE(settings.Received(ui::Msg::LanguageChanged, 0, 0));
    EXPECT_TRUE(about.Received(ui::Msg::LanguageChanged, 0, 0));

    // Closing to the tray closes the child windows.
    window->ShowWindow(true);
    window->GetPaintManager().ClickControl(Find("closebtn"));
    Loop().RunPending();
    EXPECT_TRUE(settings.IsDestroyed());
    EXPECT_TRUE(about.IsDestroyed());
    // A closed child's handle no longer reaches anything.
    Post(ids.updateProgress, 8, 0);
    EXPECT_FALSE(settings.Received(ids.updateProgress, 8, 0));
}

TEST_F(MainWindowFixture, ActivationAndThePointerReachTheDevices)
{
    Open(false);
    // Every one of these messages sets the same active flag on both the mouse page and the
    // keyboard page. Activation and hover set it to 1, and deactivation and leave set it to 0.
    // This holds even while the window is suspended.
    const auto active = [&](int flag) {
        return Mouse()->WindowActive() == flag && window->Keyboards().at(0)->WindowActive() == flag;
    };
    Post(ui::Msg::Activate, 1, 0);
    EXPECT_TRUE(active(1));
    Post(ui::Msg::Activate, 0, 0);
    EXPECT_TRUE(active(0));
    Post(ui::Msg::MouseHover, 0, 0);
    EXPECT_TRUE(active(1));
    Post(ui::Msg::MouseLeave, 0, 0);
    EXPECT_TRUE(active(0));
    // Asleep too.
    Post(ui::Msg::PowerBroadcast, ui::Power::Suspend, 0);
    Post(ui::Msg::Activate, 1, 0);
    EXPECT_TRUE(active(1));
}

TEST_F(MainWindowFixture, WindowButtonsMinimiseMaximiseRestoreAndDismiss)
{
    OpenAndWaitForScan();
    // `ASSERT_*` inside this lambda returns from the lambda only, so the test continues to the
    // next `click`. Each button is made visible before the click because `ClickControl` is
    // expected to return true for it.
    const auto click = [&](const char* name) {
        ui::Control* button = Find(name);
        ASSERT_NE(button, nullptr) << name;
        // The skin hides the buttons a fixed-size window does not offer.
        button->SetVisible(true);
        ASSERT_TRUE(window->GetPaintManager().ClickControl(button)) << name;
        Loop().RunPending();
    };
    click("minbtn");
    EXPECT_TRUE(Host().IsMinimized());
    EXPECT_FALSE(window->IsVisible());
    Post(ui::Msg::SysCommand, ui::SysCommand::Restore, 0);
    click("maxbtn");
    EXPECT_TRUE(Host().IsMaximized());
    click("restorebtn");
    EXPECT_FALSE(Host().IsMaximized());
    EXPECT_FALSE(Host().IsMinimized());
    EXPECT_TRUE(window->IsVisible());

    // "OK" on the empty state hides the window; the program keeps running.
    click("nodevice_ok_btn");
    EXPECT_FALSE(window->IsVisible());
    EXPECT_FALSE(window->IsDestroyed());
}

TEST_F(MainWindowFixture, SecondCopyRestoresAMinimisedWindow)
{
    OpenAndWaitForScan();
    Host().Minimize();
    ASSERT_FALSE(window->IsVisible());
    // lParam 1 (the second copy) restores the minimised host as well as showing it and making it
    // top-most.
    Post(ids.activateInstance, 0, 1);
    EXPECT_FALSE(Host().IsMinimized());
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(Host().IsTopMost());
}

TEST_F(TwoDevices, WirelessOnlineMessagesShowAndHideTheEntries)
{
    // For `WirelessOnline`, wParam is the kind row and lParam is 1 for online and 0 for offline.
    // When the current device goes offline, the other visible device is selected. A device that
    // comes back online is only shown, unless nothing is selected at that moment.
    OpenWithBoth();
    auto* keyboard = Keyboard();
    const auto visible = [&](size_t entry) { return window->SelectorEntries().at(entry)->IsOwnVisible(); };

    // The mouse (kind row 0) goes offline: the keyboard takes the selection.
    Post(ui::Msg::WirelessOnline, 0, 0);
    EXPECT_FALSE(visible(0));
    EXPECT_EQ(window->CurrentDevice(), keyboard);
    // Back online it shows without taking the selection.
    Post(ui::Msg::WirelessOnline, 0, 1);
    EXPECT_TRUE(visible(0));
    EXPECT_EQ(window->CurrentDevice(), keyboard);

    // Both rows offline gives (-1, 0), the empty state and no current device. After the keyboard's
    // return, an unknown row 7 leaves the pair at (1, 1).
    Post(ui::Msg::WirelessOnline, 1, 0);
    Post(ui::Msg::WirelessOnline, 0, 0);
    EXPECT_EQ(window->CountPresent(), std::make_pair(-1, 0));
    EXPECT_TRUE(Find("No_device_Link")->IsVisible());
    EXPECT_EQ(window->CurrentDevice(), nullptr);
    // The first to come back is selected.
    Post(ui::Msg::WirelessOnline, 1, 1);
    EXPECT_EQ(window->CurrentDevice(), keyboard);
    EXPECT_FALSE(Find("No_device_Link")->IsVisible());

    // A kind row without a page set changes nothing.
    Post(ui::Msg::WirelessOnline, 7, 0);
    EXPECT_EQ(window->CountPresent(), std::make_pair(1, 1));
}

TEST_F(MainWindowFixture, DisplayAndDpiChangesFitTheWindow)
{
    const ui::Rect screen{0, 0, 1920, 1080};
    platform.SetScreens({{screen, screen, 96}});
    OpenAndWaitForScan();
    EXPECT_EQ(window->DisplayChanged(), 0);

    // A display change runs the fit immediately and counts one change. The 1920x1080 screen gives
    // 1500x960, centred at (210, 60).
    Post(ui::Msg::DisplayChange, 0, 0);
    EXPECT_EQ(window->DisplayChanged(), 1) << "kept for the second fit";
    EXPECT_EQ(window->GetWindowRect(), (ui::Rect{210, 60, 1710, 1020}));

    // The system suggests the rectangle for the new DPI: the window takes
    // its size, centred, and lays out at that DPI.
    const ui::Rect suggested{300, 200, 300 + 2000, 200 + 1280};
    // Both halves of wParam carry 192. The suggested rectangle supplies only the size, 2000x1280,
    // and the window is centred on the screen rather than on that rectangle: (1920-2000)/2 = -40
    // and (1080-1280)/2 = -100.
    Post(ui::Msg::DpiChanged, 192 | 192 << 16, reinterpret_cast<ui::LParam>(&suggested));
    EXPECT_EQ(window->GetPaintManager().GetDpi(), 192);
    EXPECT_EQ(window->GetWindowRect(), (ui::Rect{-40, -100, 1960, 1180}));
}

TEST_F(MainWindowFixture, LanguageMessageSwitchesTextsAndFontsAtOnceAndTellsTheDevices)
{
    // Under an English locale the index is 1. Each row then changes the texts, font slot 2 (size
    // 18), the default slot -1 (size 14) and the stored id all at once. Every message also makes
    // each device page reload its texts exactly once more, so both pages' counts equal the number
    // of rows sent so far.
    ScopedEnv all("LC_ALL", "en_US.UTF-8");
    Open(false);
    ASSERT_EQ(window->LanguageIndex(), 1);
    EXPECT_EQ(window->GetPaintManager().GetFont(2), (ui::FontInfo{"Verdana Unicode MS", 18}));
    struct Case {
        int index;
        const char* okText;
        const char* face;
        int id;
    };
    const Case cases[] = {
        {15, "ตกลง", "Noto Sans Thai", 1054},
        {2, "確定", "Noto Sans CJK TC Regular", 1028},
        {9, "ОК", "Verdana Unicode MS", 1049},
        {5, "OK", "Verdana Unicode MS", 1031},
        {0, "确定", "汉仪菱心体简", 2052},
    };
    int reloads = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.index);
        Post(ui::Msg::LanguageChanged, static_cast<ui::WParam>(row.index), 0);
        EXPECT_EQ(window->LanguageIndex(), row.index);
        EXPECT_EQ(Find("nodevice_ok_btn")->GetText(), row.okText);
        EXPECT_EQ(window->GetPaintManager().GetFont(2), (ui::FontInfo{row.face, 18}));
        EXPECT_EQ(window->GetPaintManager().GetFont(-1), (ui::FontInfo{row.face, 14}));
        EXPECT_EQ(SettingsStore().ReadInt(LanguageConfig::kSettingName), row.id);
        ++reloads;
        for (CKestrelUSBDevice* device : {window->Mice().at(0), window->Keyboards().at(0)})
            EXPECT_EQ(apptest::CountsOf(device).textReloads, reloads) << "each page sets its texts again";
    }
    // An id German lacks would show the English text, then the id itself.
    EXPECT_EQ(ui::ResourceManager::Instance().Translate("no_such_text_id"), "no_such_text_id");
}

TEST_F(MainWindowFixture, AboutMenuOpensTheAboutBoxOnceAndItFollowsTheLanguage)
{
    ScopedEnv all("LC_ALL", "C");
    Open(false);
    // Lists every registered window that is an about box.
    auto aboutBoxes = [] {
        std::vector<CAboutWnd*> found;
        for (ui::WindowHandle handle : ui::WindowRegistry::Instance().AllWindows())
            if (auto* about = dynamic_cast<CAboutWnd*>(ui::WindowRegistry::Instance().Find(handle)))
                found.push_back(about);
        return found;
    };
    // The about box runs modally: this call returns only after the box has closed. The checks
    // therefore run inside the box's loop through `Loop().Post`, and `ran` proves that they ran.
    auto chooseAbout = [this] {
        ui::MenuCommandRecord record{"about_menu", {}, {}};
        ui::SendMessage(window->GetHandle(), ui::Msg::MenuCommand, reinterpret_cast<ui::WParam>(&record), 0);
    };
    bool ran = false;
    Loop().Post([&] {
        ran = true;
        ASSERT_EQ(aboutBoxes().size(), 1u);
        CAboutWnd& about = *aboutBoxes()[0];
        auto version = [&] { return about.GetPaintManager().FindControl("software_ver_label")->GetText(); };
        EXPECT_EQ(version(), "Version V0102") << "the version follows the label directly";
        EXPECT_EQ(about.GetWindowRect().Width(), 800);
        EXPECT_FALSE(window->IsEnabled()) << "modal";
        EXPECT_EQ(about.GetPaintManager().FindControl("homepage_btn"), nullptr);

        chooseAbout();
        EXPECT_EQ(aboutBoxes().size(), 1u) << "opened once";

        Post(ui::Msg::LanguageChanged, 0, 0);
        EXPECT_EQ(version(), "版本：V0102");
        EXPECT_EQ(about.GetPaintManager().FindControl("about_copyright")->GetText(), "© Veltrane 保留所有权利。");

        // The window manager's close button.
        about.DispatchMessage(ui::Msg::SysCommand, ui::SysCommand::Close, 0);
    });
    chooseAbout();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(aboutBoxes().empty());
    EXPECT_FALSE(window->IsDestroyed()) << "the program runs on";
    EXPECT_FALSE(Loop().IsQuitting());
    EXPECT_TRUE(window->IsEnabled());

    // Closed, it opens again.
    Loop().Post([&] {
        ASSERT_EQ(aboutBoxes().size(), 1u);
        aboutBoxes()[0]->GetPaintManager().ClickControl(aboutBoxes()[0]->GetPaintManager().FindControl("closebtn"));
    });
    chooseAbout();
    EXPECT_TRUE(aboutBoxes().empty());
}

TEST_F(MainWindowFixture, ToolQueryReportsTheVersionAndDeviceKinds)
{
    Open(false);
    // A tool query produces exactly one report, sent through the link with the tool-report
    // copy-data id and carrying the version's report block.
    Post(ids.toolQuery, 0, 0);
    ASSERT_EQ(link.reports.size(), 1u);
    EXPECT_EQ(link.reports[0].first, kToolReportCopyDataId);
    EXPECT_EQ(link.reports[0].second, BuildToolReport(kToolReportVersion));
}

TEST_F(MainWindowFixture, ShutdownLeavesAStuckWorkerBehindWithinItsBound)
{
    OpenAndWaitForScan();
    // The release flag is held in a `shared_ptr` captured by value, so the worker that outlives
    // the window's shutdown still reads valid memory until it sees the flag.
    auto release = std::make_shared<std::atomic<bool>>(false);
    ASSERT_TRUE(window->Workers().Start(3, [release](const StopEvent&, ThreadGate&) {
        while (!release->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }));
    // Slot 3 accepts only one running worker, so a second start there fails while the first still
    // loops.
    ASSERT_FALSE(window->Workers().Start(3, [](const StopEvent&, ThreadGate&) {})) << "the slot is busy";

    const auto start = std::chrono::steady_clock::now();
    // `DestroyWindow` waits at least one `kStopTimeoutMs` for the stuck worker and less than
    // three, then gives up on it. Detection stops and the loop quits. Only after that is the
    // worker released so that its thread can end.
    window->DestroyWindow();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(WorkerSlots::kStopTimeoutMs));
    EXPECT_LT(waited, std::chrono::milliseconds(3 * WorkerSlots::kStopTimeoutMs))
        << "one stuck worker costs one bound, not the whole shutdown";
    EXPECT_FALSE(window->Workers().IsRunning(WorkerSlots::kDetectionSlot));
    EXPECT_TRUE(Loop().IsQuitting());
    release->store(true);
}

} // namespace
