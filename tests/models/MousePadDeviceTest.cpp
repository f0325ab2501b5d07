/*
 * Tests the mouse pad device page against a simulated pad. It covers reading and writing each
 * profile's settings record, clamping of light values taken from the pad, failure results,
 * connecting, rereads triggered by the pad, and the effects the light thread draws. Records sit in
 * the simulated Settings region 64 bytes apart, and byte 0 of the first record names the profile
 * in use. In bytes 1 to 8 the pad stores the speed as 4 minus the shown speed. The effect tests
 * drive RunLightTick by hand and never open the command interface.
 */
#include "base/JsonFile.h"
#include "device/light/LightTables.h"
#include "tests/device/ProtocolFixture.h"
#include "tests/device/TraceCapture.h"
#include "tests/models/DevicePageFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// The pad's page with the simulated pad on its cable, the user's files in a
// folder of the test's own.
class MousePad : public DevicePageFixtureOf<CKestrelMousePadDevice> {
protected:
    // Plugs the simulated pad and opens the command interface through entry row 8. It then clears
    // the traffic the opening produced, so each Commands() check sees only the test's own calls.
    SimFirmware& Connect()
    {
        SimFirmware& firmware = *devices.Plug("mousepad");
        const DeviceIdentity row = Entry(8, SimDevices::CommandPath("mousepad"));
        EXPECT_TRUE(device->OpenCommandInterface(row));
        firmware.ClearTraffic();
        return firmware;
    }
    SimDeviceMemory& Memory() { return devices.Firmware("mousepad")->Memory(); }
    // The light bytes 1 to 8 of the light state as the pad keeps them.
    static Bytes LightBytes(const LightInfoRecord& light)
    {
        // Speed is stored inverted: a shown speed of 1 goes out as 4 - 1 = 3, and 4 goes out as 0.
        // The other seven bytes pass through in order.
        return {light.mode, light.brightness, static_cast<uint8_t>(4 - light.speed), light.direction,
                light.multiColor, light.red, light.green, light.blue};
    }
    // Same eight fields as ints, with the speed not inverted, so arrays compare and print as
    // numbers rather than raw bytes.
    static std::array<int, 8> Shown(const LightInfoRecord& light)
    {
        return {light.mode, light.brightness, light.speed, light.direction,
                light.multiColor, light.red, light.green, light.blue};
    }

    // Declared before data, so XDG_DATA_HOME can point into it. Members are destroyed in reverse
    // order, so the variable is restored before the folder goes.
    TempFolder home;
    ScopedEnv data{"XDG_DATA_HOME", home.path() + "data"};
};

// Pads the head bytes with tail up to kRecordLength; a head already that long is returned as it
// is. For example, Record({0}, 0xEE) is 0 followed by 0xEE in every later byte.
Bytes Record(std::initializer_list<uint8_t> head, uint8_t tail)
{
    Bytes record(head);
    while (record.size() < CKestrelMousePadDevice::kRecordLength)
        record.push_back(tail);
    return record;
}

// Profile 1's record sits at 64, and stored speed 1 shows as 3. The write changes only brightness
// and keeps every byte the read took, including the 0x5A tail. It goes out as read 0x01, write
// 0x06 at the record's offset, then read 0x02.
TEST_F(MousePad, EachProfilesRecordIsReadAndWrittenAtTheSameOffset)
{
    // Profile 0 at offset 0 (its first byte is the profile in use), profile 1 at 64.
    for (uint8_t profile : {0, 1}) {
        SCOPED_TRACE(profile);
        SimFirmware& firmware = Connect();
        const size_t at = profile * 64u;
        Memory().Set(SimRegion::Settings, at, Record({profile, 3, 2, 1, 1, 0, 10, 20, 30}, 0x5A));
        // For profile 0 this rewrites the record's own byte 0 with the same value; for profile 1
        // it is the only change to the first record.
        Memory().Set(SimRegion::Settings, 0, {profile});
        ASSERT_EQ(device->ReadCurrentSettings(), 1);
        EXPECT_EQ(device->CurrentProfileIndex(), profile);
        EXPECT_EQ(Shown(device->LightState()), (std::array<int, 8>{3, 2, 3, 1, 0, 10, 20, 30}));
        EXPECT_EQ(Shown(device->Profile().GetLightInfo()), Shown(device->LightState())) << "the profile keeps it";

        LightInfoRecord light = device->LightState();
        light.brightness = 4;
        device->SetLightState(light);
        firmware.ClearTraffic();
        ASSERT_EQ(device->WriteProfileRecord(profile, 0, 1, 1920, 1080), 1);
        const Bytes written = Record({profile, 3, 4, 1, 1, 0, 10, 20, 30}, 0x5A);
        EXPECT_EQ(Memory().Get(SimRegion::Settings, at, written.size()), written);
        EXPECT_EQ(firmware.Commands(),
                  (std::vector<SimCommandRecord>{Read(0x01, 0, 0), Written(0x06, static_cast<uint16_t>(at), written),
                                                 Read(0x02, 0, 0)}));
        devices.Unplug("mousepad");
        device->CloseCommandInterface();
    }
}

// With no read yet, none of the pad's 0xEE bytes are kept: everything outside the light state goes
// out as zero. Speed 1 is stored as 3, and only the write, the second of three commands, is
// compared.
TEST_F(MousePad, AChangeBeforeAnyReadWritesTheLightStateAndZerosElsewhere)
{
    SimFirmware& firmware = Connect();
    Memory().Set(SimRegion::Settings, 0, Record({0}, 0xEE));
    device->SetLightState(LightInfoRecord{3, 2, 1, 1, 0, 0x11, 0x22, 0x33});
    ASSERT_EQ(device->WriteProfileRecord(0, 0, 1, 1920, 1080), 1);
    const Bytes expected = Record({0, 3, 2, 3, 1, 0, 0x11, 0x22, 0x33}, 0);
    ASSERT_EQ(firmware.Commands().size(), 3u);
    EXPECT_EQ(firmware.Commands()[1], Written(0x06, 0, expected));
}

TEST_F(MousePad, CodesAndValuesFromThePadAreTakenSafely)
{
    Connect();
    struct Case {
        Bytes light;                     // bytes 1 to 8 as the pad holds them
        std::array<int, 8> shown;        // mode, brightness, speed, direction, multicolour, colour
        Bytes writtenBack;               // bytes 1 to 8 as the host writes them
    };
    // First case: stored speed 0 shows as 4, and the unknown mode 12 is kept. Second: brightness 9
    // shows as 4, and stored speed 9 would give 4 - 9 = -5, so it shows as 0 and is written back
    // as 4 - 0 = 4. Third: stored 4 shows as 0 and returns as 4.
    const Case cases[] = {
        // A code the mode list does not know is its own mode, and goes back as it came.
        {{12, 1, 0, 0, 0, 1, 2, 3}, {12, 1, 4, 0, 0, 1, 2, 3}, {12, 1, 0, 0, 0, 1, 2, 3}},
        // "4 - speed" above 4 and a brightness above 4 are the nearest valid values.
        {{2, 9, 9, 1, 1, 0, 0, 0}, {2, 4, 0, 1, 1, 0, 0, 0}, {2, 4, 4, 1, 1, 0, 0, 0}},
        {{8, 0, 4, 0, 0, 0, 0, 0}, {8, 0, 0, 0, 0, 0, 0, 0}, {8, 0, 4, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Only byte 0 (profile 0) and the eight light bytes are set; the rest of the record keeps
        // what it held.
        Bytes record{0};
        record.insert(record.end(), c.light.begin(), c.light.end());
        Memory().Set(SimRegion::Settings, 0, record);
        ASSERT_EQ(device->ReadCurrentSettings(), 1);
        EXPECT_EQ(Shown(device->LightState()), c.shown);
        ASSERT_EQ(device->WriteProfileRecord(0, 0, 1, 0, 0), 1);
        EXPECT_EQ(Memory().Get(SimRegion::Settings, 1, 8), c.writtenBack);
    }
}

// A successful read sets the baseline. Each injected fault then makes the read return its code and
// leaves both the settings copy and the light state at that baseline. Once the pad is unplugged
// and the interface closed, reads, writes and ReadInfo return 0 and still change nothing.
TEST_F(MousePad, FailedReadsChangeNothingAndWritesAnswerTheFirstFailure)
{
    SimFirmware& firmware = Connect();
    Memory().Set(SimRegion::Settings, 0, Record({0, 3, 2, 1, 1, 0, 10, 20, 30}, 7));
    ASSERT_EQ(device->ReadCurrentSettings(), 1);
    const auto copy = device->SettingsCopy();
    const std::array<int, 8> shown = Shown(device->LightState());
    // Every light byte and the tail differ from the baseline, so a read that took any of the new
    // bytes would fail the comparisons.
    Memory().Set(SimRegion::Settings, 0, Record({0, 4, 0, 0, 0, 1, 99, 99, 99}, 8));

    struct Case {
        const char* what;
        SimFault fault;
        int result;
    };
    const Case cases[] = {
        {"status 0xFF on the record", {SimFaultKind::StatusFF, 1, 1}, kResultStatusFF},
        {"status 0xFF on the index", {SimFaultKind::StatusFF, 0, 1}, kResultStatusFF},
        {"no reply", {SimFaultKind::NoReply, 1, 1}, kResultNoReply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firmware.InjectFault(c.fault);
        EXPECT_EQ(device->ReadCurrentSettings(), c.result);
        firmware.ClearFaults();
        EXPECT_EQ(device->SettingsCopy(), copy);
        EXPECT_EQ(Shown(device->LightState()), shown);
    }
    firmware.InjectFault({SimFaultKind::StatusFF, 1, 1});
    EXPECT_EQ(device->WriteProfileRecord(0, 0, 1, 0, 0), kResultStatusFF) << "the record's write";
    firmware.ClearFaults();

    devices.Unplug("mousepad");
    device->CloseCommandInterface();
    EXPECT_EQ(device->ReadCurrentSettings(), 0);
    EXPECT_EQ(device->WriteProfileRecord(0, 0, 1, 0, 0), 0);
    EXPECT_EQ(device->ReadInfo(), 0);
    EXPECT_EQ(device->SettingsCopy(), copy);
    EXPECT_EQ(Shown(device->LightState()), shown);
}

// ConnectDevice first sends read 0x01, command 0x03 and read 0x02, and with host lighting on it
// starts the light thread. With the thread stopped, three manual ticks send three packets of 45
// bytes each, 3 bytes for each of the 15 LEDs.
TEST_F(MousePad, ConnectingReadsTheInformationAndSendsFramesOf15Leds)
{
    SimFirmware& firmware = Connect();
    device->SetHostLighting(1);
    device->ConnectDevice();
    EXPECT_EQ(device->DeviceInfo()[0], 0x04);
    EXPECT_EQ(device->DeviceInfo()[1], 0x10);
    const std::vector<SimCommandRecord> commands = firmware.Commands();
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(commands[0], Read(0x01, 0, 0));
    EXPECT_EQ(commands[1].command, 0x03);
    EXPECT_EQ(commands[2], Read(0x02, 0, 0));
    EXPECT_TRUE(device->Driver().IsLightThreadRunning());
    // The light thread's steps as the test makes them, each frame sent.
    device->StopThreads();
    device->SetLightState(LightInfoRecord{1, 4, 4, 0, 0, 0, 0, 0});
    for (int tick = 0; tick < 3; ++tick) {
        device->RunLightTick(1);
        device->SendLightFrame();
    }
    ASSERT_EQ(firmware.LightPackets().size(), 3u);
    for (const SimLightPacketRecord& packet : firmware.LightPackets())
        EXPECT_EQ(packet.packet.payload.size(), 45u);
}

// A change made on the pad arrives on the notification interface and schedules kReadSettings. The
// timer fires at 500 ms, not at 499, and the reread shows stored speed 2 as 4 - 2 = 2. Closing the
// interface removes any pending timer and writes the sync thread's exit message to the trace.
TEST_F(MousePad, SettingsChangedOnThePadAreReadHalfASecondLater)
{
    TraceCapture trace;
    SimFirmware& firmware = Connect();
    ASSERT_TRUE(device->OpenNotificationInterface(Entry(9, SimDevices::NotificationPath("mousepad"))));
    ASSERT_TRUE(firmware.ChangeSettingsOnDevice(1, {3, 1, 2, 0, 0, 40, 50, 60}));
    // Waits until the timer exists, so the 499 ms and 1 ms advances count from the moment it was
    // set.
    ASSERT_TRUE(Loop().WaitUntil([&] { return window.GetPaintManager().HasTimer(entry, EntryTimer::kReadSettings); }));
    Loop().AdvanceBy(499);
    EXPECT_EQ(entry->Fired(EntryTimer::kReadSettings), 0u);
    Loop().AdvanceBy(1);
    EXPECT_EQ(entry->Fired(EntryTimer::kReadSettings), 1u);
    EXPECT_EQ(Shown(device->LightState()), (std::array<int, 8>{3, 1, 2, 0, 0, 40, 50, 60}));
    // A button event means nothing to the pad.
    firmware.PressButton();
    device->CloseNotificationInterface(kKindMousePad);
    EXPECT_FALSE(window.GetPaintManager().HasTimer(entry, EntryTimer::kReadSettings));
    EXPECT_TRUE(trace.Contains("MS设备同步线程设定退出"));
}

// Every mode at every speed (and the values from outside past them) stays
// inside the frame and the tables.
TEST_F(MousePad, EveryModeAtEverySpeedDrawsInsideItsTables)
{
    // Covers 13 modes × 6 speeds × 2 colour flags × 2 directions = 312 states, with 60 ticks each,
    // brightness 9 and speed 9 beyond the valid range. There is no value to compare: the test
    // passes when every tick returns.
    for (int mode = 0; mode <= 12; ++mode)
        for (int speed : {0, 1, 2, 3, 4, 9})
            for (uint8_t multi : {0, 1})
                for (uint8_t direction : {0, 1}) {
                    device->SetLightState(LightInfoRecord{static_cast<uint8_t>(mode), 9, static_cast<uint8_t>(speed),
                                                          direction, multi, 200, 100, 50});
                    for (int tick = 0; tick < 60; ++tick)
                        device->RunLightTick(1);
                }
    SUCCEED();
}

// run ticks once in mode 8, so switching to the ring is a change of mode. It then records, on even
// passes, the LEDs whose intensity matches LED 0's after the first pass. Going forwards, sample i
// holds LED i mod 23 while that is below 15 and none for 15 to 22, so 47 passes give 24 samples
// ending back at LED 0. Going backwards, 19 passes give 10 samples, from LED 0 across the 8 dark
// positions to LED 14.
TEST_F(MousePad, TheRingsRunRoundTheEdgeAndThePairsMirrorEachOther)
{
    const auto intensity = [&](int led) { return LedColour::Unpack(device->GetLedColour(led)).intensity; };
    // The LEDs just lit on each second pass, with `fresh` the intensity of one.
    const auto run = [&](uint8_t direction, int passes) {
        device->SetLightState(LightInfoRecord{8, 4, 4, 0, 0, 0, 0, 0});
        device->RunLightTick(1);
        device->SetLightState(LightInfoRecord{CKestrelMousePadDevice::kModeRing, 4, 4, direction, 0, 255, 0, 0});
        std::vector<std::vector<int>> lit;
        uint8_t fresh = 0;
        for (int pass = 0; pass < passes; ++pass) {
            device->RunLightTick(1);
            if (pass == 0)
                fresh = intensity(0);
            if (pass % 2 == 0) {
                std::vector<int> now;
                for (int led = 0; led < CKestrelMousePadDevice::kLeds; ++led)
                    if (intensity(led) == fresh)
                        now.push_back(led);
                lit.push_back(now);
            }
        }
        return lit;
    };
    // Mode 6 at speed 4 (a step a pass): 23 positions, the first 15 of them LEDs.
    std::vector<std::vector<int>> forwards;
    for (int position = 0; position <= CKestrelMousePadDevice::kRingPositions; ++position)
        forwards.push_back(position % CKestrelMousePadDevice::kRingPositions < CKestrelMousePadDevice::kLeds
                               ? std::vector<int>{position % CKestrelMousePadDevice::kRingPositions}
                               : std::vector<int>{});
    EXPECT_EQ(run(1, 2 * CKestrelMousePadDevice::kRingPositions + 1), forwards);
    // The other direction comes round through the dark stretch first.
    const std::vector<std::vector<int>> backwards = run(0, 2 * 9 + 1);
    EXPECT_EQ(backwards.front(), std::vector<int>{0});
    EXPECT_EQ(backwards.back(), std::vector<int>{14});

    // Mode 7, multicolour: LEDs k and 15 - k always show the same.
    device->SetLightState(LightInfoRecord{CKestrelMousePadDevice::kModePairRing, 4, 4, 1, 1, 0, 0, 0});
    for (int pass = 0; pass < 20; ++pass) {
        device->RunLightTick(1);
        for (int k = 1; k < CKestrelMousePadDevice::kPairPositions; ++k)
            EXPECT_EQ(device->GetLedColour(k), device->GetLedColour(CKestrelMousePadDevice::kLeds - k)) << k;
    }
}

// While synchronised, ten ticks leave the colour set on LED 3 from outside untouched. With sync
// off, a single mode 1 tick is enough to draw over it.
TEST_F(MousePad, WhileSynchronisedTheLightThreadLeavesTheFrameAlone)
{
    device->SetLightState(LightInfoRecord{1, 4, 4, 0, 0, 0, 0, 0});
    device->SetSyncLighting(1);
    device->SetLedColour(3, LedColour{1, 2, 3, 4}.Packed());
    for (int tick = 0; tick < 10; ++tick)
        device->RunLightTick(1);
    EXPECT_EQ(LedColour::Unpack(device->GetLedColour(3)), (LedColour{1, 2, 3, 4}));
    device->SetSyncLighting(0);
    device->RunLightTick(1);
    EXPECT_NE(LedColour::Unpack(device->GetLedColour(3)), (LedColour{1, 2, 3, 4})) << "its own spectrum again";
}

} // namespace
