/*
 * Tests the keyboard's device object against simulated firmware: building key maps from the
 * keyboard's key table and LED map, the 26-byte settings record, notifications, host light frames,
 * custom colour banks, light patterns, the settings page and macro writes. Most tests follow one
 * path through the fixture: Connect on a route, UseProfile to load a user profile, call the
 * device, then compare the sim's memory regions and command traffic. Traffic is compared after
 * Without0xAA, so 0xAA commands never count. Tests that loop over both routes Disconnect at the
 * end of each pass, so the next Connect starts fresh. The KeyboardKeyMaps and
 * KeyboardSettingsRecord tests build their inputs by hand and need no device.
 */
#include "base/AppFolders.h"
#include "device/light/LightThread.h"
#include "keys/KeyAssignmentTypes.h"
#include "models/keyboard/KeyboardKeyTable.h"
#include "models/keyboard/KeyboardPatterns.h"
#include "models/keyboard/KeyboardSettingsRecord.h"
#include "profiles/CKeyboardProfiledata.h"
#include "sim/SimKeyboardKeys.h"
#include "tests/models/KeyboardDeviceFixture.h"

#include "ui/Option.h"
#include "ui/Slider.h"

#include <gtest/gtest.h>

namespace {

using Keyboard = KeyboardDeviceFixture;
using Bytes = std::vector<uint8_t>;

// The cable and receiver routes. Every loop over them must Disconnect before its next pass.
const char* const kRoutes[] = {"keyboard", "keyboard-receiver"};

// A device document with fixed light and system values. It is the input of the exact-record test
// and the base that most other tests edit. Its WinFlag 0, WFlag 1 and Key6Flag 1 are the false,
// true, true that the settings-page test reads back.
Json::Value KnownProfile()
{
    Json::Value document;
    Json::Value& light = document["LightInfo"];
    light["SelectItem"] = 6;
    light["Light"] = 3;
    light["Speed"] = 1;
    light["Fx"] = 1;
    light["MultiColor"] = 0;
    light["Red"] = 0x12;
    light["Green"] = 0x34;
    light["Blue"] = 0x56;
    light["ZZCCLedMode"] = 2;
    light["CustomGroup"] = 7;
    Json::Value& system = document["SystemStages"];
    system["Repeat"] = 20;
    system["RepeatDelay"] = 2;
    system["Key6Flag"] = 1;
    system["PollingRate"] = 2;
    system["WFlag"] = 1;
    system["WinFlag"] = 0;
    return document;
}

// The bytes WriteProfileRecord(2, 9, 0, 0, 0) must leave at settings offset 52 for KnownProfile.
// The profile's colour 0x12, 0x34, 0x56 sits at offsets 6 to 8, and its custom group 7 is the last
// byte.
const Bytes kKnownRecord = {9, 6, 3, 3, 1, 0, 0x12, 0x34, 0x56, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            2, 1, 1, 0, 2, 0, 0, 7};

// The sim's device key that carries page key j's factory bytes first.
int SimDeviceKey(int pageKey)
{
    // Finds the page key's row in the page table, then scans the sim's keys in order for the same
    // type and both parameters. When several sim keys carry those bytes, the lowest index wins. No
    // match gives 255, the value the key maps also use for "no device key".
    const KeyboardKeyRow& row = KeyboardKeyTable::kRows[static_cast<size_t>(pageKey)];
    for (int k = 0; k < SimKeyboardKeys::kCount; ++k) {
        const SimKeyboardKey& key = SimKeyboardKeys::kKeys[static_cast<size_t>(k)];
        if (key.type == row.type && key.param1 == row.param1 && key.param2 == row.param2)
            return k;
    }
    return 255;
}

TEST_F(Keyboard, MapsEveryPageKeyToItsDeviceKeyAndLedFromTheShuffledOrderOnBothRoutes)
{
    for (const char* route : kRoutes) {
        SCOPED_TRACE(route);
        Connect(route);
        const KeyboardKeyMaps& maps = device->KeyMaps();
        int sameIndex = 0;
        // The 170 page keys. Places that have no key are skipped here and checked separately
        // below.
        for (int j = 0; j < 170; ++j) {
            if (!KeyboardKeyTable::HasPlace(j))
                continue;
            EXPECT_EQ(maps.DeviceKey(j), SimDeviceKey(j)) << j;
            EXPECT_EQ(maps.LedPosition(j), j) << j;
            // Counts the page keys whose device key equals their own index. Fewer than 5 shows the
            // sim's order really is shuffled, so a map that just returned j would fail.
            sameIndex += maps.DeviceKey(j) == j ? 1 : 0;
        }
        EXPECT_LT(sameIndex, 5) << "the device's order is its own";
        // The places without a key share their bytes: only the first takes a device key.
        EXPECT_NE(maps.DeviceKey(104), 255);
        EXPECT_EQ(maps.LedPosition(104), 255) << "its map byte is 0xFF";
        // Page keys 126 to 169 sit past the board's places and get no device key on either route.
        for (int j = 126; j < 170; ++j)
            EXPECT_EQ(maps.DeviceKey(j), 255) << j;
        Disconnect(route);
    }
}

// The page's sections are greyed until the keyboard has told what it is.
TEST_F(Keyboard, ThePageIsGreyedUntilTheKeyboardHasBeenRead)
{
    // The sections control is found by name and must be disabled before any Connect has read the
    // keyboard.
    const ui::Control* sections = window.FindAs<ui::Control>("device_function_switch");
    ASSERT_NE(sections, nullptr);
    EXPECT_FALSE(sections->IsEnabled());
    Connect("keyboard-receiver");
    EXPECT_TRUE(sections->IsEnabled());
}

TEST(KeyboardKeyMaps, MapBytesAtOrAboveTheKeyCountAndTakenKeysGiveNothing)
{
    // Hand-built images: the table holds three bytes per device key (type, param1, param2), and
    // the map holds one LED byte per device key.
    KeyboardKeyMaps::Image table{};
    KeyboardKeyMaps::Image map{};
    // Device key 0 is Escape, 1 and 2 both F1, 3 a place without a key.
    const uint8_t rows[4][3] = {{0x20, 0x00, 0x29}, {0x20, 0x00, 0x3A}, {0x20, 0x00, 0x3A}, {0x20, 0x00, 0x00}};
    for (int k = 0; k < 4; ++k)
        std::copy(rows[k], rows[k] + 3, table.begin() + 3 * k);
    // Traced: page key 0 takes device key 0 and LED 3. Page key 1 takes device key 1, whose map
    // byte 4 equals the key count, so its LED is 255. Device key 2 repeats device key 1's bytes,
    // and none of the page keys checked here receives it. Page key 104 takes device key 3, whose
    // map byte 150 is above the count, so its LED is 255.
    map[0] = 3;
    map[1] = 4; // the key count: no LED
    map[2] = 0;
    map[3] = 150;
    KeyboardKeyMaps maps;
    maps.Rebuild(table, map, 4);
    struct Case {
        int pageKey, deviceKey, led;
    };
    // Out-of-range page keys -1 and 170 and the keyless 126 all give 255 for both the device key
    // and the LED.
    for (const Case& c : {Case{0, 0, 3}, Case{1, 1, 255}, Case{2, 255, 255}, Case{104, 3, 255}, Case{126, 255, 255},
                          Case{-1, 255, 255}, Case{170, 255, 255}}) {
        EXPECT_EQ(maps.DeviceKey(c.pageKey), c.deviceKey) << c.pageKey;
        EXPECT_EQ(maps.LedPosition(c.pageKey), c.led) << c.pageKey;
    }
    maps.Rebuild(table, map, 300); // more keys than the images hold: 170 count
    // With the count at 170, map byte 150 is now below it, so page key 104 takes LED 150 where the
    // count of 4 gave 255.
    EXPECT_EQ(maps.LedPosition(104), 150);
}

// A physical key keeps its device key whatever it is given to do: a key that
// plays a macro or another key's function is found by the bytes written for
// it, and keeps the key it had over later reads of the same keyboard.
TEST(KeyboardKeyMaps, ReassignedKeysKeepTheirDeviceKeys)
{
    const KeyboardKeyRow& first = KeyboardKeyTable::kRows[0];
    const KeyboardKeyRow& second = KeyboardKeyTable::kRows[1];
    const std::array<uint8_t, 3> macro = {AssignmentType::kMacro, 0, 1};
    KeyboardKeyMaps::KeyBytes written{};
    // Starts each page key's written bytes from its shipped row, so only the three keys changed
    // below differ from the table.
    for (int j = 0; j < KeyboardKeyMaps::kPageKeys; ++j) {
        const KeyboardKeyRow& row = KeyboardKeyTable::kRows[static_cast<size_t>(j)];
        written[static_cast<size_t>(j)] = {row.type, row.param1, row.param2};
    }
    // Page keys 0 and 1 swapped, 2 plays a macro; device keys 0 to 2 in that order.
    written[0] = {second.type, second.param1, second.param2};
    written[1] = {first.type, first.param1, first.param2};
    written[2] = macro;
    KeyboardKeyMaps::Image table{};
    KeyboardKeyMaps::Image map{};
    // Device keys 0 to 2 carry page key 0's written bytes (the second row), page key 1's (the
    // first row) and the macro.
    const std::array<uint8_t, 3> rows[3] = {written[0], written[1], macro};
    for (int k = 0; k < 3; ++k) {
        std::copy(rows[k].begin(), rows[k].end(), table.begin() + 3 * k);
        // The LED bytes are 3, 2, 1, so the check below expects LED 3 minus the device key.
        map[static_cast<size_t>(k)] = static_cast<uint8_t>(3 - k);
    }
    // One map read after read, as one keyboard's reads come.
    KeyboardKeyMaps maps;
    struct Case {
        const char* what;
        const KeyboardKeyMaps::KeyBytes* written;
        int keyCount;
        int expected[3];
    };
    // With the written bytes, page keys 0 to 2 match device keys 0 to 2. Passing null with the
    // same count of 4 keeps that map. A count of 5 is taken as a new keyboard and matched by
    // shipped rows instead: the first row is at device key 1 and the second at device key 0, and
    // page key 2's shipped row is absent, so it gets 255.
    const Case cases[] = {
        {"a first read with the written bytes", &written, 4, {0, 1, 2}},
        {"a later read keeps the keys", nullptr, 4, {0, 1, 2}},
        {"another key count is another keyboard", nullptr, 5, {1, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        maps.Rebuild(table, map, c.keyCount, c.written);
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(maps.DeviceKey(j), c.expected[j]) << j;
            EXPECT_EQ(maps.LedPosition(j), c.expected[j] == 255 ? 255 : 3 - c.expected[j]) << j;
        }
    }
}

TEST_F(Keyboard, WritesTheKnownProfileAsItsExact26ByteRecordOnBothRoutes)
{
    for (const char* route : kRoutes) {
        SCOPED_TRACE(route);
        SimFirmware& firmware = Connect(route);
        UseProfile("known", KnownProfile());
        // Clears the traffic so that the comparison below sees only the commands of the write.
        firmware.ClearTraffic();
        EXPECT_EQ(device->WriteProfileRecord(2, 9, 0, 0, 0), 1);
        EXPECT_EQ(Memory().Get(SimRegion::Settings, 52, 26), kKnownRecord);
        // Over the receiver the record goes out in 24-byte writes, so there are two: 24 bytes at
        // 52 and 2 bytes at 76. Over the cable there is a single write of 26 bytes at 52.
        const size_t chunk = firmware.ViaReceiver() ? 24 : 26;
        // The expected sequence is one 0x01 read, the 0x06 writes of the record, then one 0x02
        // read.
        std::vector<SimCommandRecord> expected{Read(0x01, 0, 0)};
        for (size_t at = 0; at < 26; at += chunk)
            expected.push_back(Written(0x06, static_cast<uint16_t>(52 + at),
                                       Bytes(kKnownRecord.begin() + at,
                                             kKnownRecord.begin() + at + std::min<size_t>(chunk, 26 - at))));
        expected.push_back(Read(0x02, 0, 0));
        EXPECT_EQ(Without0xAA(firmware.Commands()), expected);
        Disconnect(route);
    }
}

TEST_F(Keyboard, MusicModesAreWrittenAs0xFEAndReadingItBackKeepsTheMode)
{
    Connect("keyboard");
    for (int mode : {29, 30}) {
        Json::Value document = KnownProfile();
        document["LightInfo"]["SelectItem"] = mode;
        UseProfile("music", document);
        EXPECT_EQ(device->WriteProfileRecord(0, 0, 0, 0, 0), 1);
        // Modes 29 and 30 both store 0xFE in settings byte 1. The record cannot tell them apart,
        // so the read back must keep the mode the device already holds.
        EXPECT_EQ(Memory().Get(SimRegion::Settings, 1, 1), Bytes{0xFE});
        EXPECT_EQ(device->ReadCurrentSettings(), 1);
        EXPECT_EQ(device->LightState().mode, mode);
        EXPECT_EQ(device->SettingsCopy()[1], mode);
    }
}

TEST(KeyboardSettingsRecord, ModesOutsideTheListAreWrittenAsThemselvesAndReadValuesAreHeld)
{
    const std::vector<int> codes{0, 1, 2, 3};
    // A mode in the list gives its own code, 12 is outside the list and is also written as itself,
    // and -1 gives 255.
    EXPECT_EQ(KeyboardSettingsRecord::ModeCode(2, codes), 2);
    EXPECT_EQ(KeyboardSettingsRecord::ModeCode(12, codes), 12);
    EXPECT_EQ(KeyboardSettingsRecord::ModeCode(-1, codes), 255);
    KeyboardSettingsRecord::Record record{};
    record[1] = 0xFE;
    record[2] = 9;
    record[3] = 200;
    LightInfoRecord current;
    current.mode = 29;
    // A record holding 0xFE keeps current.mode, which is 29 here. The checks pin the out-of-range
    // brightness 9 to 4 and speed 200 to 0.
    const LightInfoRecord light = KeyboardSettingsRecord::LightFromRecord(record, current, codes);
    EXPECT_EQ(light.mode, 29);
    EXPECT_EQ(light.brightness, 4);
    EXPECT_EQ(light.speed, 0);
}

TEST_F(Keyboard, ReadingSettingsTakesLightAndFlagsButKeepsPollingRateAndRepeat)
{
    Connect("keyboard");
    UseProfile("known", KnownProfile());
    // Settings byte 0 becomes the current profile index, 3. The light block at 78 and the block at
    // 94 give the light state and settings-copy bytes checked below.
    Memory().Set(SimRegion::Settings, 0, {3});
    Memory().Set(SimRegion::Settings, 78, {0, 4, 1, 0, 1, 1, 9, 8, 7});
    Memory().Set(SimRegion::Settings, 78 + 16, {0x55, 0x66, 0, 1, 0, 1, 0, 3});
    EXPECT_EQ(device->ReadCurrentSettings(), 1);
    EXPECT_EQ(device->CurrentProfileIndex(), 3);
    const LightInfoRecord light = device->LightState();
    EXPECT_EQ((std::array<int, 8>{light.mode, light.brightness, light.speed, light.direction, light.multiColor,
                                  light.red, light.green, light.blue}),
              (std::array<int, 8>{4, 1, 4, 1, 1, 9, 8, 7}));
    EXPECT_EQ(device->SettingsCopy()[16], 0);
    EXPECT_EQ(device->SettingsCopy()[17], 0x66);
    const KeyboardSystemRecord system = device->KeyboardProfile().GetSystemSettings();
    // The system record here is field for field KnownProfile's, repeat 20, delay 2, win 0, polling
    // 2, then the two flags, so the read has not overwritten repeat or polling rate.
    EXPECT_EQ(system, (KeyboardSystemRecord{20, 2, 0, 2, 1, 1})) << "repeat and polling rate stay the profile's";
}

TEST_F(Keyboard, AFailedReadAClosedChannelOrASilentReceiverChangeNothing)
{
    SimFirmware& firmware = Connect("keyboard-receiver");
    UseProfile("known", KnownProfile());
    // Copies taken before the failures, against which the state is compared at the end.
    const Json::Value before = device->Profile().Document();
    const LightInfoRecord light = device->LightState();
    // The fault fails one reply within the read. The whole read then returns 0 rather than
    // applying part of it.
    firmware.InjectFault({SimFaultKind::StatusFF, 1, 1});
    EXPECT_EQ(device->ReadCurrentSettings(), 0);
    firmware.ClearFaults();
    // A receiver whose keyboard is off gives no answer, so both the read and the write fail.
    firmware.SetWirelessDeviceOn(false);
    EXPECT_EQ(device->ReadCurrentSettings(), 0);
    EXPECT_EQ(device->WriteProfileRecord(0, 0, 0, 0, 0), 0);
    Disconnect("keyboard-receiver");
    // After Disconnect the channel is closed, and the read fails without touching any state.
    EXPECT_EQ(device->ReadCurrentSettings(), 0);
    EXPECT_EQ(device->LightState(), light);
    EXPECT_EQ(device->Profile().Document(), before);
}

TEST_F(Keyboard, NotificationsSetTheProfileAndTheDevicesOwnStateByte)
{
    SimFirmware& firmware = Connect("keyboard");
    struct Case {
        uint16_t code;
        int profile;
        int ownByte;
    };
    // The cases run in order and the state byte carries over between them. 0x1004 sets profile 4
    // but leaves the byte at the 0x31 that the earlier cases put there, and 0x1151 sets profile 1
    // and the byte to 5. 0xA2B1 gives the same 0x31 as 0xA231.
    for (const Case& c : {Case{0xA231, 2, 0x31}, Case{0x8331, 3, 0x31}, Case{0xA2B1, 2, 0x31}, Case{0x1004, 4, 0x31},
                          Case{0x1151, 1, 5}}) {
        firmware.SendNotification(c.code);
        // Notifications arrive through the event loop, so the test waits for the profile index to
        // change instead of checking it at once.
        ASSERT_TRUE(Loop().WaitUntil([&] { return device->CurrentProfileIndex() == c.profile; }, 5000))
            << std::hex << c.code;
        EXPECT_EQ(device->SettingsCopy()[17], c.ownByte) << std::hex << c.code;
    }
}

TEST_F(Keyboard, HostFramesGoOutOnlyInTheMusicModesAndOnlyOnTheCable)
{
    struct Case {
        const char* route;
        int mode;
        size_t packets;
    };
    // Only modes 29 and 30 over the cable stream frames. Other modes, and mode 29 over the
    // receiver, send nothing.
    for (const Case& c : {Case{"keyboard", 29, 10}, Case{"keyboard", 30, 10}, Case{"keyboard", 1, 0},
                          Case{"keyboard", 20, 0}, Case{"keyboard-receiver", 29, 0}}) {
        SCOPED_TRACE(std::string(c.route) + " mode " + std::to_string(c.mode));
        SimFirmware& firmware = Connect(c.route);
        Json::Value document = KnownProfile();
        document["LightInfo"]["SelectItem"] = c.mode;
        UseProfile("frames", document);
        device->SetHostLighting(1);
        device->SetLedColour(49, LedColour{200, 100, 50, 255}.Packed());
        firmware.ClearTraffic();
        // The light tick comes back only to keep streamed frames alive: a
        // keyboard running its own lighting leaves the UI thread asleep.
        const EntryTimerPlan plan = device->OnLightFrameChanged(false);
        // A timer plan is returned exactly when packets went out. Without streamed frames the UI
        // thread gets no light tick.
        EXPECT_EQ(!plan.timers.empty(), c.packets > 0);
        const std::vector<SimLightPacketRecord> packets = firmware.LightPackets();
        ASSERT_EQ(packets.size(), c.packets);
        if (c.packets > 0) {
            // 510 bytes: nine packets of 56 and one of 6, the U key at 3 × its LED position.
            EXPECT_EQ(packets.back().packet.length, 6);
            // The frame has 170 LEDs × 3 = 510 bytes. LED 49's colour 200, 100, 50 is found as
            // 199, 99, 49 at offset 3 × 49 = 147.
            EXPECT_EQ(Memory().Get(SimRegion::LightFrame, 3 * 49, 3), (Bytes{199, 99, 49}));
        }
        // Host lighting is switched back off, so the next pass starts with the keyboard's own
        // lighting, as the first pass did.
        device->SetHostLighting(0);
        Disconnect(c.route);
    }
}

TEST_F(Keyboard, ThePictureShowsTheFrameOnlyOnTheLightingPage)
{
    Connect("keyboard");
    UseProfile("frames", KnownProfile());
    device->SetHostLighting(1);
    device->SetLedColour(0, LedColour{10, 20, 30, 255}.Packed());
    device->ShowPage(1);
    device->SendLightFrame();
    // 0x0A141E packs red 10, green 20 and blue 30. Page 1 shows the frame, and page 2 leaves the
    // picture's LED at 0.
    EXPECT_EQ(Led(0)->lastColour, 0x0A141Eu);
    device->ShowPage(2);
    device->SendLightFrame();
    EXPECT_EQ(Led(0)->lastColour, 0u);
}

// A profile in mode 20 with the given custom group and brightness 4. Tests that change groups or
// modes start from it.
Json::Value CustomProfile(int group)
{
    Json::Value document = KnownProfile();
    document["LightInfo"]["SelectItem"] = 20;
    document["LightInfo"]["CustomGroup"] = group;
    document["LightInfo"]["Light"] = 4;
    return document;
}

TEST_F(Keyboard, ACustomColourGoesIntoTheGroupsBankAtItsLedAndIntoTheProfile)
{
    for (const char* route : kRoutes) {
        SCOPED_TRACE(route);
        Connect(route);
        UseProfile("custom", CustomProfile(3));
        device->SetPickedColour(0x11, 0x22, 0x33);
        EXPECT_EQ(device->SetCustomKeyColour(49), 1);
        // The list mixes in 104, which has no LED, and the out-of-range 170 and -1. The call still
        // returns 1, and the valid keys 0 and 75 are written.
        EXPECT_EQ(device->SetCustomKeyColours({0, 75, 104, 170, -1}), 1);
        for (int key : {49, 0, 75})
            EXPECT_EQ(Memory().Get(SimRegion::KeyColours, 3 * 512 + 3 * static_cast<size_t>(key), 3),
                      (Bytes{0x11, 0x22, 0x33}))
                << key;
        const Json::Value& stored = device->KeyboardProfile().Document()["CustomLightMode"];
        EXPECT_EQ(stored["CustomLightModeGroupIndex"].asInt(), 3);
        EXPECT_EQ(stored["LightColorInfo"][3][49]["Green"].asInt(), 0x22);
        // The saved profile file must hold the same custom block as the profile in memory, which
        // shows that setting a colour also saves the file.
        EXPECT_EQ(ReadJsonFile(device->ProfilePath())["Device"][0]["CustomLightMode"].toStyledString(),
                  stored.toStyledString())
            << "saved";
        // With the off colour chosen, the same key is written as black instead of the picked
        // colour.
        device->SetCustomOffColour(true);
        EXPECT_EQ(device->SetCustomKeyColour(49), 1);
        EXPECT_EQ(Memory().Get(SimRegion::KeyColours, 3 * 512 + 3 * 49, 3), (Bytes{0, 0, 0})) << "switched off";
        device->SetCustomOffColour(false);
        Disconnect(route);
    }
}

TEST_F(Keyboard, WithoutAGroupOfTheTenOrOutsideModeTwentyNothingIsStoredOrWritten)
{
    SimFirmware& firmware = Connect("keyboard");
    // Groups 10 and 255 are outside 0 to 9. Setting a colour and showing the group both return 0,
    // send nothing and add no custom block to the profile.
    for (int group : {10, 255}) {
        UseProfile("custom", CustomProfile(group));
        firmware.ClearTraffic();
        EXPECT_EQ(device->SetCustomKeyColour(49), 0);
        EXPECT_EQ(device->ShowCustomGroup(), 0);
        EXPECT_TRUE(Without0xAA(firmware.Commands()).empty());
        EXPECT_FALSE(device->KeyboardProfile().HasCustomLightMode());
    }
    Json::Value wave = CustomProfile(1);
    // A valid group in mode 1 is refused as well: custom colours need mode 20.
    wave["LightInfo"]["SelectItem"] = 1;
    UseProfile("custom", wave);
    firmware.ClearTraffic();
    EXPECT_EQ(device->SetCustomKeyColour(49), 0);
    EXPECT_TRUE(Without0xAA(firmware.Commands()).empty());
}

TEST_F(Keyboard, AProfilesGroupIsDrawnInModeTwentyAndWrittenToItsBank)
{
    Connect("keyboard");
    Json::Value document = CustomProfile(5);
    Json::Value& colour = document["CustomLightMode"]["LightColorInfo"][5][75];
    colour["Red"] = 1;
    colour["Green"] = 2;
    colour["Blue"] = 3;
    colour["Alpha"] = 255;
    UseProfile("group", document);
    EXPECT_EQ(device->ShowCustomGroup(), 1);
    // ShowCustomGroup writes group 5's bank: key 75 holds the profile's colour, and key 76, which
    // the profile leaves out, is zero.
    EXPECT_EQ(Memory().Get(SimRegion::KeyColours, 5 * 512 + 3 * 75, 3), (Bytes{1, 2, 3}));
    EXPECT_EQ(Memory().Get(SimRegion::KeyColours, 5 * 512 + 3 * 76, 3), (Bytes{0, 0, 0}));
    // Ticks let the light thread draw the group before the LED colour is read.
    for (int tick = 0; tick < 10; ++tick)
        device->RunLightTick(1);
    EXPECT_EQ(LedColour::Unpack(device->GetLedColour(75)), (LedColour{1, 2, 3, 255}));

    // The lighting page's choice of another group comes before the light
    // state takes it: that group is drawn and its own bank written; a choice
    // outside the ten changes nothing.
    Memory().Set(SimRegion::KeyColours, 7 * 512 + 3 * 75, {9, 9, 9});
    device->ShowCustomLightGroup(7);
    // Group 7 has no colours in the profile, so its bank is written with zeros, and bank 5 keeps
    // its colour.
    EXPECT_EQ(Memory().Get(SimRegion::KeyColours, 7 * 512 + 3 * 75, 3), (Bytes{0, 0, 0}));
    EXPECT_EQ(Memory().Get(SimRegion::KeyColours, 5 * 512 + 3 * 75, 3), (Bytes{1, 2, 3}));
    for (int tick = 0; tick < 10; ++tick)
        device->RunLightTick(1);
    EXPECT_EQ(LedColour::Unpack(device->GetLedColour(75)).red, 0);
    Memory().Set(SimRegion::KeyColours, 7 * 512 + 3 * 75, {9, 9, 9});
    device->ShowCustomLightGroup(10);
    // Group 10 is refused, so the 9s stay.
    EXPECT_EQ(Memory().Get(SimRegion::KeyColours, 7 * 512 + 3 * 75, 3), (Bytes{9, 9, 9}));
}

TEST_F(Keyboard, ColourBanksSeedAProfileWithoutCustomGroupsAndAFailedBankIsSkipped)
{
    SimFirmware& firmware = Connect("keyboard");
    UseProfile("seed", CustomProfile(2));
    // Bank 4's read fails (each bank is ten reads): its group stays as it was (zeros).
    firmware.InjectFault({SimFaultKind::StatusFF, 40, 1});
    EXPECT_EQ(device->ReadKeyColourBanks(), 1);
    firmware.ClearFaults();
    CKeyboardProfiledata& profile = device->KeyboardProfile();
    for (int bank : {0, 3, 9}) {
        const std::vector<CustomLightColor> colours = profile.GetCustomLightColors(bank, 170);
        // The sim seeds key 49 of each bank with a green that depends on the bank, so a bank read
        // into the wrong group would fail here.
        EXPECT_EQ(colours[49], (CustomLightColor{49, static_cast<uint8_t>(25 * bank), 206, 254})) << bank;
        // Page key 104 has no LED, so no colour is read for it.
        EXPECT_EQ(colours[104], CustomLightColor{}) << "no LED";
    }
    EXPECT_EQ(profile.GetCustomLightColors(4, 170)[49], CustomLightColor{});
}

TEST_F(Keyboard, KeyEventsLightTheirPageKeyAndKeysBeyondTheCountAreIgnored)
{
    SimFirmware& firmware = Connect("keyboard");
    UseProfile("keys", KnownProfile());
    const int deviceKey = device->KeyMaps().DeviceKey(49);
    firmware.KeyEvent(static_cast<uint8_t>(deviceKey), true);
    ASSERT_TRUE(Loop().WaitUntil([&] { return device->Driver().KeyEffects().Intensities()[49] == 255; }, 5000));
    // Info byte 5 is set to 100 and re-read, which lowers the key count that the title speaks of.
    // Device key 150 then lies beyond it.
    Memory().Set(SimRegion::Info, 5, {100});
    device->ReadInfoAndKeys();
    // Resets the effects so that the earlier lit key does not count below.
    device->ResetKeyEffects();
    firmware.KeyEvent(static_cast<uint8_t>(SimDeviceKey(0)), true); // device key 5: inside the count
    firmware.KeyEvent(150, true);
    ASSERT_TRUE(Loop().WaitUntil([&] { return device->Driver().KeyEffects().Intensities()[0] == 255; }, 5000));
    const KeyEffectState effects = device->Driver().KeyEffects();
    const auto& intensities = effects.Intensities();
    // Of the two events, only device key 5 lights its page key. Key 150 is ignored, so exactly one
    // key is at full intensity.
    EXPECT_EQ(std::count(intensities.begin(), intensities.end(), 255), 1);
}

TEST_F(Keyboard, AReactiveModeLightsThePressedKeyAndLetsItFade)
{
    SimFirmware& firmware = Connect("keyboard");
    Json::Value document = KnownProfile();
    // Mode 7 at brightness 4, the reactive mode.
    document["LightInfo"]["SelectItem"] = 7;
    document["LightInfo"]["Light"] = 4;
    UseProfile("reactive", document);
    firmware.KeyEvent(static_cast<uint8_t>(device->KeyMaps().DeviceKey(49)), true);
    ASSERT_TRUE(Loop().WaitUntil([&] { return device->Driver().KeyEffects().Intensities()[49] == 255; }, 5000));
    std::vector<uint8_t> seen;
    // Twelve samples, eight ticks apart. Each also checks that the neighbouring key 48 stays dark.
    for (int step = 0; step < 12; ++step) {
        for (int tick = 0; tick < 8; ++tick)
            device->RunLightTick(1);
        seen.push_back(LedColour::Unpack(device->GetLedColour(49)).intensity);
        EXPECT_EQ(LedColour::Unpack(device->GetLedColour(48)).intensity, 0) << "only the pressed key";
    }
    // The first sample is already one step down from 255. The samples never rise and end below 40,
    // in the profile's red.
    EXPECT_EQ(seen.front(), 254);
    EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend())) << "it fades";
    EXPECT_LT(seen.back(), 40);
    EXPECT_EQ(LedColour::Unpack(device->GetLedColour(49)).red, 0x12) << "the profile's colour";
}

// The ripple and the trigger move only when a key is pressed: with nothing
// moving, a step lets the light thread sleep until a press wakes it; a press
// moves them until the last ring and lit key are gone, then they rest again.
TEST_F(Keyboard, PressDrivenPatternsRestUntilAKeyIsPressed)
{
    SimFirmware& firmware = Connect("keyboard");
    for (int mode : {KeyboardPatterns::kRipple, KeyboardPatterns::kTrigger}) {
        SCOPED_TRACE(mode);
        Json::Value document = KnownProfile();
        document["LightInfo"]["SelectItem"] = mode;
        UseProfile("pattern" + std::to_string(mode), document);
        // With no press, each step reports kSteady, which lets the light thread sleep.
        EXPECT_EQ(device->RunLightTick(8), LightThread::kSteady);
        EXPECT_EQ(device->RunLightTick(8), LightThread::kSteady);
        firmware.KeyEvent(static_cast<uint8_t>(device->KeyMaps().DeviceKey(49)), true);
        ASSERT_TRUE(Loop().WaitUntil([&] { return device->Driver().KeyEffects().Intensities()[49] == 255; }, 5000));
        // A bound on the loop: if the pattern never comes to rest, the test fails instead of
        // spinning forever.
        constexpr int kMostSteps = 2000;
        int steps = 0;
        while (steps < kMostSteps && device->RunLightTick(8) != LightThread::kSteady)
            ++steps;
        EXPECT_GT(steps, 5) << "the press moved it";
        EXPECT_LT(steps, kMostSteps) << "and it came to rest";
    }
}

TEST_F(Keyboard, EveryModeRunsAtEverySpeedInsideItsTables)
{
    Connect("keyboard");
    UseProfile("modes", CustomProfile(0));
    // Loads group 0 so that mode 20 has a bank to draw.
    device->ShowCustomGroup();
    // 32 modes × 6 speeds × 2 × 2 = 768 combinations, each run for 40 ticks. The only checks are
    // the sanitizers' table-bound checks.
    for (int mode = 0; mode <= 31; ++mode)
        for (int speed = 0; speed <= 5; ++speed)
            for (int multi = 0; multi <= 1; ++multi)
                for (int direction = 0; direction <= 1; ++direction) {
                    LightInfoRecord light = device->LightState();
                    light.mode = static_cast<uint8_t>(mode);
                    light.speed = static_cast<uint8_t>(speed);
                    light.multiColor = static_cast<uint8_t>(multi);
                    light.direction = static_cast<uint8_t>(direction);
                    light.brightness = 4;
                    device->SetLightState(light);
                    for (int tick = 0; tick < 40; ++tick)
                        device->RunLightTick(1);
                }
    SUCCEED() << "the sanitizers watch every table access";
}

TEST_F(Keyboard, ThePageShowsTheProfilesSettingsAndOptionsOutsideTheFourCountAsTheFirst)
{
    Connect("keyboard");
    UseProfile("known", KnownProfile());
    device->ShowSettings();
    EXPECT_EQ(device->GetPollingRate(), 2);
    EXPECT_EQ(device->GetRepeatRate(), 20);
    EXPECT_EQ(device->GetRepeatDelay(), 2);
    EXPECT_EQ((std::array<bool, 3>{device->GetWinLock(), device->GetWFlag(), device->GetKey6Flag()}),
              (std::array<bool, 3>{false, true, true}));
    struct Case {
        int index;
        int shown;
        const char* time;
    };
    // Indexes 0 to 3 are shown as themselves. The out-of-range 4 and -1 fall back to 0 and 250ms,
    // and option 4 is never selected.
    for (const Case& c : {Case{3, 3, "1000ms"}, Case{4, 0, "250ms"}, Case{-1, 0, "250ms"}, Case{1, 1, "500ms"}}) {
        device->SelectRepeatDelay(c.index);
        EXPECT_EQ(device->GetRepeatDelay(), c.shown) << c.index;
        EXPECT_TRUE(window.FindAs<ui::Control>("repeat_delay_time_label1")->GetText().ends_with(c.time)) << c.index;
        device->SelectPollingRate(c.index);
        EXPECT_EQ(device->GetPollingRate(), c.shown) << c.index;
        EXPECT_EQ(window.FindAs<ui::Option>("polling_rate_option_4")->IsSelected(), false);
    }
    // The hint fills the repeat input, and clearing it empties it again.
    device->ShowRepeatInputHint();
    EXPECT_FALSE(window.FindAs<ui::Control>("repeat_input_richedit")->GetText().empty());
    device->ClearRepeatInput();
    EXPECT_TRUE(window.FindAs<ui::Control>("repeat_input_richedit")->GetText().empty());
    device->SetWinLock(true);
    device->SetRepeatRate(7);
    device->ChangeSystemSettings();
    // Win lock is now 1 and repeat 7. Delay and polling rate are 1 because the loop's last case
    // selected index 1.
    EXPECT_EQ(device->KeyboardProfile().GetSystemSettings(), (KeyboardSystemRecord{7, 1, 1, 1, 1, 1}));
    // Only repeat rate and delay go back to the shipped values; win lock and the flags keep their
    // values.
    device->ResetRepeat();
    EXPECT_EQ(device->KeyboardProfile().GetSystemSettings(), (KeyboardSystemRecord{31, 1, 1, 1, 1, 1}))
        << "the shipped rate and delay, the rest as it was";
}

// A macro list of one macro with `events` events.
void WriteOneMacro(const std::string& folder, int events)
{
    // macro.config lists the macro by its guid, and the guid-named .mac file holds its events,
    // which alternate down and up, each with a delay of 20.
    Json::Value list;
    list["MacroInfo"][0]["MacroName"] = "long";
    list["MacroInfo"][0]["Guid"] = "1700000000001";
    Json::Value file;
    file["Guid"] = "1700000000001";
    for (int e = 0; e < events; ++e) {
        Json::Value event;
        event["Action"] = e % 2 == 0 ? "down" : "up";
        event["Type"] = 10;
        event["Button"] = 4;
        event["Delay"] = "20";
        file["Events"].append(event);
    }
    ASSERT_TRUE(WriteJsonFile(file, folder + "1700000000001.mac"));
    ASSERT_TRUE(WriteJsonFile(list, folder + "macro.config"));
}

TEST_F(Keyboard, MacroImagesAbove7168BytesAreRefusedAndFittingOnesWritten)
{
    SimFirmware& firmware = Connect("keyboard");
    // 7166 bytes fit the 7168-byte limit. The length stored at offset 2 is 0xFE, 0x1B, that is
    // 0x1BFE = 7166, low byte first.
    WriteOneMacro(device->UserFolder(), 1786); // 16 + 6 + 4 × 1786 = 7166 bytes
    EXPECT_EQ(device->WriteMacros({0}), 0);
    EXPECT_TRUE(Memory().ImageValid(SimRegion::Macro));
    EXPECT_EQ(Memory().Get(SimRegion::Macro, 2, 2), (Bytes{0xFE, 0x1B}));
    WriteOneMacro(device->UserFolder(), 1787); // 7170 bytes
    firmware.ClearTraffic();
    // Here 0 means written and 1 means refused, and a refused image sends no command at all.
    EXPECT_EQ(device->WriteMacros({0}), 1) << "2 bytes too many: refused";
    EXPECT_TRUE(Without0xAA(firmware.Commands()).empty());
}

// A key given a macro and written to the keyboard keeps its device key when
// the keyboard is read again (as at a late connect or a resynchronisation):
// the next macro write still sends the macro. Keys that play macros without
// any device key make the write fail instead of sending nothing.
TEST_F(Keyboard, AKeyPlayingAMacroKeepsItsDeviceKeyOverAReadAndItsMacroIsWrittenAgain)
{
    SimFirmware& firmware = Connect("keyboard");
    // The shipped profile gives all 170 assignment entries with their standard bytes.
    // ReloadProfile makes the device take it up.
    UseProfile("macro", ReadJsonFile(DefaultDataFolder() + "keyboard.Json")["Device"][0]);
    device->ReloadProfile();
    WriteOneMacro(device->UserFolder(), 4);
    const int pageKey = 64;
    const int deviceKey = device->KeyMaps().DeviceKey(pageKey);
    ASSERT_NE(deviceKey, 255);
    std::vector<KeyAssignmentEntry> assignments = device->KeyAssignments();
    ASSERT_EQ(assignments.size(), 170u);
    assignments[pageKey].current.type = AssignmentType::kMacro;
    assignments[pageKey].current.param1 = 0;
    assignments[pageKey].current.param2 = 1;
    device->StoreKeyAssignments(assignments);
    // Storing the assignment writes the macro bytes at the device key's three-byte row in the key
    // table.
    EXPECT_EQ(Memory().Get(SimRegion::KeyTable, 3 * static_cast<size_t>(deviceKey), 3),
              (Bytes{AssignmentType::kMacro, 0, 1}));

    // A fresh read must keep page key 64 on its device key, though its table row now holds macro
    // bytes, not its shipped bytes.
    EXPECT_EQ(device->ReadInfoAndKeys(), 1);
    EXPECT_EQ(device->KeyMaps().DeviceKey(pageKey), deviceKey);
    EXPECT_EQ(device->GetMacroRecords(), std::vector<int>{0});
    firmware.ClearTraffic();
    EXPECT_EQ(device->WriteMacros(device->GetMacroRecords()), 0);
    // The header is 0xAA, 0x55, then the length 0x26 = 38 = 16 + 6 + 4 × 4 bytes, low byte first,
    // for the four events.
    EXPECT_EQ(Memory().Get(SimRegion::Macro, 0, 6), (Bytes{0xAA, 0x55, 0x26, 0x00, 0x01, 0x00}));

    // Page key 126 has no place on the board and no device key.
    assignments[pageKey].current = assignments[pageKey].standard;
    assignments[126].current.type = AssignmentType::kMacro;
    device->StoreKeyAssignments(assignments);
    firmware.ClearTraffic();
    EXPECT_TRUE(device->GetMacroRecords().empty());
    // With no device key to reach, the write returns a negative value, and no 0x15 command is
    // sent.
    EXPECT_LT(device->WriteMacros(device->GetMacroRecords()), 0);
    for (const SimCommandRecord& record : firmware.Commands())
        EXPECT_NE(record.command, 0x15) << "nothing reaches the macro memory";
}

} // namespace
