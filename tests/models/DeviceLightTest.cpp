#include "device/light/LightTables.h"
#include "tests/device/ProtocolFixture.h"
#include "tests/models/DevicePageFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

namespace {

using LightTables::kColourWheel;

// The light engine of a device page, stepped tick by tick on virtual time.
class LightEngine : public DevicePageFixture {
protected:
    void SetMode(uint8_t mode, uint8_t speed, uint8_t multiColor, RgbColour colour = {10, 20, 30})
    {
        LightInfoRecord state;
        state.mode = mode;
        state.brightness = 4;
        state.speed = speed;
        state.multiColor = multiColor;
        state.red = colour.red;
        state.green = colour.green;
        state.blue = colour.blue;
        device->SetLightState(state);
    }
    // One light-thread tick: 15.625 ms on average in whole milliseconds.
    void Tick()
    {
        Loop().Clock().Advance(ticks_++ % 8 < 5 ? 16 : 15);
        device->RunLightTick();
    }
    // The same as the program runs it: the loop's timers in between, and the
    // frame change the tick tells of handled on the UI thread.
    void TickAndRun()
    {
        Loop().AdvanceBy(ticks_++ % 8 < 5 ? 16 : 15);
        device->RunLightTick();
        Loop().RunPending();
    }

    SimFirmware& ConnectCable(const std::string& name, size_t row)
    {
        SimFirmware& firmware = *devices.Plug(name);
        EXPECT_TRUE(device->OpenCommandInterface(Entry(row, SimDevices::CommandPath(name))));
        firmware.ClearTraffic();
        return firmware;
    }

private:
    int ticks_ = 0;
};

constexpr uint8_t kBaseBreathing = 0;
constexpr uint8_t kBaseStatic = 2;
constexpr uint8_t kBaseBlink = 4;

TEST_F(LightEngine, MulticolourBreathingMovesRoundTheWheelOnlyAtTheEndOfABreath)
{
    SetMode(kBaseBreathing, 4, 1);
    std::vector<uint8_t> indices;
    for (int tick = 0; tick < 128 * 14; ++tick) {
        Tick();
        const EffectCounters counters = device->Driver().Counters();
        const RgbColour expected = kColourWheel[counters.colourIndex];
        const LedColour led = LedColour::Unpack(device->GetLedColour(7));
        ASSERT_EQ((RgbColour{led.red, led.green, led.blue}), expected);
        if (indices.empty()) {
            indices.push_back(counters.colourIndex);
        } else if (indices.back() != counters.colourIndex) {
            ASSERT_EQ(counters.step, 0) << "the colour changed mid-breath";
            indices.push_back(counters.colourIndex);
        }
    }
    // 16 entries a breath, entry 192 (red again) shown before the wrap.
    std::vector<uint8_t> expected;
    for (int index = 0; index <= 192; index += 16)
        expected.push_back(static_cast<uint8_t>(index));
    expected.push_back(0);
    ASSERT_GE(indices.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(indices.begin(), indices.begin() + static_cast<ptrdiff_t>(expected.size())),
              expected);
    EXPECT_EQ(kColourWheel[192], (RgbColour{255, 1, 0}));
}

TEST_F(LightEngine, BlinkChangesPhaseEveryPeriodOfItsSpeed)
{
    struct Case {
        uint8_t speed;
        uint64_t periodMs;
        uint64_t ticksPerStep;
    };
    for (const Case c : {Case{0, 1600, 8}, Case{4, 200, 1}}) {
        SetMode(kBaseBlink, c.speed, 0);
        std::vector<uint64_t> changes;
        bool lit = LedColour::Unpack(device->GetLedColour(0)).intensity != 0;
        for (int tick = 0; tick < 1000; ++tick) {
            Tick();
            const bool now = LedColour::Unpack(device->GetLedColour(0)).intensity != 0;
            if (now != lit)
                changes.push_back(Loop().NowMs());
            lit = now;
        }
        ASSERT_GT(changes.size(), 4u);
        for (size_t i = 1; i < changes.size(); ++i) {
            EXPECT_GE(changes[i] - changes[i - 1], c.periodMs) << int(c.speed);
            EXPECT_LT(changes[i] - changes[i - 1], c.periodMs + 16 * c.ticksPerStep) << int(c.speed);
        }
    }
}

TEST_F(LightEngine, LedColourOutsideTheFrameChangesNothing)
{
    device->SetLedColour(3, 0x80112233);
    device->SetLedColour(-1, 0xFFFFFFFF);
    device->SetLedColour(kLeds, 0xFFFFFFFF);
    EXPECT_EQ(device->GetLedColour(-1), 0u);
    EXPECT_EQ(device->GetLedColour(kLeds), 0u);
    std::vector<LedColour> expected(kLeds);
    expected[3] = {0x33, 0x22, 0x11, 0x80};
    EXPECT_EQ(device->Driver().Frame(), expected);

    // The same count again still clears the frame and the per-LED records.
    std::vector<LightInfoRecord> records(kLeds);
    records[2].mode = 5;
    device->Driver().SetLedRecords(records);
    device->SetLedCount(kLeds);
    EXPECT_EQ(device->Driver().Frame(), std::vector<LedColour>(kLeds));
    EXPECT_EQ(device->Driver().LedRecords(), std::vector<LightInfoRecord>(kLeds));
}

TEST_F(LightEngine, FullKeyboardFrameFills510BytesAndGoesOutInChunks)
{
    SimFirmware& keyboard = ConnectCable("keyboard", 0);
    device->SetLightState(LightInfoRecord{});
    device->SetLedCount(170);
    // Per-key colours, as the keyboard's own lighting sets them.
    for (int i = 0; i < 170; ++i)
        device->SetLedColour(i, LedColour{255, 128, static_cast<uint8_t>(i), 255}.Packed());
    device->SetHostLighting(1);
    device->SendLightFrame();

    const auto& buffer = device->Driver().FrameSender().Buffer();
    EXPECT_EQ(device->Driver().FrameSender().Length(), 510u);
    EXPECT_EQ(buffer[507], 254);
    EXPECT_EQ(buffer[508], 127);
    EXPECT_EQ(buffer[509], 168);
    EXPECT_EQ(buffer[510], 0);
    EXPECT_EQ(buffer[511], 0);

    std::vector<SimCommandRecord> expected;
    for (size_t offset = 0; offset < 510; offset += 56) {
        const size_t length = std::min<size_t>(56, 510 - offset);
        expected.push_back(Written(0x12, static_cast<uint16_t>(offset),
                                   std::vector<uint8_t>(buffer.begin() + static_cast<ptrdiff_t>(offset),
                                                        buffer.begin() + static_cast<ptrdiff_t>(offset + length))));
    }
    std::vector<SimCommandRecord> sent;
    for (const auto& packet : keyboard.LightPackets())
        sent.push_back(packet.packet);
    EXPECT_EQ(sent, expected);

    // More LEDs than the buffer holds: the ones past 170 are left out.
    device->SetLedCount(200);
    device->SendLightFrame();
    EXPECT_EQ(device->Driver().FrameSender().Length(), 510u);
}

TEST_F(LightEngine, StaticColourIsSentOnceAndAgainOnlyWhenItChangesOrFailed)
{
    SimFirmware& mouse = ConnectCable("mouse", 4);
    device->SetHostLighting(1);
    SetMode(kBaseStatic, 4, 0, {255, 0, 0});
    const uint32_t frameBytes = 3 * kLeds;
    auto packets = [&] { return mouse.LightPackets().size(); };
    for (int i = 0; i < 50; ++i) {
        Tick();
        device->SendLightFrame();
    }
    EXPECT_EQ(packets(), 1u);
    EXPECT_EQ(mouse.LightPackets()[0].packet.payload, std::vector<uint8_t>({254, 0, 0, 254, 0, 0, 254, 0, 0, 254, 0,
                                                                           0, 254, 0, 0, 254, 0, 0, 254, 0, 0, 254, 0,
                                                                           0, 254, 0, 0, 254, 0, 0, 254, 0, 0, 254, 0,
                                                                           0, 254, 0, 0, 254, 0, 0, 254, 0, 0}));
    EXPECT_EQ(mouse.LightPackets()[0].packet.length, frameBytes);

    // A change reaches the device on the next light tick.
    SetMode(kBaseStatic, 4, 0, {0, 0, 255});
    Tick();
    device->SendLightFrame();
    EXPECT_EQ(packets(), 2u);

    // A failed frame is not retried for 200 ms, then sent again unchanged.
    SetMode(kBaseStatic, 4, 0, {0, 255, 0});
    mouse.InjectFault({SimFaultKind::WriteFails, 0, 1});
    Tick();
    device->SendLightFrame();
    EXPECT_EQ(packets(), 2u);
    for (int ms = 5; ms < 200; ms += 5) {
        Loop().Clock().Advance(5);
        device->SendLightFrame();
    }
    EXPECT_EQ(packets(), 2u);
    Loop().Clock().Advance(5);
    device->SendLightFrame();
    EXPECT_EQ(packets(), 3u);
    EXPECT_EQ(mouse.LightPackets()[2].packet.payload[1], 254);
}

TEST_F(LightEngine, SwitchOffStopsFramesAndPreviewWhileEffectsGoOn)
{
    SimFirmware& mouse = ConnectCable("mouse", 4);
    device->SetWindowActive(1);
    SetMode(kBaseBreathing, 4, 1);
    Loop().RunPending();
    window.Host().PaintNow();
    const int updates = Led(0)->updates;
    const int paints = window.Host().PaintCount();
    std::set<uint32_t> seen;
    for (int i = 0; i < 100; ++i) {
        Tick();
        seen.insert(device->GetLedColour(0));
        device->SendLightFrame();
        Loop().RunPending();
    }
    EXPECT_GT(seen.size(), 50u); // still computing
    EXPECT_TRUE(mouse.LightPackets().empty());
    EXPECT_EQ(Led(0)->updates, updates);
    EXPECT_EQ(window.Host().PaintCount(), paints);

    // Switched on, the frame as it is goes out at once.
    device->SetHostLighting(1);
    Loop().AdvanceBy(5);
    EXPECT_EQ(mouse.LightPackets().size(), 1u);
    EXPECT_EQ(Led(0)->updates, updates + 1);
    EXPECT_EQ(Led(0)->lastIntensity, LedColour::Unpack(device->GetLedColour(0)).intensity);
    EXPECT_GT(window.Host().PaintCount(), paints);
}

TEST_F(LightEngine, AStaticColourRepaintsThePreviewOnlyWhenItChanges)
{
    ConnectCable("mouse", 4);
    device->SetHostLighting(1);
    device->SetWindowActive(1);
    SetMode(kBaseStatic, 4, 0, {255, 0, 0});
    auto tick = [&] {
        Tick();
        device->SendLightFrame();
        Loop().RunPending(); // runs the repaint an invalidation asked for
    };
    tick();
    const int paints = window.Host().PaintCount();

    for (int i = 0; i < 50; ++i)
        tick();
    EXPECT_EQ(window.Host().PaintCount(), paints);

    SetMode(kBaseStatic, 4, 0, {0, 0, 255});
    tick();
    EXPECT_EQ(window.Host().PaintCount(), paints + 1);
}

TEST_F(LightEngine, ThroughTheReceiverOnlyThePreviewIsRepaintedEvery500Ms)
{
    SimFirmware& receiver = *devices.Plug("mouse-receiver");
    ASSERT_TRUE(device->OpenCommandInterface(Entry(6, SimDevices::CommandPath("mouse-receiver"))));
    device->SetHostLighting(1);
    device->SetWindowActive(1);
    SetMode(kBaseBreathing, 4, 0, {0, 255, 0});
    receiver.ClearTraffic();
    const int updates = Led(3)->updates;
    // A breath changes the frame on every tick for 2 s: repainted at the
    // first change and then every 500 ms.
    const uint64_t start = Loop().NowMs();
    while (Loop().NowMs() < start + 2010)
        TickAndRun();
    EXPECT_GT(entry->frameChanges, 50);
    EXPECT_EQ(Led(3)->updates, updates + 5);
    // Once the frame stays, the last change is shown and nothing runs on.
    Loop().AdvanceBy(5000);
    EXPECT_LE(Led(3)->updates, updates + 6);
    EXPECT_EQ(Led(3)->lastIntensity, LedColour::Unpack(device->GetLedColour(3)).intensity);
    EXPECT_FALSE(window.GetPaintManager().HasTimer(entry, EntryTimer::kLightTick));
    EXPECT_TRUE(receiver.LightPackets().empty());
}

TEST_F(LightEngine, AChangedFrameGoesOutOnItsTickAndASteadyOneOnlyAsAKeepAlive)
{
    SimFirmware& mouse = ConnectCable("mouse", 4);
    device->SetHostLighting(1);
    auto packets = [&] { return mouse.LightPackets().size(); };
    SetMode(kBaseStatic, 4, 0, {255, 0, 0});
    TickAndRun();
    EXPECT_EQ(packets(), 1u) << "on the tick that made it";
    EXPECT_EQ(mouse.LightPackets()[0].packet.payload[0], 254);

    // Steady: nothing runs until the keep-alive a second after the send.
    const uint64_t sentAt = Loop().NowMs();
    const size_t ticksBefore = entry->Fired(EntryTimer::kLightTick);
    while (Loop().NowMs() + 16 < sentAt + 1000)
        TickAndRun();
    EXPECT_EQ(packets(), 1u);
    EXPECT_EQ(entry->Fired(EntryTimer::kLightTick), ticksBefore);
    Loop().AdvanceBy(sentAt + 1000 - Loop().NowMs());
    EXPECT_EQ(packets(), 2u);
    EXPECT_EQ(mouse.LightPackets()[1].packet.payload, mouse.LightPackets()[0].packet.payload);
    // A second of steady light costs one light tick and one report.
    Loop().AdvanceBy(1000);
    EXPECT_EQ(packets(), 3u);
    EXPECT_EQ(entry->Fired(EntryTimer::kLightTick), ticksBefore + 2);

    // A new colour does not wait for the keep-alive.
    SetMode(kBaseStatic, 4, 0, {0, 0, 255});
    TickAndRun();
    EXPECT_EQ(packets(), 4u);
    EXPECT_EQ(mouse.LightPackets()[3].packet.payload[2], 254);

    // A failed frame is tried again 200 ms later, then kept alive as before.
    SetMode(kBaseStatic, 4, 0, {0, 255, 0});
    mouse.InjectFault({SimFaultKind::WriteFails, 0, 1});
    TickAndRun();
    EXPECT_EQ(packets(), 4u);
    Loop().AdvanceBy(199);
    EXPECT_EQ(packets(), 4u);
    Loop().AdvanceBy(1);
    EXPECT_EQ(packets(), 5u);
    EXPECT_EQ(mouse.LightPackets()[4].packet.payload[1], 254);
    Loop().AdvanceBy(1000);
    EXPECT_EQ(packets(), 6u);

    // Released, nothing is sent, kept alive or ticked.
    device->SetHostLighting(0);
    Loop().AdvanceBy(1000);
    for (int i = 0; i < 64; ++i)
        TickAndRun();
    EXPECT_EQ(packets(), 6u);
    EXPECT_FALSE(window.GetPaintManager().HasTimer(entry, EntryTimer::kLightTick));
    // Taken back, the frame goes out at once.
    device->SetHostLighting(1);
    Loop().AdvanceBy(5);
    EXPECT_EQ(packets(), 7u);
}

TEST_F(LightEngine, NothingIsShownOrSentUntilTheLightStateIsLoaded)
{
    SimFirmware& mouse = ConnectCable("mouse", 4);
    device->SetHostLighting(1);
    device->SetWindowActive(1);
    const int updates = Led(0)->updates;
    for (int i = 0; i < 64; ++i) {
        TickAndRun();
        device->SendLightFrame();
    }
    Loop().AdvanceBy(3000);
    EXPECT_TRUE(mouse.LightPackets().empty()) << "an all-zero state would turn the device dark";
    EXPECT_EQ(Led(0)->updates, updates);
    EXPECT_EQ(entry->frameChanges, 0);

    SetMode(kBaseStatic, 4, 0, {0, 0, 255});
    TickAndRun();
    ASSERT_EQ(mouse.LightPackets().size(), 1u);
    EXPECT_EQ(mouse.LightPackets()[0].packet.payload[2], 254);
    EXPECT_EQ(Led(0)->lastColour, 0x0000FFu);
}

TEST_F(LightEngine, LightingLoadedAsOffStillSendsItsDarkFrameAndKeepsItAlive)
{
    // A dark first frame equals the frame the device object starts with; it
    // must still go out, or the device goes on with its own lighting.
    constexpr uint8_t kBaseOff = 6;
    SimFirmware& mouse = ConnectCable("mouse", 4);
    device->SetHostLighting(1);
    // At speed 2 the first step comes on the fourth tick.
    SetMode(kBaseOff, 2, 0);
    for (int i = 0; i < 4; ++i)
        TickAndRun();
    ASSERT_EQ(mouse.LightPackets().size(), 1u);
    EXPECT_EQ(mouse.LightPackets()[0].packet.payload, std::vector<uint8_t>(3 * kLeds, 0));
    Loop().AdvanceBy(1000);
    EXPECT_EQ(mouse.LightPackets().size(), 2u) << "kept alive like any steady frame";
}

TEST_F(LightEngine, AModeOutsideTheTableWithAnEmptyListShowsTheClasssOwnOff)
{
    auto& counting = static_cast<ReceiverAwareDevice&>(*device);
    device->SetLedColour(2, LedColour{90, 90, 90, 255}.Packed());
    SetMode(9, 4, 0); // past the seven modes of the base table; the list is empty
    Tick();
    EXPECT_EQ(counting.offSteps, 1);
    EXPECT_EQ(device->Driver().Frame()[2], (LedColour{1, 1, 1, 1}));
}

TEST_F(LightEngine, TheTickCountStartsAgainWithTheLightThread)
{
    // Spectrum at speed 0 steps on every eighth tick.
    constexpr uint8_t kSpectrum = 3;
    SetMode(kSpectrum, 0, 0);
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_EQ(device->Driver().Counters().step, 0);
    // The channel is closed: the thread itself waits and ticks nothing.
    device->StartLightThread();
    for (int i = 0; i < 7; ++i)
        Tick();
    EXPECT_EQ(device->Driver().Counters().step, 0) << "five ticks before the start do not count";
    Tick();
    EXPECT_NE(device->Driver().Counters().step, 0);
    device->Driver().StopLightThread();
}

TEST_F(LightEngine, BindingFillsSlotsAndStartsLightsWhite)
{
    EXPECT_EQ(device->PageControls().KeyButtons().size(), size_t(kKeys));
    EXPECT_EQ(device->PageControls().KeyButtons()[10], window.Find("key_10"));
    ASSERT_EQ(device->PageControls().LightControls().size(), size_t(kLeds));
    EXPECT_EQ(device->PageControls().LightControls()[14], window.Find("light_14"));
    EXPECT_EQ(Led(14)->lastColour, 0xFFFFFFu);
    EXPECT_EQ(Led(14)->lastIntensity, 255);
    EXPECT_EQ(Led(15)->updates, 0); // past the LED count
}

} // namespace
