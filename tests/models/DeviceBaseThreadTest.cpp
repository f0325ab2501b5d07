/*
 * Tests the timed and threaded behaviour of the device page on the counting mouse. The connect
 * timer retries through a receiver whose mouse is off, the page goes online and starts the light
 * thread once the mouse is on, and the link watch takes it offline again. Route switches between
 * receiver and cable return timer plans that the tests check. A settings-change notification
 * starts the read-settings timer, and notification threads end on device removal or interface
 * close. The light thread steps only while the command channel is open, and sleeps on a steady
 * colour. Timers run on the fixture's simulated loop through AdvanceBy; thread work is awaited by
 * real-time polling bounded by five minutes.
 */
#include "tests/models/DevicePageFixture.h"
#include "tests/device/TraceCapture.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The link state and the light thread, on the mouse.
using DeviceThreads = DevicePageFixtureOf<CountingMouse>;

// Counts the records whose command is 0xAA, which this file counts as link checks.
size_t LinkChecks(const SimFirmware& firmware)
{
    size_t count = 0;
    for (const auto& record : firmware.Commands())
        count += record.command == 0xAA;
    return count;
}

TEST_F(DeviceThreads, ReceiverWithTheMouseOffStaysOfflineAndRetriesEvery3Seconds)
{
    SimFirmware& receiver = *devices.Plug("mouse-receiver");
    receiver.SetWirelessDeviceOn(false);
    ASSERT_TRUE(device->OpenCommandInterface(Entry(6, SimDevices::CommandPath("mouse-receiver"))));
    // The first connect attempt is due after 500 ms.
    entry->Apply({std::nullopt, {{EntryTimer::kConnect, 500}}});

    // Firings at 500, 3500 and 6500 ms give three connect tries and three link checks, and the
    // page never goes online.
    Loop().AdvanceBy(500 + 3000 + 3000);
    EXPECT_EQ(entry->Fired(EntryTimer::kConnect), 3u);
    EXPECT_EQ(LinkChecks(receiver), 3u);
    EXPECT_TRUE(entry->onlineChanges.empty());
    EXPECT_EQ(device->IsLinkUp(), 0);
    EXPECT_FALSE(device->Driver().IsLightThreadRunning());

    // Switched on, it is online within one retry period and connects.
    receiver.SetWirelessDeviceOn(true);
    Loop().AdvanceBy(3000);
    EXPECT_EQ(entry->onlineChanges, std::vector<bool>{true});
    EXPECT_TRUE(device->Driver().IsLightThreadRunning());
    Loop().AdvanceBy(500);
    EXPECT_EQ(entry->Fired(EntryTimer::kPowerStatus), 1u);  // 50 ms after connecting
    // 5 ms after; then only when the frame changes (nothing is loaded here).
    EXPECT_EQ(entry->Fired(EntryTimer::kLightTick), 1u);
    // The fourth firing is the retry at 9500 ms that found the mouse on.
    EXPECT_EQ(entry->Fired(EntryTimer::kConnect), 4u);

    // The link watch takes it offline when the mouse goes off again.
    receiver.SetWirelessDeviceOn(false);
    // 1500 ms covers one link-watch firing, and the light tick does not fire again.
    Loop().AdvanceBy(1500);
    EXPECT_EQ(entry->Fired(EntryTimer::kLinkWatch), 1u);
    EXPECT_EQ(entry->Fired(EntryTimer::kLightTick), 1u);
    EXPECT_EQ(entry->onlineChanges, (std::vector<bool>{true, false}));
}

TEST_F(DeviceThreads, PluggingTheCableKeepsTheObjectAndSwitchesRouteAndLightTick)
{
    SimFirmware& receiver = *devices.Plug("mouse-receiver");
    ASSERT_TRUE(device->OpenCommandInterface(Entry(6, SimDevices::CommandPath("mouse-receiver"))));
    device->SetHostLighting(1);
    device->SetLightState(LightInfoRecord{3, 4, 4, 0, 0, 9, 8, 7}); // static
    // Through the receiver, the tick sends no light packet and reschedules itself after 500 ms.
    device->RunLightTick();
    EXPECT_TRUE(device->Driver().ViaReceiver());
    EXPECT_EQ(device->RunEntryTimer(EntryTimer::kLightTick, true).timers,
              (std::vector<EntryTimerPlan::Start>{{EntryTimer::kLightTick, 500}}));
    EXPECT_TRUE(receiver.LightPackets().empty());

    SimFirmware& cable = *devices.Plug("mouse");
    const EntryTimerPlan plan = device->SwitchRoute(Entry(4, SimDevices::CommandPath("mouse")));
    // The cable route returns true with a connect timer due after 500 ms.
    EXPECT_EQ(plan, (EntryTimerPlan{true, {{EntryTimer::kConnect, 500}}}));
    EXPECT_FALSE(device->Driver().ViaReceiver());
    EXPECT_TRUE(device->Driver().IsCommandOpen());
    // Sent at once; the same frame goes out again as a keep-alive a second later.
    EXPECT_EQ(device->RunEntryTimer(EntryTimer::kLightTick, true).timers,
              (std::vector<EntryTimerPlan::Start>{{EntryTimer::kLightTick, 1000}}));
    ASSERT_EQ(cable.LightPackets().size(), 1u);
    // Integer division gives 9 · 255 / 256 = 2295 / 256 = 8.
    EXPECT_EQ(cable.LightPackets()[0].packet.payload[0], 9 * 255 / 256);

    // The cable pulled: back to the receiver, the link watch follows.
    devices.Unplug("mouse");
    // Back on the receiver, the plan carries no flag and starts the link watch after 2000 ms.
    EXPECT_EQ(device->SwitchRoute(Entry(6, SimDevices::CommandPath("mouse-receiver"))),
              (EntryTimerPlan{std::nullopt, {{EntryTimer::kLinkWatch, 2000}}}));
    EXPECT_TRUE(device->Driver().ViaReceiver());
    // The first try found the link up, then the power status read checked it.
    EXPECT_EQ(LinkChecks(receiver), 2u);
}

TEST_F(DeviceThreads, SettingsChangedOnTheDeviceStartTheReadSettingsTimer)
{
    TraceCapture trace;
    SimFirmware& mouse = *devices.Plug("mouse");
    ASSERT_TRUE(device->OpenNotificationInterface(Entry(5, SimDevices::NotificationPath("mouse"))));
    EXPECT_TRUE(device->Driver().IsNotificationListening(false));
    ASSERT_TRUE(mouse.ChangeSettingsOnDevice(1, {3}));
    // The notification thread reports the change asynchronously, so the test waits until the
    // window holds the timer.
    ASSERT_TRUE(Loop().WaitUntil([&] { return window.GetPaintManager().HasTimer(entry, EntryTimer::kReadSettings); }));
    // 50 ms later, the timer has fired once.
    Loop().AdvanceBy(50);
    EXPECT_EQ(entry->Fired(EntryTimer::kReadSettings), 1u);
    // The line of this event alone, not the one every report gets.
    EXPECT_TRUE(trace.Contains("接收到自动添加设备的同步信息要求\n"));

    // Another event reaches the window and starts nothing.
    const auto heardEvents = [&] {
        return std::count_if(window.messages.begin(), window.messages.end(),
                             [](const auto& message) { return message.id == ui::Msg::DeviceNotification; });
    };
    ASSERT_EQ(heardEvents(), 1);
    // A button press also reaches the window as a device notification.
    mouse.PressButton();
    ASSERT_TRUE(Loop().WaitUntil([&] { return heardEvents() == 2; }));
    EXPECT_FALSE(window.GetPaintManager().HasTimer(entry, EntryTimer::kReadSettings));
}

TEST_F(DeviceThreads, RemovedDeviceEndsTheBlockedNotificationThreadWhenTheObjectGoes)
{
    TraceCapture trace;
    devices.Plug("mouse");
    std::unique_ptr<CKestrelUSBDevice> standalone(MakeDevice<CKestrelMouseDevice>());
    ASSERT_TRUE(standalone->OpenNotificationInterface(Entry(5, SimDevices::NotificationPath("mouse"))));
    // Waits until the thread is blocked inside its read, so the removal and the destruction act on
    // a blocked thread.
    ASSERT_TRUE(devices.Backend().WaitUntilReaderWaits(SimDevices::NotificationPath("mouse"), 5min)); // in its read
    devices.Unplug("mouse");
    // Destroying the object must end the thread: both exit lines appear and the third text never
    // does.
    standalone.reset();
    EXPECT_TRUE(trace.Contains("MS 设备同步线程设定退出"));
    EXPECT_TRUE(trace.Contains("线程退出：：对象处于激发状态\n"));
    EXPECT_FALSE(trace.Contains("超时"));
}

TEST_F(DeviceThreads, ClosingTheInterfaceEndsAReadWithoutLimit)
{
    devices.Plug("mouse-receiver");
    const DeviceIdentity receiverEntry = Entry(7, SimDevices::NotificationPath("mouse-receiver"));
    ASSERT_TRUE(device->OpenNotificationInterface(receiverEntry));
    // The receiver entry opens the receiver notification channel, not the device one.
    EXPECT_TRUE(device->Driver().IsNotificationOpen(true));
    EXPECT_FALSE(device->Driver().IsNotificationOpen(false));
    ASSERT_TRUE(devices.Backend().WaitUntilReaderWaits(receiverEntry.devicePath, 5min)); // in its read without limit
    // Closing must end the read that has no time limit, and reopening starts listening again.
    device->CloseNotificationInterface(kKindMouseReceiver);
    EXPECT_FALSE(device->Driver().IsNotificationListening(true));
    ASSERT_TRUE(device->ReopenNotificationInterface(receiverEntry));
    EXPECT_TRUE(device->Driver().IsNotificationListening(true));
}

TEST_F(DeviceThreads, LightThreadStepsWhileTheChannelIsOpenAndStopsOnRequest)
{
    TraceCapture trace;
    devices.Plug("mouse");
    // Gives the light thread a millisecond clock in real time.
    device->Driver().SetClock([] { return static_cast<uint32_t>(Clock::now().time_since_epoch() / 1ms); });
    device->SetLightState(LightInfoRecord{1, 4, 4, 0, 0, 0, 0, 0}); // spectrum, a step every tick
    device->StartLightThread();
    // No step happens while the command channel is closed, even with the thread running.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(device->Driver().Counters().step, 0); // the channel is closed: nothing runs

    ASSERT_TRUE(device->OpenCommandInterface(Entry(4, SimDevices::CommandPath("mouse"))));
    const auto deadline = Clock::now() + 5min;
    // Polls until five steps have run, bounded by the deadline.
    while (device->Driver().Counters().step < 5 && Clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_GE(device->Driver().Counters().step, 5);
    device->Driver().StopLightThread();
    EXPECT_FALSE(device->Driver().IsLightThreadRunning());
    EXPECT_TRUE(trace.Contains("MS灯光线程设定退出"));
    EXPECT_TRUE(trace.Contains("线程退出：：对象处于激发状态\n"));
}

TEST_F(DeviceThreads, SteadyColourLetsTheLightThreadSleepUntilTheStateChanges)
{
    CountingMouse& counting = *device;
    devices.Plug("mouse");
    ASSERT_TRUE(device->OpenCommandInterface(Entry(4, SimDevices::CommandPath("mouse"))));
    device->SetLightState(LightInfoRecord{3, 4, 4, 0, 0, 1, 2, 3}); // static, a step every tick
    device->StartLightThread();
    const auto waitFor = [&](int steps) {
        const auto deadline = Clock::now() + 5min;
        while (counting.staticSteps < steps && Clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        return counting.staticSteps.load();
    };
    // A steady colour takes one step, and the count stays at 1 across the following sleep.
    EXPECT_EQ(waitFor(1), 1);
    std::this_thread::sleep_for(200ms); // some 13 ticks
    EXPECT_EQ(counting.staticSteps, 1);

    // Changing the colour wakes the thread for exactly one more step.
    device->SetLightState(LightInfoRecord{3, 4, 4, 0, 0, 7, 8, 9});
    EXPECT_EQ(waitFor(2), 2);
    // The new colour comes back with 255 as its fourth field.
    EXPECT_EQ(LedColour::Unpack(device->GetLedColour(0)), (LedColour{7, 8, 9, 255}));
    device->Driver().StopLightThread();
}

} // namespace
