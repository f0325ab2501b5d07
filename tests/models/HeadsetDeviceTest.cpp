/*
 * Checks the headset's lighting: how a frame of thirteen LEDs becomes twelve HID reports, what the
 * simulated headset receives, and when sending is held back. It also checks what the wave and
 * pair-ring effects draw, and how loading a profile and connecting set the audio state and start
 * the light thread. FrameReports builds the twelve reports expected for one colour on every LED,
 * in the device's sending order: red, green and blue, each for cup 0x22 then 0x44, the seven-LED
 * group before the six-LED group.
 */
#include "device/light/HeadsetLightReports.h"
#include "device/light/LightEffects.h"
#include "device/light/LightTables.h"
#include "tests/device/TraceCapture.h"
#include "tests/models/HeadsetDeviceFixture.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

class Headset : public HeadsetFixture {
protected:
    // Every LED one colour at full brightness, drawn and sent once.
    void SendStatic(uint8_t red, uint8_t green, uint8_t blue)
    {
        // RunLightTick draws the frame into the LEDs and SendLightFrame sends it; reports appear
        // only after both.
        device->SetLightState(LightInfoRecord{3, 4, 4, 0, 0, red, green, blue});
        device->RunLightTick(1);
        device->SendLightFrame();
    }
};

// The report a group of LEDs gets when every LED has `value`.
Bytes GroupReport(uint8_t cup, uint8_t group, uint8_t value)
{
    // 17 bytes: 0xFF, the cup, the group, byte 3 left 0, then the group's LED values from byte 4,
    // with the rest left 0.
    Bytes report(17, 0);
    report[0] = 0xFF;
    report[1] = cup;
    report[2] = group;
    // Groups from 0xAD up hold LEDs 7-12 (six) and lower groups hold LEDs 0-6 (seven), thirteen
    // per colour.
    const size_t leds = group >= 0xAD ? 6 : 7;
    for (size_t i = 0; i < leds; ++i)
        report[4 + i] = value;
    return report;
}

std::vector<Bytes> FrameReports(uint8_t red, uint8_t green, uint8_t blue)
{
    std::vector<Bytes> reports;
    // Per colour, cup 0x22's low and high groups come first, then 0x44's, so indexes 0-3 are red,
    // 4-7 green and 8-11 blue.
    for (auto [value, low, high] : {std::tuple{red, 0xAA, 0xAD}, {green, 0xAB, 0xAE}, {blue, 0xAC, 0xAF}})
        for (uint8_t cup : {0x22, 0x44}) {
            reports.push_back(GroupReport(cup, static_cast<uint8_t>(low), value));
            reports.push_back(GroupReport(cup, static_cast<uint8_t>(high), value));
        }
    return reports;
}

TEST(HeadsetLightReports, EachLedsValuesGoToItsGroupScaledAndHeldTo247)
{
    // LED i: red i × 20, green 255 - i, blue 128; the intensities vary.
    std::vector<LedColour> frame;
    // LED 12 gets intensity 128; every other LED gets 255.
    for (uint8_t i = 0; i < 13; ++i)
        frame.push_back({static_cast<uint8_t>(i * 20), static_cast<uint8_t>(255 - i), 128,
                         static_cast<uint8_t>(i == 12 ? 128 : 255)});
    const HeadsetLightReports::Reports reports = HeadsetLightReports::Build(frame);
    const auto value = [&](size_t report, size_t led) { return reports[report][4 + led]; };
    // Red of LEDs 0-6 and 7-12 on the first cup.
    for (size_t led = 0; led < 7; ++led)
        EXPECT_EQ(value(0, led), (led * 20 * 255) >> 8) << led;
    EXPECT_EQ(value(1, 0), (7 * 20 * 255) >> 8);
    // LED 12's red 240 × 128 >> 8 = 120 lands at position 5 of the second group.
    EXPECT_EQ(value(1, 5), (240 * 128) >> 8) << "LED 12 at half intensity";
    EXPECT_EQ(reports[1][10], 0) << "the second group has six LEDs";
    // Green at full: 255 - i scaled, held to 247 for LEDs 0-6 (254..248 after scaling).
    for (size_t led = 0; led < 7; ++led)
        EXPECT_EQ(value(4, led), std::min<int>(((255 - static_cast<int>(led)) * 255) >> 8, 247)) << led;
    EXPECT_EQ(value(8, 0), 127) << "blue 128 at full intensity";
    // Both cups the same.
    for (size_t pair = 0; pair < 12; pair += 4)
        for (size_t half = 0; half < 2; ++half)
            EXPECT_TRUE(std::equal(reports[pair + half].begin() + 3, reports[pair + half].end(),
                                   reports[pair + 2 + half].begin() + 3));
    // A short frame leaves the LEDs it lacks dark.
    EXPECT_EQ(HeadsetLightReports::Build(std::span(frame).first(3))[0][4 + 3], 0);
}

TEST_F(Headset, AFrameGoesOutAsTwelveReportsInTheirOrder)
{
    SimHeadset& headset = Connect();
    // An orange at full brightness: 255, 128, 0 at intensity 255.
    SendStatic(255, 128, 0);
    const std::vector<Bytes> sent = headset.Reports();
    // 255 × 255 >> 8 = 254 is held to 247, and 128 × 255 >> 8 = 127.
    EXPECT_EQ(sent, FrameReports(247, 127, 0));
    for (size_t led = 0; led < 13; ++led)
        for (uint8_t cup : {0x22, 0x44})
            EXPECT_EQ(headset.Led(cup, led), (SimHeadset::Colour{247, 127, 0})) << led;
    // The LED pictures show the frame.
    EXPECT_EQ(Led(12)->lastColour, 0xFF8000u);
    EXPECT_EQ(Led(12)->lastIntensity, 255);
}

TEST_F(Headset, AFailingReportDoesNotStopTheOthersAndTheFrameGoesAgainLater)
{
    SimHeadset& headset = Connect();
    headset.RefuseGroup(0x22, 0xAD);
    SendStatic(10, 20, 30);
    // 10, 20 and 30 scale to 9, 19 and 29; the refused report is index 1, red for cup 0x22's
    // six-LED group.
    std::vector<Bytes> expected = FrameReports(9, 19, 29);
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(headset.Reports(), expected) << "eleven of twelve";
    // The other cup's LED 12 still gets its values.
    EXPECT_EQ(headset.Led(0x44, 12), (SimHeadset::Colour{9, 19, 29}));

    // The same frame is not sent again at once, but after the failure pause.
    headset.AcceptAll();
    headset.ClearReports();
    // Right after the failure, a resend is held back; once the clock passes kFailurePauseMs, the
    // whole frame of twelve goes again.
    device->SendLightFrame();
    EXPECT_TRUE(headset.Reports().empty());
    Loop().Clock().Advance(LightFrameSender::kFailurePauseMs);
    device->SendLightFrame();
    EXPECT_EQ(headset.Reports(), FrameReports(9, 19, 29));
}

TEST_F(Headset, NothingIsSentWhileClosedOrWithTheLightingSwitchOff)
{
    SimHeadset& headset = Connect();
    // Either gate alone blocks sending: first lighting off with the interface open, then lighting
    // on with it closed.
    device->SetHostLighting(0);
    SendStatic(50, 50, 50);
    EXPECT_TRUE(headset.Reports().empty());
    device->SetHostLighting(1);
    device->CloseCommandInterface();
    SendStatic(60, 60, 60);
    EXPECT_TRUE(headset.Reports().empty());
}

TEST_F(Headset, TheWaveRunsAlongTheLedsInColourOrBrightness)
{
    // Multicolour: LED i takes the wheel entry step + 1 + 16 i.
    device->SetLightState(LightInfoRecord{CKestrelHS6533Device::kModeWave, 4, 4, 1, 1, 0, 0, 0});
    device->RunLightTick(1);
    for (int led : {0, 1, 12}) {
        // After one tick, LED 0 reads entry 2, and LED 12 reads (2 + 192) % 192 = 2, the same
        // entry.
        const RgbColour wheel = LightTables::kColourWheel[(1 + 1 + 16 * led) % 192];
        EXPECT_EQ(LedColour::Unpack(device->GetLedColour(led)), (LedColour{wheel.red, wheel.green, wheel.blue, 255}))
            << led;
    }
    // One colour: the wave curve, three entries a step, 10 between LEDs; at
    // brightness level 2 the curve is scaled.
    device->SetLightState(LightInfoRecord{CKestrelHS6533Device::kModeWave, 2, 4, 1, 0, 40, 50, 60});
    device->RunLightTick(1);
    // The step is read back from the driver's counters; with 96 curve entries, LED 12 reads entry
    // (step + 120) % 96.
    const uint8_t step = device->Driver().Counters().step;
    for (int led : {0, 5, 12}) {
        const uint8_t curve = LightTables::kWaveCurve[(step + 10 * led) % 96];
        EXPECT_EQ(LedColour::Unpack(device->GetLedColour(led)),
                  (LedColour{40, 50, 60, LightEffects::Scaled(LightEffects::Level(2), curve)}))
            << led;
    }
}

TEST_F(Headset, EveryModeAtEverySpeedDrawsInsideTheThirteenLeds)
{
    // This sweep has no expectation: every mode 0-12 at each speed, with brightness 9, passes as
    // long as sixty ticks of drawing complete.
    for (int mode = 0; mode <= 12; ++mode)
        for (int speed : {0, 2, 4, 9})
            for (uint8_t multi : {0, 1})
                for (uint8_t direction : {0, 1}) {
                    device->SetLightState(LightInfoRecord{static_cast<uint8_t>(mode), 9, static_cast<uint8_t>(speed),
                                                          direction, multi, 200, 100, 50});
                    for (int tick = 0; tick < 60; ++tick)
                        device->RunLightTick(1);
                }
    // The pair ring: LEDs k and 15 - k alike where both exist; LEDs 1 and 2,
    // whose partners 14 and 13 are past the frame, light alone.
    device->SetLightState(LightInfoRecord{CKestrelHS6533Device::kModePairRing, 4, 4, 1, 1, 0, 0, 0});
    for (int pass = 0; pass < 20; ++pass) {
        device->RunLightTick(1);
        // k from 3 to 7 pairs with LEDs 12 down to 8; LEDs 1 and 2 are left out because 14 and 13
        // do not exist.
        for (int k = 3; k < 8; ++k)
            EXPECT_EQ(device->GetLedColour(k), device->GetLedColour(15 - k)) << k;
    }
}

TEST_F(Headset, LoadingAProfileTakesItsAudioSettingsAndTheGainsOfItsPresetOrCurve)
{
    Json::Value document = ReadJsonFile(device->DefaultProfilePath())["Device"][0];
    ASSERT_TRUE(document.isObject()) << "the shipped headset profile";
    UseProfile("shipped", document);
    // The shipped profile sets equaliser preset 5, no curve and microphone on at 80, yet its gains
    // all read zero.
    EXPECT_EQ(device->AudioState(), (HeadsetSystemRecord{0, 1, 5, -1, 1, 80, 0, 50}));
    EXPECT_EQ(device->Gains(), (std::array<int, 10>{}));
    EXPECT_TRUE(device->CurveNames().empty());

    document["SystemSetStages"]["EqType"] = 4;
    UseProfile("preset", document);
    // Preset 4's ten gains.
    EXPECT_EQ(device->Gains(), (std::array<int, 10>{2, 1, -2, -3, -5, -7, 0, 4, 9, 8}));

    // The chosen custom curve: its own values.
    document["SystemSetStages"]["EqType"] = 13;
    document["SystemSetStages"]["CustomEqSeletIndex"] = 1;
    for (const char* name : {"Bass", "Voice"})
        document["CustomEQNameInfo"].append(Json::Value(Json::objectValue))["Name"] = name;
    for (int curve = 0; curve < 2; ++curve)
        for (int band = 0; band < 10; ++band)
            document["CustomEQHzValueInfo"][curve][band]["value"] = curve * 10 + band;
    UseProfile("curve", document);
    // Curve 1 holds 10 + band, so the gains are 10..19, and the names follow the name list's
    // order.
    EXPECT_EQ(device->Gains(), (std::array<int, 10>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(device->CurveNames(), (std::vector<std::string>{"Bass", "Voice"}));
}

TEST_F(Headset, ConnectingShowsTheProfileStartsTheLightAndAnEventReadsNothing)
{
    TraceCapture trace;
    SimHeadset& headset = Connect();
    Json::Value document = ReadJsonFile(device->DefaultProfilePath())["Device"][0];
    UseProfile("shipped", document);
    device->ConnectDevice();
    EXPECT_TRUE(device->Driver().IsLightThreadRunning());
    ASSERT_TRUE(device->OpenNotificationInterface(Entry(10, SimDevices::NotificationPath("headset"))));
    ASSERT_TRUE(headset.SendNotification(0x401));
    // The notification is handled on its own path, so the test waits until the read-settings timer
    // is set before advancing 500 ms to fire it once.
    ASSERT_TRUE(Loop().WaitUntil([&] { return window.GetPaintManager().HasTimer(entry, EntryTimer::kReadSettings); }));
    Loop().AdvanceBy(500);
    EXPECT_EQ(entry->Fired(EntryTimer::kReadSettings), 1u);
    device->CloseNotificationInterface(kKindHeadset);
    device->StopThreads();
    // Once the threads stop, the captured trace must hold this message.
    EXPECT_TRUE(trace.Contains("HD设备同步线程设定退出"));
}

} // namespace
