/*
 * Exercises the mouse page against simulated firmware on the cable route and the receiver route:
 * the 66-byte settings record, info and key-table reads, settings read-back with out-of-range
 * values pulled into range, notifications, writes on a closed or unlinked channel, macro download
 * images, key assignments, DPI page controls, power status and route switching.
 * MouseSettingsRecord, MouseDpi and DownloadImage are also tested directly, without a device.
 * Route loops unplug and close the command interface at the end of each pass so the next Connect
 * opens afresh. Firmware traffic is mostly compared with link checks (command 0xAA) removed
 * through Without0xAA.
 */
#include "models/mouse/DownloadImage.h"
#include "profiles/CMouseProfiledata.h"
#include "models/mouse/MouseDpi.h"
#include "models/mouse/MouseSettingsRecord.h"
#include "tests/device/TraceCapture.h"
#include "tests/models/MouseDeviceFixture.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/Option.h"
#include "ui/Slider.h"

#include <gtest/gtest.h>

namespace {

using Mouse = MouseDeviceFixture;
using Bytes = std::vector<uint8_t>;

// Every route-looping test runs the cable route first, then the receiver.
const char* const kRoutes[] = {"mouse", "mouse-receiver"};

// The next search starts past the match, so matches never overlap: "aaaa" holds "aa" twice.
size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Every value here shows up in kKnownRecord, so the record test can compare bytes exactly.
Json::Value KnownProfile()
{
    Json::Value document;
    Json::Value& light = document["LightInfo"];
    light["SelectItem"] = 5;
    light["Light"] = 3;
    light["Speed"] = 1;
    light["Fx"] = 1;
    light["MultiColor"] = 0;
    light["Red"] = 0x12;
    light["Green"] = 0x34;
    light["Blue"] = 0x56;
    Json::Value& dpi = document["DPIStages"];
    dpi["StageActive"] = 2;
    // Each row gives, in order, StageActive, StageXY, DPI X, DPI Y and the red, green and blue
    // stage colour.
    const int stages[3][7] = {{1, 0, 7, 7, 255, 0, 0}, {1, 1, 300, 290, 0, 255, 0}, {0, 0, 49, 49, 1, 2, 3}};
    for (const auto& values : stages) {
        Json::Value stage;
        stage["StageActive"] = values[0];
        stage["StageXY"] = values[1];
        stage["StageDPIX"] = values[2];
        stage["StageDPIY"] = values[3];
        stage["StageColorR"] = values[4];
        stage["StageColorG"] = values[5];
        stage["StageColorB"] = values[6];
        dpi["StageDPIs"].append(stage);
    }
    document["ReportStages"]["StageActive"] = 4;
    Json::Value& system = document["SystemStages"];
    system["DoubleClickTime"] = 500;
    system["MouseSpeed"] = 10;
    system["PointerPrecision"] = 1;
    system["ScorllPage"] = 0;
    system["WheelScorlllinse"] = 3;
    // Two correction entries; the second one's 8 and 4 are the values that close the known record.
    for (int i = 0; i < 2; ++i) {
        Json::Value correction;
        correction["CorrectMinSq"] = 4 + 4 * i;
        correction["CorrectPixThresh"] = 2 + 2 * i;
        correction["CorrectSelect"] = i;
        document["CorrectInfo"].append(correction);
    }
    return document;
}

// The record the known profile gives on a 1920 x 1080 screen.
const Bytes kKnownRecord = {
    0, 5, 3, 3, 1, 0, 0x12, 0x34, 0x56, 0, 0, 4, 2, 0,       // light, report rate, current stage
    1, 0, 7, 0, 7, 0, 255, 0, 0,                              // stage 0
    1, 1, 0x2C, 0x01, 0x22, 0x01, 0, 255, 0,                  // stage 1
    0, 0, 49, 0, 49, 0, 1, 2, 3,                              // stage 2
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,     // stages 3 and 4
    1, 0x80, 0x07, 0x38, 0x04, 8, 4,                          // flag, screen, correction
};

TEST_F(Mouse, WritesTheKnownProfileAsItsExact66ByteRecordOnBothRoutes)
{
    ASSERT_EQ(kKnownRecord.size(), 66u);
    for (const char* route : kRoutes) {
        SCOPED_TRACE(route);
        SimFirmware& firmware = Connect(route);
        UseProfile("known", KnownProfile());
        // Filling with 0xEE first means a byte the write leaves alone shows up as a mismatch.
        Memory().Set(SimRegion::Settings, 0, Bytes(66, 0xEE));
        firmware.ClearTraffic();
        EXPECT_EQ(device->WriteProfileRecord(0, 0, 1, 1920, 1080), 1);
        EXPECT_EQ(Memory().Get(SimRegion::Settings, 0, 66), kKnownRecord);
        // The write is cut into chunks: on the cable 66 bytes go as 56 and 10; through the
        // receiver as 24, 24 and 18, each at its own offset after one 0x01 read and before one
        // 0x02 read.
        const size_t chunk = firmware.ViaReceiver() ? 24 : 56;
        std::vector<SimCommandRecord> expected{Read(0x01, 0, 0)};
        for (size_t at = 0; at < 66; at += chunk) {
            const size_t size = std::min<size_t>(chunk, 66 - at);
            expected.push_back(Written(0x06, static_cast<uint16_t>(at),
                                       Bytes(kKnownRecord.begin() + at, kKnownRecord.begin() + at + size)));
        }
        expected.push_back(Read(0x02, 0, 0));
        EXPECT_EQ(Without0xAA(firmware.Commands()), expected);
        devices.Unplug(route);
        device->CloseCommandInterface();
    }
}

TEST(MouseSettingsRecord, ModeCodesAndModesPastTheListCountAsModeZero)
{
    // ModeCode maps a mode index to its code in the list; 12 and 10 both lie past the ten entries
    // and take entry 0, code 7, while index 7 gives 8; an empty list returns the index as it is.
    const std::vector<int> codes{7, 1, 2, 3, 4, 5, 6, 8, 9, 10};
    EXPECT_EQ(MouseSettingsRecord::ModeCode(12, codes), 7);
    EXPECT_EQ(MouseSettingsRecord::ModeCode(10, codes), 7);
    EXPECT_EQ(MouseSettingsRecord::ModeCode(7, codes), 8);
    EXPECT_EQ(MouseSettingsRecord::ModeCode(3, {}), 3);
    // ModeIndex reverses the lookup: code 8 sits at index 7, and 0x30, in no entry, comes back
    // unchanged.
    EXPECT_EQ(MouseSettingsRecord::ModeIndex(8, codes), 7);
    EXPECT_EQ(MouseSettingsRecord::ModeIndex(0x30, codes), 0x30);
    MouseSettingsRecord::Source source;
    source.light.mode = 12;
    source.light.speed = 9; // never wraps below 0
    source.modeCodes = codes;
    const MouseSettingsRecord::Record record = MouseSettingsRecord::Build(source);
    EXPECT_EQ(record[1], 7);
    EXPECT_EQ(record[3], 0);
}

TEST(MouseDpi, CoarseSensorShowsItsStepsAndTakesEveryShownValueBack)
{
    // The coarse steps are 100 DPI each up to step 48 (4900) and 200 DPI from there, so step 49
    // reads 5100.
    MouseDeviceInfo coarse;
    coarse.bytes[9] = 0x25;
    coarse.bytes[10] = 0x33;
    coarse.bytes[11] = 100;
    coarse.bytes[12] = 104;
    coarse.bytes[14] = 100;
    EXPECT_EQ(MouseDpi::DpiFromSteps(coarse, 48), 4900);
    EXPECT_EQ(MouseDpi::DpiFromSteps(coarse, 49), 5100);
    EXPECT_EQ(MouseDpi::DpiFromSteps(coarse, 0), 100);
    // Every shown value typed back must give its own step count, from 0 to 104.
    for (int steps = 0; steps <= 104; ++steps)
        ASSERT_EQ(MouseDpi::StepsFromText(coarse, std::to_string(MouseDpi::DpiFromSteps(coarse, steps))), steps);
    struct Case {
        const char* text;
        int steps;
    };
    // Typed text goes to the nearest step with ties upward: 150 lies midway between 100 and 200
    // and gives 1, 5000 midway between 4900 and 5100 gives 49; empty text gives 0 and a huge
    // number stops at 104.
    const Case typed[] = {{"", 0}, {"50", 0}, {"149", 0}, {"150", 1}, {"4999", 48}, {"5000", 49},
                          {"5199", 49}, {"5200", 50}, {"99999999", 104}};
    for (const Case& c : typed)
        EXPECT_EQ(MouseDpi::StepsFromText(coarse, c.text), c.steps) << c.text;

    MouseDeviceInfo fine = coarse;
    fine.bytes[9] = fine.bytes[10] = 0;
    fine.bytes[12] = 0;
    fine.bytes[13] = 1; // 256 steps
    // With these bytes every step is 100 DPI: 49 steps give 100 + 49 × 100 = 5000.
    EXPECT_EQ(MouseDpi::DpiFromSteps(fine, 49), 5000);
    EXPECT_EQ(MouseDpi::StepsFromText(fine, "5099"), 49); // whole steps down
    EXPECT_EQ(MouseDpi::StepsFromText(fine, "x"), 0);
}

TEST(DownloadImage, EntriesFollowTheHeaderAndTheirOffsetTable)
{
    // Three macros of two, zero and one event, each event four bytes.
    const std::vector<DownloadImage::Entry> entries{{{1, 0, 0x81, 4}, {2, 0, 0x01, 4}}, {}, {{0x10, 0x27, 0x8A, 5}}};
    const Bytes image = DownloadImage::Build(entries);
    // A 16-byte header, then per macro a 2-byte offset and a 4-byte block header, then 4 bytes per
    // event: 16 + 18 + 12 = 46.
    ASSERT_EQ(image.size(), 16u + 6 * 3 + 4 * 3);
    // After the 0xAA 0x55 marker comes the total size 46 as a little-endian word, then the macro
    // count 3.
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 16), (Bytes{0xAA, 0x55, 46, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Offsets of each block: 22 = 16 + 6; the first block holds 4 + 2 × 4 bytes, giving 34; the
    // empty second block holds only its 4-byte header, giving 38.
    EXPECT_EQ(Bytes(image.begin() + 16, image.begin() + 22), (Bytes{22, 0, 34, 0, 38, 0}));
    EXPECT_EQ(Bytes(image.begin() + 22, image.end()),
              (Bytes{2, 0, 0, 0, 1, 0, 0x81, 4, 2, 0, 0x01, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0x10, 0x27, 0x8A, 5}));
}

TEST_F(Mouse, ConnectingReadsInfoAndKeysAndMapsThePageButtonsOnBothRoutes)
{
    for (const char* route : kRoutes) {
        SCOPED_TRACE(route);
        SimFirmware& firmware = Connect(route);
        // Button 3's key now does something else; button 9's bytes moved to key 12.
        Memory().Set(SimRegion::KeyTable, 9, {0x10, 0x20, 0x00});
        // Byte 5 of the info region gives the key count; 13 keys of 3 bytes each make the key
        // table size of 39 checked below.
        Memory().Set(SimRegion::Info, 5, {13});
        Memory().Set(SimRegion::KeyTable, 27, {0x00, 0x00, 0x00});
        Memory().Set(SimRegion::KeyTable, 36, {0x16, 0x90, 0x01});
        firmware.ClearTraffic();
        EXPECT_EQ(device->ReadInfoAndKeys(), 1);
        const std::vector<int> map = device->PageButtonMap();
        // Page buttons map to key slots, 170 standing for a button with no key: button 3 lost its
        // bytes, button 9 now finds them at slot 12, and buttons 11 and 12 lie past what is
        // matched.
        EXPECT_EQ(map, (std::vector<int>{0, 1, 2, 170, 4, 5, 6, 7, 8, 12, 10, 170, 170}));
        // The sensor value is built from info bytes 9 and 10, little-endian.
        EXPECT_EQ(device->DeviceInfo().Sensor(), 0x3325);
        const std::vector<SimCommandRecord> commands = Without0xAA(firmware.Commands());
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands.front().command, 0x01);
        EXPECT_EQ(commands.back().command, 0x02);
        EXPECT_EQ(device->Driver().CommandChannel().KeyTableSize(), 39);
        EXPECT_EQ(window.FindAs<ui::Slider>("DPI_slider_2")->GetMaxValue(), device->DeviceInfo().DpiSteps());
        devices.Unplug(route);
        device->CloseCommandInterface();
        // Restores the key count byte to 11 before the next route, as the first line of the loop
        // would otherwise see 13 already in place.
        Memory().Set(SimRegion::Info, 5, {11});
    }
}

TEST_F(Mouse, KeyCountAbove170StopsTheKeyReadAfterTheTableSize)
{
    SimFirmware& firmware = Connect("mouse");
    // Key counts above 170 make the read return 0 before any key command or closing 0x02 command,
    // and the table size stays at 512.
    Memory().Set(SimRegion::Info, 5, {171});
    firmware.ClearTraffic();
    EXPECT_EQ(device->ReadInfoAndKeys(), 0);
    for (const SimCommandRecord& record : firmware.Commands()) {
        EXPECT_NE(record.command, 0x07);
        EXPECT_NE(record.command, 0x02) << "the sequence ends without its end";
    }
    EXPECT_EQ(device->Driver().CommandChannel().KeyTableSize(), 512);
}

TEST_F(Mouse, ReadsTheDeviceSettingsAndShowsOutOfRangeValuesAsTheNearestValidOne)
{
    TraceCapture trace;
    Connect("mouse");
    UseProfile("known", KnownProfile());
    // Profile 2 in use, its light mode 6 (reactive), stage index 9 beyond the five.
    Memory().Set(SimRegion::Settings, 0, {2});
    Memory().Set(SimRegion::Settings, 256 + 1, {6, 2, 1, 0, 1, 10, 20, 30});
    Memory().Set(SimRegion::Settings, 256 + 12, {9});
    EXPECT_EQ(device->ReadCurrentSettings(), 1);
    EXPECT_EQ(device->CurrentProfileIndex(), 2);
    EXPECT_EQ(device->SettingsCopy()[0], 2);
    // Stage index 9 lies past the five stages and is shown as 4, with a trace line saying so.
    EXPECT_EQ(device->CurrentDpiStage(), 4);
    EXPECT_TRUE(trace.Contains("DPI stage 9 out of range, 4 shown"));
    const LightInfoRecord light = device->Driver().LightState();
    EXPECT_EQ((std::array<int, 7>{light.mode, light.brightness, light.speed, light.multiColor, light.red, light.green,
                                  light.blue}),
              (std::array<int, 7>{6, 2, 3, 1, 10, 20, 30}));
    EXPECT_EQ(device->MouseProfile().GetActiveStage(), 4);
    device->ShowSettings();
    EXPECT_TRUE(window.FindAs<ui::CheckBox>("DPI_select_check_4")->IsChecked());
    EXPECT_FALSE(window.FindAs<ui::CheckBox>("DPI_select_check_2")->IsChecked());

    // A profile index no notification can name reads the last one there can be.
    Memory().Set(SimRegion::Settings, 0, {0xC0});
    device->ReadCurrentSettings();
    EXPECT_TRUE(trace.Contains("profile index 192 out of range, 15 shown"));
}

TEST_F(Mouse, NotificationsSelectProfileAndStageAndTheReceiverNeverStartsTheReactiveLight)
{
    Connect("mouse");
    // The notification value sets both the profile index and the DPI stage; with 0x1005 the stage
    // keeps its earlier value 2.
    device->OnDeviceNotification(0x1123, false);
    EXPECT_EQ(device->CurrentProfileIndex(), 3);
    EXPECT_EQ(device->CurrentDpiStage(), 2);
    EXPECT_TRUE(window.FindAs<ui::CheckBox>("DPI_select_check_2")->IsChecked());
    device->OnDeviceNotification(0x1005, true);
    EXPECT_EQ(device->CurrentProfileIndex(), 5);
    EXPECT_EQ(device->CurrentDpiStage(), 2);

    // Mode 6 in blue; a notification through the receiver (true) lights nothing, while one on the
    // cable lights LED 0 fully and the next tick fades it to 239.
    device->SetLightState(LightInfoRecord{6, 4, 4, 0, 0, 0, 0, 255});
    device->OnDeviceNotification(0x403, true);
    device->RunLightTick();
    for (int i = 0; i < 8; ++i)
        device->RunLightTick();
    EXPECT_EQ(LedColour::Unpack(device->GetLedColour(0)).intensity, 0) << "through the receiver nothing starts";
    device->OnDeviceNotification(0x403, false);
    device->RunLightTick();
    device->RunLightTick();
    EXPECT_EQ(LedColour::Unpack(device->GetLedColour(0)), (LedColour{0, 0, 255, 239})) << "full, then one fade step";
}

TEST_F(Mouse, EveryWriteOnAClosedChannelFailsAndSendsNothing)
{
    // Plugged but never connected, so no command interface is open.
    SimFirmware& firmware = *devices.Plug("mouse");
    UseProfile("known", KnownProfile());
    EXPECT_EQ(device->WriteProfileRecord(0, 0, 1, 1920, 1080), 0);
    EXPECT_EQ(device->WriteKeyAssignments(0, device->KeyAssignments()), 0);
    // The macro and shoot-pattern downloads return 0 on success, so their failure shows as a
    // negative value, while the other writes fail with 0.
    EXPECT_LT(device->WriteMacros({0}), 0) << "0 would be this download's success";
    EXPECT_LT(device->WriteShootPatterns(), 0);
    EXPECT_EQ(device->ReadInfoAndKeys(), 0);
    EXPECT_TRUE(firmware.Commands().empty());
}

TEST_F(Mouse, ThroughTheReceiverWithTheMouseOffOnlyTheLinkIsChecked)
{
    SimFirmware& receiver = Connect("mouse-receiver");
    // The receiver answers but the mouse behind it is off, so every call stops after its link
    // check.
    receiver.SetWirelessDeviceOn(false);
    UseProfile("known", KnownProfile());
    receiver.ClearTraffic();
    EXPECT_EQ(device->WriteProfileRecord(0, 0, 1, 1920, 1080), 0);
    EXPECT_EQ(device->WriteKeyLights(0), 0);
    EXPECT_LT(device->WriteMacros({0}), 0);
    EXPECT_EQ(device->ReadCurrentSettings(), 0);
    device->ReadPowerStatus();
    EXPECT_TRUE(Without0xAA(receiver.Commands()).empty());
    // Five calls leave five commands, every one of them a link check.
    EXPECT_EQ(receiver.Commands().size(), 5u);
}

// A macro list of `counts.size()` macros with that many events each.
void WriteMacros(const std::string& folder, const std::vector<int>& counts)
{
    // Each macro has a GUID file of its own listing its events, alternating down and up, on button
    // 4 + i, with delays 20, 21 and so on as text; macro.config names them all.
    Json::Value list;
    for (size_t i = 0; i < counts.size(); ++i) {
        const std::string guid = "17000000000" + std::to_string(i);
        Json::Value info;
        info["MacroName"] = "macro " + std::to_string(i);
        info["Guid"] = guid;
        list["MacroInfo"].append(info);
        Json::Value file;
        file["Guid"] = guid;
        for (int e = 0; e < counts[i]; ++e) {
            Json::Value event;
            event["Action"] = e % 2 == 0 ? "down" : "up";
            event["Type"] = 10;
            event["Button"] = 4 + static_cast<int>(i);
            event["Delay"] = std::to_string(20 + e);
            file["Events"].append(event);
        }
        ASSERT_TRUE(WriteJsonFile(file, folder + guid + ".mac"));
    }
    ASSERT_TRUE(WriteJsonFile(list, folder + "macro.config"));
}

TEST_F(Mouse, MacrosLargerThanTheMemoryAreRefusedAndExactlyFittingOnesWritten)
{
    SimFirmware& firmware = Connect("mouse");
    // Macros 0 and 1 hold 12 + 13 = 25 events, exactly filling the 128 bytes.
    Memory().Set(SimRegion::Info, 6, {1}); // 128 bytes: 16 + 6 × 2 + 4 × 25
    WriteMacros(device->UserFolder(), {12, 13, 1});
    firmware.ClearTraffic();
    EXPECT_EQ(device->WriteMacros({0, 1}), 0);
    EXPECT_TRUE(Memory().ImageValid(SimRegion::Macro));
    const Bytes image = Memory().Get(SimRegion::Macro, 0, 128);
    // The header carries the total size 128 and the count 2.
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 6), (Bytes{0xAA, 0x55, 128, 0, 2, 0}));
    // The first block at byte 20 opens with its event count 12; its first event follows with delay
    // 20 as a little-endian word, then 0x8A and button 4.
    EXPECT_EQ(Bytes(image.begin() + 20, image.begin() + 28), (Bytes{12, 0, 0, 0, 20, 0, 0x8A, 4}));

    // One event more makes 132 bytes, 4 past the memory, so the write is refused after a single
    // read and nothing is written.
    WriteMacros(device->UserFolder(), {12, 14, 1});
    firmware.ClearTraffic();
    EXPECT_EQ(device->WriteMacros({0, 1}), 2) << "4 bytes too many: one event, plus one";
    EXPECT_EQ(Without0xAA(firmware.Commands()), std::vector<SimCommandRecord>{Read(0x03, 34, 0)});
    EXPECT_EQ(device->WriteMacros({}), 0);
}

TEST_F(Mouse, ProfileDownloadRunsInShortStepsAndWritesWhatOneSequenceWould)
{
    SimFirmware& firmware = Connect("mouse");
    ASSERT_EQ(device->ReadInfoAndKeys(), 1);
    // 16 + 6 × 2 + 4 × 1000 = 4028 bytes, close to the whole macro memory.
    WriteMacros(device->UserFolder(), {500, 500}); // 4028 of the 4096 bytes
    std::vector<KeyAssignmentEntry> keys(CKestrelMouseDevice::kPageButtons);
    keys[0].current = {0, 0x70, 1, 0};
    keys[1].current = {1, 0x70, 0, 0};
    device->SetAssignments(keys);
    // A single-sequence write first captures the reference image, then the region is zeroed so the
    // steps must write it all again.
    ASSERT_EQ(device->WriteMacros(device->GetMacroRecords()), 0);
    const Bytes whole = Memory().Get(SimRegion::Macro, 0, 4028);
    Memory().Set(SimRegion::Macro, 0, Bytes(4096, 0));

    const std::vector<CKestrelMouseDevice::Step> steps = device->DownloadSteps();
    ASSERT_EQ(steps.size(), 4u); // three parts of 24 packets or fewer, the key table
    for (const auto& step : steps) {
        firmware.ClearTraffic();
        // Each step is its own short sequence, 26 commands at most, and returns 1 when it
        // succeeds.
        EXPECT_EQ(step(), 1);
        EXPECT_LE(firmware.Commands().size(), 26u);
    }
    EXPECT_EQ(Memory().Get(SimRegion::Macro, 0, 4028), whole);
    EXPECT_TRUE(Memory().ImageValid(SimRegion::Macro));
    // Key 0 was assigned macro 0x70; the key table step writes it as the first three bytes.
    EXPECT_EQ(Memory().Get(SimRegion::KeyTable, 0, 3), (Bytes{0x70, 0, 0}));

    // A part the mouse refuses ends its sequence there.
    const std::vector<CKestrelMouseDevice::Step> again = device->DownloadSteps();
    // The injected status fault fails the first part, which returns -102 instead of 1.
    firmware.InjectFault({SimFaultKind::StatusFF, 0, 1});
    EXPECT_EQ(again[0](), -102);
}

TEST_F(Mouse, KeyAssignmentsNumberMacrosByTheirPlaceOnTheDevice)
{
    SimFirmware& firmware = Connect("mouse");
    ASSERT_EQ(device->ReadInfoAndKeys(), 1);
    WriteMacros(device->UserFolder(), {1, 1, 1, 1});
    std::vector<KeyAssignmentEntry> keys(CKestrelMouseDevice::kPageButtons);
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i].current = keys[i].standard = {static_cast<uint16_t>(i), 0x10, static_cast<uint8_t>(i), 0};
    keys[2].current = {2, 0x70, 3, 1};  // macro 3: first on the device
    keys[4].current = {4, 0x71, 1, 2};  // macro 1: second
    keys[6].current = {6, 0x70, 3, 0};  // macro 3 again
    keys[7].current = {7, 0x70, 4, 0};  // no macro 4: back to its default
    device->SetAssignments(keys);
    // Macros are numbered by first use on the device: macro 3 becomes 0, macro 1 becomes 1, and
    // macro 3 used again keeps 0.
    EXPECT_EQ(device->GetMacroRecords(), (std::vector<int>{3, 1}));
    firmware.ClearTraffic();
    EXPECT_EQ(device->WriteKeyLights(0), 1);
    // Each page button takes three bytes of the key table, starting at 3 × its index.
    const Bytes table = Memory().Get(SimRegion::KeyTable, 0, 33);
    EXPECT_EQ(Bytes(table.begin() + 6, table.begin() + 9), (Bytes{0x70, 0, 1}));
    EXPECT_EQ(Bytes(table.begin() + 12, table.begin() + 15), (Bytes{0x71, 1, 2}));
    EXPECT_EQ(Bytes(table.begin() + 18, table.begin() + 21), (Bytes{0x70, 0, 0}));
    EXPECT_EQ(Bytes(table.begin() + 21, table.begin() + 24), (Bytes{0x10, 7, 0}));
    EXPECT_EQ(device->WriteKeyAssignments(1, keys), -201);
}

TEST_F(Mouse, AKeyWrittenBeforeTheKeyTableWasReadKeepsTheOtherKeys)
{
    Connect("mouse");
    // Without ReadInfoAndKeys the page has not read the table; the current firmware bytes are
    // taken as every key's assignment.
    const Bytes factory = Memory().Get(SimRegion::KeyTable, 0, 33);
    std::vector<KeyAssignmentEntry> keys(CKestrelMouseDevice::kPageButtons);
    for (size_t i = 0; i < keys.size(); ++i) {
        const Bytes slot(factory.begin() + static_cast<long>(3 * i), factory.begin() + static_cast<long>(3 * i + 3));
        keys[i].current = keys[i].standard = {static_cast<uint16_t>(i), slot[0], slot[1], slot[2]};
    }
    keys[3].current = {3, 0x20, 0x01, 0x04};
    device->SetAssignments(keys);
    EXPECT_EQ(device->WriteKeyLights(0), 1);
    Bytes expected = factory;
    // Only key 3's three bytes at offset 9 change; every other slot must keep its factory bytes.
    std::copy_n(Bytes{0x20, 0x01, 0x04}.begin(), 3, expected.begin() + 9);
    EXPECT_EQ(Memory().Get(SimRegion::KeyTable, 0, 33), expected);
}

TEST_F(Mouse, DpiStagePageKeepsOneStageEnabledAndReportRateOptionsInRange)
{
    Connect("mouse");
    UseProfile("known", KnownProfile());
    device->ReadInfoAndKeys();
    device->ShowSettings();
    const auto enable = [&](int i) {
        return window.FindAs<ui::CheckBox>(("DPI_enable_check_" + std::to_string(i)).c_str());
    };
    // Stage 2 holds 49 steps, shown as 5100 on the coarse sensor.
    EXPECT_EQ(window.FindAs<ui::Edit>("DPI_edit_2")->GetText(), "5100"); // 49 steps on the coarse sensor
    EXPECT_FALSE(enable(2)->IsEnabled()) << "the current stage cannot be switched off";
    // Known profile stages 0 and 1 are enabled and 2 is current; turning stage 1 off leaves stage
    // 0 as the only enabled stage besides the current one, so its box locks until stage 3 is
    // enabled.
    device->SetDpiStageEnabled(1, false);
    EXPECT_FALSE(enable(0)->IsEnabled()) << "the last enabled stage";
    EXPECT_FALSE(window.Find("DPI_slider_1")->IsEnabled()) << "a stage switched off greys out";
    EXPECT_TRUE(enable(1)->IsEnabled()) << "and can be switched on again";
    device->SetDpiStageEnabled(3, true);
    EXPECT_TRUE(enable(0)->IsEnabled());

    // Rate 7 has no option and shows as option 0; rate 3 selects option 3 and clears option 0.
    device->SelectReportRate(7);
    EXPECT_TRUE(window.FindAs<ui::Option>("polling_rate_option_0")->IsSelected());
    device->SelectReportRate(3);
    EXPECT_TRUE(window.FindAs<ui::Option>("polling_rate_option_3")->IsSelected());
    EXPECT_FALSE(window.FindAs<ui::Option>("polling_rate_option_0")->IsSelected());
}

TEST_F(Mouse, PowerStatusMarksTheRouteAndTellsTheWindow)
{
    for (const char* route : kRoutes) {
        SCOPED_TRACE(route);
        Connect(route);
        // Byte 3 of the shown status is set to 1 only through the receiver, the raw 0xFA reads
        // back as 100, and the window gets exactly one PowerStatusRead message carrying byte 4.
        Memory().Set(SimRegion::Status, 0, {0xFA, 1, 0, 0, 3, 0});
        window.messages.clear();
        device->ReadPowerStatus();
        const bool receiver = std::string(route) != "mouse";
        EXPECT_EQ(device->PowerStatus(), (std::array<uint8_t, 6>{100, 1, 0, static_cast<uint8_t>(receiver), 3, 0}));
        std::vector<ui::WParam> told;
        for (const auto& message : window.messages)
            if (message.id == ui::Msg::PowerStatusRead)
                told.push_back(message.wParam);
        EXPECT_EQ(told, std::vector<ui::WParam>{3});
        devices.Unplug(route);
        device->CloseCommandInterface();
    }
}

TEST_F(Mouse, SwitchingToTheReceiverChecksTheLinkInTimerStepsWithoutWaiting)
{
    TraceCapture trace;
    Connect("mouse");
    SimFirmware& receiver = *devices.Plug("mouse-receiver");
    receiver.SetWirelessDeviceOn(false);
    // SwitchRoute must not advance the clock; it returns a plan of a 50 ms link check and a 2000
    // ms link watch for the caller to start.
    const uint64_t before = Loop().NowMs();
    const EntryTimerPlan plan = device->SwitchRoute(Entry(6, SimDevices::CommandPath("mouse-receiver")));
    EXPECT_EQ(Loop().NowMs(), before);
    EXPECT_EQ(plan.timers, (std::vector<EntryTimerPlan::Start>{{EntryTimer::kRouteLinkCheck, 50},
                                                               {EntryTimer::kLinkWatch, 2000}}));
    entry->Apply(plan);
    // 24 timer checks plus the one made by SwitchRoute give the 25 trace lines counted below;
    // later time brings no more checks.
    Loop().AdvanceBy(24 * 50);
    EXPECT_EQ(entry->Fired(EntryTimer::kRouteLinkCheck), 24u);
    EXPECT_EQ(Occurrences(trace.Text(), "获取2.4G模式失败"), 25u);
    Loop().AdvanceBy(1000);
    EXPECT_EQ(entry->Fired(EntryTimer::kRouteLinkCheck), 24u) << "25 checks in all";

    // A mouse that answers on the third check stops the checks there.
    devices.Plug("mouse");
    device->SwitchRoute(Entry(4, SimDevices::CommandPath("mouse")));
    entry->fired.clear();
    // The switch itself makes the first check and the timer the second at 50 ms; the mouse is on
    // before the third, which succeeds and ends the checks at two timer fires.
    const EntryTimerPlan again = device->SwitchRoute(Entry(6, SimDevices::CommandPath("mouse-receiver")));
    entry->Apply(again);
    Loop().AdvanceBy(50);
    receiver.SetWirelessDeviceOn(true);
    Loop().AdvanceBy(500);
    EXPECT_EQ(entry->Fired(EntryTimer::kRouteLinkCheck), 2u);
}

} // namespace
