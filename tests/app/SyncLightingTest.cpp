// Synchronised lighting on the main window, headless, with the simulated
// mouse, keyboard and mouse pad: "deng_same_mode", the effect steps on a
// virtual clock, the selector's marks and the thread's life.

#include "tests/app/MainWindowFixture.h"

#include "app/sync/SyncLighting.h"
#include "tests/device/TraceCapture.h"
#include "ui/Option.h"
#include "ui/PaintManager.h"

namespace apptest {
namespace {

// Drives the main window with simulated devices plugged in. The helpers that click or select run
// the loop's pending work before returning, so assertions made right after them see the results.
class SyncLightingOnWindow : public MainWindowFixture {
protected:
    // Mouse and pad (and the keyboard with `keyboard`) shown and connected,
    // the mouse selected.
    void OpenWithDevices(bool keyboard, bool thread)
    {
        // Devices are plugged before the window opens. Their selector entries are then awaited by
        // index: 0 for the mouse, 2 for the pad and 1 for the keyboard.
        devices.Plug("mouse");
        devices.Plug("mousepad");
        if (keyboard)
            devices.Plug("keyboard");
        Open(true, thread);
        ASSERT_TRUE(WaitForEntry(0));
        ASSERT_TRUE(WaitForEntry(2));
        if (keyboard) {
            ASSERT_TRUE(WaitForEntry(1));
        }
        // One virtual second lets the pad's command channel open, which the next assertion
        // requires before any lighting reaches the pad.
        Loop().AdvanceBy(1000);
        ASSERT_TRUE(Pad()->Driver().IsCommandOpen());
        Select(Ms());
    }
    // at(0) throws std::out_of_range when no device of that kind is connected, so these are used
    // only after the matching entry has been awaited.
    CKestrelUSBDevice* Ms() { return window->Mice().at(0); }
    CKestrelUSBDevice* Pad() { return window->MousePads().at(0); }
    CKestrelUSBDevice* Keyboard() { return window->Keyboards().at(0); }
    // A linear scan of the selector's entries by device pointer; it returns nullptr when the
    // device has no entry.
    CDeviceOptionUI* EntryOf(const CKestrelUSBDevice* device)
    {
        for (CDeviceOptionUI* entry : window->SelectorEntries())
            if (entry->Device() == device)
                return entry;
        return nullptr;
    }
    void Select(CKestrelUSBDevice* device)
    {
        // Looks up the option named "device_select" inside the device's entry. Selecting it and
        // running pending work makes the window switch pages, which the last line checks.
        auto* select = dynamic_cast<ui::Option*>(
            window->GetPaintManager().FindSubControlByName(EntryOf(device), "device_select"));
        select->Selected(true);
        Loop().RunPending();
        ASSERT_EQ(window->CurrentDevice(), device);
    }
    // "deng_same_mode" on the current device's lighting page.
    void SameMode()
    {
        // The button is looked up under the current device, so Select must run first to act from
        // another device's page.
        ui::Control* button = window->GetPaintManager().FindSubControlByName(window->CurrentDevice(), "deng_same_mode");
        ASSERT_NE(button, nullptr);
        window->GetPaintManager().SendNotify(button, "click");
        Loop().RunPending();
    }
    // Flattens a record in the same field order the tests use in their LightInfoRecord
    // initialisers, so expected values can be written as plain arrays.
    static std::array<int, 8> Shown(const LightInfoRecord& light)
    {
        return {light.mode, light.brightness, light.speed, light.direction,
                light.multiColor, light.red, light.green, light.blue};
    }
    // Every LED of every device given, as one list.
    static std::vector<uint32_t> Frames(std::initializer_list<CKestrelUSBDevice*> list)
    {
        // Colours are appended device by device in the order given, LED 0 first, so frames[0] is
        // the first device's first LED.
        std::vector<uint32_t> frames;
        for (CKestrelUSBDevice* device : list)
            for (int led = 0; led < static_cast<int>(device->Driver().LedCount()); ++led)
                frames.push_back(device->GetLedColour(led));
        return frames;
    }
};

TEST_F(SyncLightingOnWindow, SameModeOnTheMouseWalksEveryOpenDeviceAndMarksTheirEntries)
{
    OpenWithDevices(false, false);
    EXPECT_FALSE(window->GetPaintManager().FindSubControlByName(EntryOf(Ms()), "synchro_device_select")->IsVisible())
        << "the selector counts the marks; the user does not set them";
    // Mode 2 on the mouse: in the SyncLightingModes table, mode 2 is effect 0 for kinds 2, 3, 6
    // and 7. That is why the shared parameters start with 0 while the pad receives mode 2 itself.
    Ms()->SetLightState(LightInfoRecord{2, 3, 1, 0, 0, 10, 20, 30});
    SameMode();

    EXPECT_EQ(Ms()->SyncLighting(), 1);
    EXPECT_EQ(Pad()->SyncLighting(), 1);
    EXPECT_EQ(Shown(Pad()->LightState()), (std::array<int, 8>{2, 3, 1, 0, 0, 10, 20, 30}));
    EXPECT_EQ(Shown(Pad()->Profile().GetLightInfo()), Shown(Pad()->LightState())) << "kept in the pad's profile";
    // A speed of 1 is stored as 4 − 1 = 3, so the three settings bytes read 2, 3, 3.
    EXPECT_EQ(devices.Firmware("mousepad")->Memory().Get(SimRegion::Settings, 1, 3), (std::vector<uint8_t>{2, 3, 3}))
        << "the pad's breathing code, brightness and 4 - speed";
    EXPECT_EQ(window->Synchronisation().Parameters(), (SyncLightingParameters{0, 3, 1, 0, 0, 10, 20, 30}));
    // With two devices synchronised, both entries show their third image and a tooltip chosen by
    // device kind.
    for (CKestrelUSBDevice* device : {Ms(), Pad()}) {
        CDeviceOptionUI* entry = EntryOf(device);
        EXPECT_TRUE(entry->IsSynchronised());
        const auto* icon = window->GetPaintManager().FindSubControlByName(entry, "device_select");
        EXPECT_EQ(icon->GetNormalImage(), entry->Images()[2]);
        EXPECT_EQ(icon->GetToolTip(), ui::ResourceManager::Instance().Translate(
                                          entry == EntryOf(Ms()) ? "mouse_synchro_tip" : "MousePad_synchro_tip"));
    }

    // An edit of the pad's lighting takes it out: one device alone is not marked.
    Select(Pad());
    auto* slider = window->GetPaintManager().FindSubControlByName(Pad(), "deng_light_slider");
    ASSERT_NE(slider, nullptr);
    // Sending "valuechanged" straight to the slider stands for a user edit. Only the pad's flag
    // drops, yet the mouse's entry loses its mark too, because a lone synchronised device is not
    // marked.
    window->GetPaintManager().SendNotify(slider, "valuechanged");
    Loop().RunPending();
    EXPECT_EQ(Pad()->SyncLighting(), 0);
    EXPECT_EQ(Ms()->SyncLighting(), 1);
    EXPECT_FALSE(EntryOf(Ms())->IsSynchronised());
    EXPECT_FALSE(EntryOf(Pad())->IsSynchronised());
    EXPECT_EQ(window->GetPaintManager().FindSubControlByName(EntryOf(Pad()), "device_select")->GetToolTip(),
              ui::ResourceManager::Instance().Translate("MousePad"));

    // Walked again, then the pad unplugged: the mouse alone is no longer synchronised.
    Select(Ms());
    // The mouse's page was selected first because SameMode acts on the current device.
    SameMode();
    ASSERT_TRUE(EntryOf(Pad())->IsSynchronised());
    devices.Unplug("mousepad");
    // The wait ends when the pad's entry hides. By then the mouse's flag has been dropped as well,
    // leaving no synchronised device.
    ASSERT_TRUE(Loop().WaitUntil([&] { return !EntryOf(Pad())->IsOwnVisible(); }));
    EXPECT_EQ(Ms()->SyncLighting(), 0);
    EXPECT_FALSE(EntryOf(Ms())->IsSynchronised());
}

TEST_F(SyncLightingOnWindow, TheKeyboardsSharedModesReachTheOthersAndItsOwnModesNot)
{
    OpenWithDevices(true, false);
    Select(Keyboard());
    // Blink (23) with its brightness, speed and colour.
    Keyboard()->SetLightState(LightInfoRecord{23, 2, 3, 1, 0, 40, 50, 60});
    // Mode 23 is effect 2 for kinds 1 and 9, and effect 2 is mode 4 for kinds 2, 3, 6 and 7. So
    // the mouse and pad receive mode 4 with the keyboard's other seven fields, while the keyboard
    // keeps 23.
    SameMode();
    for (CKestrelUSBDevice* device : {Ms(), Pad()}) {
        EXPECT_EQ(Shown(device->LightState()), (std::array<int, 8>{4, 2, 3, 1, 0, 40, 50, 60}));
        EXPECT_EQ(device->SyncLighting(), 1);
    }
    EXPECT_EQ(Keyboard()->LightState().mode, 23);

    // A mode of its own (7) changes nothing anywhere.
    for (CKestrelUSBDevice* device : {Ms(), Pad(), Keyboard()})
        device->SetSyncLighting(0);
    // The flags were cleared first, so any flag this SameMode set would show in the final loop.
    // Mode 7 has no effect in the kind 1 table, so nothing is copied.
    Keyboard()->SetLightState(LightInfoRecord{7, 4, 4, 0, 1, 1, 2, 3});
    const auto before = std::array{Shown(Ms()->LightState()), Shown(Pad()->LightState())};
    SameMode();
    EXPECT_EQ((std::array{Shown(Ms()->LightState()), Shown(Pad()->LightState())}), before);
    for (CKestrelUSBDevice* device : {Ms(), Pad(), Keyboard()})
        EXPECT_EQ(device->SyncLighting(), 0);
}

TEST_F(SyncLightingOnWindow, EffectStepsOnAVirtualClock)
{
    OpenWithDevices(false, false);
    SyncLighting& sync = window->Synchronisation();
    double nowMs = 1'000'000;
    // The effect's clock now returns nowMs truncated to uint32. That truncation is why the gap
    // bounds below allow 1 ms either way.
    sync.SetClock([&] { return static_cast<uint32_t>(nowMs); });
    // kTick is converted to milliseconds as a double. Each pass moves the virtual clock forward by
    // exactly one tick, then runs one pass.
    const double tickMs = std::chrono::duration<double, std::milli>(SyncLighting::kTick).count();
    const auto pass = [&] {
        nowMs += tickMs;
        sync.RunPass(1);
    };
    EXPECT_EQ(sync.RunPass(1), 0) << "nothing synchronised: idle";

    // Breathing: mouse and pad show the same colour at every step.
    Ms()->SetLightState(LightInfoRecord{2, 4, 4, 0, 1, 0, 0, 0});
    SameMode();
    // Every pass must leave all LEDs of both devices in one colour. Counting distinct colours over
    // 200 passes shows the colour really changes.
    std::set<uint32_t> seen;
    for (int i = 0; i < 200; ++i) {
        pass();
        const std::vector<uint32_t> frames = Frames({Ms(), Pad()});
        ASSERT_EQ(std::set<uint32_t>(frames.begin(), frames.end()).size(), 1u) << "pass " << i;
        seen.insert(frames[0]);
    }
    EXPECT_GT(seen.size(), 50u) << "it breathes";

    // Blink changes its phase once its period has passed, at the first step after.
    for (uint8_t speed : {0, 4}) {
        SCOPED_TRACE(speed);
        // The parameters are set on the effect directly, not through a device page: blink in red
        // at brightness 4.
        sync.SetParameters({SyncLightingParameters::Blink, 4, speed, 0, 0, 255, 0, 0});
        // A flip is seen only on a pass, so a gap can exceed the period by up to one step of
        // Threshold(speed) ticks. For example, at speed 4 the gaps must lie in [199, 200 + step +
        // 1).
        const double period = speed == 0 ? 1600 : 200;
        const double step = SyncLightingEffect::Threshold(speed) * tickMs;
        std::vector<double> changes;
        // The phase is read from the pad's LED 0: zero intensity is off, anything else is on. Each
        // flip's virtual time is recorded until five are seen, which gives four gaps.
        bool on = LedColour::Unpack(Pad()->GetLedColour(0)).intensity != 0;
        while (changes.size() < 5) {
            pass();
            const bool now = LedColour::Unpack(Pad()->GetLedColour(0)).intensity != 0;
            if (now != on)
                changes.push_back(nowMs);
            on = now;
        }
        for (size_t i = 1; i < changes.size(); ++i) {
            EXPECT_GE(changes[i] - changes[i - 1], period - 1);
            EXPECT_LT(changes[i] - changes[i - 1], period + step + 1);
        }
    }

    // A device taken out keeps its own effect.
    Pad()->SetSyncLighting(0);
    // The pad leaves synchronisation and gets its own static blue. Waiting for LED 0 to turn blue
    // shows that its own settings arrived before the shared effect runs again.
    Pad()->SetLightState(LightInfoRecord{3, 4, 0, 0, 0, 0, 0, 255});
    Pad()->ApplyLightSettings();
    const uint32_t blue = LedColour{0, 0, 255, 255}.Packed();
    ASSERT_TRUE(Loop().WaitUntil([&] { return Pad()->GetLedColour(0) == blue; }));
    sync.SetParameters({SyncLightingParameters::Static, 4, 0, 0, 0, 255, 0, 0});
    // Forty passes of static red must reach the mouse but leave every pad LED blue.
    for (int i = 0; i < 40; ++i)
        pass();
    EXPECT_EQ(Ms()->GetLedColour(0), (LedColour{255, 0, 0, 255}.Packed()));
    const std::vector<uint32_t> pad = Frames({Pad()});
    EXPECT_EQ(std::set<uint32_t>(pad.begin(), pad.end()), std::set<uint32_t>{blue});
}

TEST_F(SyncLightingOnWindow, TheThreadRunsFromTheFirstPaintAndTakesPageSetsMadeMeanwhile)
{
    TraceCapture trace;
    devices.Plug("mouse");
    // The second argument to Open starts the worker thread; after a virtual second the
    // synchronisation slot must be running.
    Open(true, true);
    ASSERT_TRUE(WaitForEntry(0));
    Loop().AdvanceBy(1000);
    ASSERT_TRUE(window->Workers().IsRunning(WorkerSlots::kSynchronisationSlot));
    // The mouse alone, synchronised: the thread steps while the pad's page set comes.
    Ms()->SetLightState(LightInfoRecord{3, 4, 0, 0, 0, 0, 255, 0});
    // Static green on the mouse alone. Its flag is set even though it is the only device, and the
    // pad is plugged in only afterwards.
    SameMode();
    ASSERT_EQ(Ms()->SyncLighting(), 1);
    devices.Plug("mousepad");
    ASSERT_TRUE(WaitForEntry(2));
    Loop().AdvanceBy(1000);
    // Selecting the mouse again once the pad's entry exists, then walking with breathing red,
    // brings the pad in.
    Select(Ms());
    Ms()->SetLightState(LightInfoRecord{2, 4, 4, 0, 0, 255, 0, 0});
    SameMode();
    ASSERT_EQ(Pad()->SyncLighting(), 1);
    // Both follow the thread's breath.
    ASSERT_TRUE(Loop().WaitUntil([&] {
        const std::vector<uint32_t> frames = Frames({Ms(), Pad()});
        return LedColour::Unpack(frames[0]).red == 255 &&
               std::all_of(frames.begin(), frames.end(), [&](uint32_t each) { return each == frames[0]; });
    }));
    // Destroying the window must stop the thread; the trace must then hold the same marker text
    // the standalone thread test checks.
    window.reset();
    EXPECT_TRUE(trace.Contains("同步灯光线程设定退出"));
}

TEST(SyncLightingThread, WithNothingSynchronisedItEndsAtOnceWhenStopped)
{
    TraceCapture trace;
    // A bare SyncLighting with no devices; its ThreadBody is handed to a WorkerThread with 1000 as
    // the second argument, and the stop must finish within 500.
    SyncLighting sync;
    WorkerThread thread;
    ASSERT_TRUE(thread.Start(sync.ThreadBody(), 1000));
    // Well inside the idle wait of a second: the stop event ends the wait.
    EXPECT_EQ(thread.Stop(500), WorkerThread::StopResult::Ended);
    EXPECT_TRUE(trace.Contains("同步灯光线程设定退出"));
}

TEST(SyncLightingModes, EachKindsCodesOfTheFiveEffects)
{
    struct Case {
        int kind;
        std::array<int, 5> modes;
    };
    // The kinds pair up with identical tables: 1 and 9, 2 and 6, 3 and 7. The last two tables
    // differ only at effect 4, 9 against 8.
    const Case cases[] = {{1, {5, 6, 23, 4, 28}}, {9, {5, 6, 23, 4, 28}}, {2, {2, 3, 4, 1, 9}},
                          {6, {2, 3, 4, 1, 9}},   {3, {2, 3, 4, 1, 8}},   {7, {2, 3, 4, 1, 8}}};
    // ModeOf and EffectOf must be inverses for every listed code.
    for (const Case& c : cases)
        for (uint8_t effect = 0; effect < 5; ++effect) {
            EXPECT_EQ(SyncLightingModes::ModeOf(c.kind, effect), c.modes[effect]) << c.kind;
            EXPECT_EQ(SyncLightingModes::EffectOf(c.kind, c.modes[effect]), effect) << c.kind;
        }
    // An unlisted code, an unlisted kind (5) and an effect index past 4 all give std::nullopt.
    EXPECT_EQ(SyncLightingModes::EffectOf(1, 7), std::nullopt);
    EXPECT_EQ(SyncLightingModes::EffectOf(2, 0), std::nullopt) << "the mouse's wave is its own";
    EXPECT_EQ(SyncLightingModes::ModeOf(5, 0), std::nullopt);
    EXPECT_EQ(SyncLightingModes::ModeOf(2, 5), std::nullopt);
}

} // namespace
} // namespace apptest
