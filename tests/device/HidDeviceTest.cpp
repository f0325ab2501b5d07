/*
 * Exercises HidDevice over a simulated transport. Parameterised cases check ParseHexField on path
 * strings. The fixture tests then cover enumerating many interfaces and opening a collection with
 * its attributes, capabilities and numbers. They also cover failed opens, a probe that moves no
 * reports, timed reads and routing of input reports by collection. Finally they check failures
 * once writes fail or the device is unplugged.
 */
#include "device/hid/HidDevice.h"
#include "sim/SimDescriptors.h"
#include "tests/device/SimTransport.h"
#include "tests/support/CaseName.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

// Both paths name interface 1 of the simulated mouse; col04 is its vendor collection and col03 its
// consumer collection.
const std::string kMouseVendor = "sim:mouse&vid_320f&pid_7c1f&mi_01&col04";
const std::string kMouseConsumer = "sim:mouse&vid_320f&pid_7c1f&mi_01&col03";

struct HexCase {
    std::string name;
    std::string path;
    std::string key;
    uint16_t expected;
};

class ParseHexField : public ::testing::TestWithParam<HexCase> {};

TEST_P(ParseHexField, ReadsTheNumberAfterTheKey)
{
    EXPECT_EQ(HidDevice::ParseHexField(GetParam().path, GetParam().key), GetParam().expected);
}

const std::string kFull = "/dev/hidraw3&vid_320f&pid_7c1f&mi_01&col04";

// The key matches whatever its case in the path, and digits run until the first non-hex character.
// A missing key, or a key with no digit after it, gives 0. Only the low 16 bits are kept, so
// 0x12345 gives 0x2345.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseHexField,
    ::testing::Values(HexCase{"Vendor", kFull, "vid_", 0x320F}, HexCase{"Product", kFull, "pid_", 0x7C1F},
                      HexCase{"Interface", kFull, "&mi_", 1}, HexCase{"Collection", kFull, "&col", 4},
                      HexCase{"UpperCaseKeyInPath", "X&VID_320F&PID_7C1F", "vid_", 0x320F},
                      HexCase{"UpperCaseDigits", "x&vid_ABCD", "vid_", 0xABCD},
                      HexCase{"NoCollection", "/dev/hidraw0&vid_0c76&pid_1630&mi_03", "&col", 0},
                      HexCase{"NoInterface", "/dev/hidraw0&vid_0c76&pid_1630", "&mi_", 0},
                      HexCase{"EndsAtNonHex", "x&mi_1g2", "&mi_", 1},
                      HexCase{"NoDigitFollows", "x&mi_&col02", "&mi_", 0},
                      HexCase{"KeepsLow16Bits", "x&vid_12345", "vid_", 0x2345},
                      HexCase{"EmptyPath", "", "vid_", 0}),
    CaseName());

class HidDeviceOnSim : public ::testing::Test {
protected:
    SimTransport transport;
};

TEST_F(HidDeviceOnSim, EnumerationKeepsEveryPathBeyondTheListGrowth)
{
    // 17 single-collection interfaces: past 4, 8 and 16.
    for (int i = 0; i < 17; ++i) {
        // A single collection leaves no &col part, so each path ends in &mi_03 from interface
        // number 3.
        auto interface = std::make_shared<SimHidInterface>("h" + std::to_string(i), HidAttributes{0x0C76, 0x1630, 1},
                                                           3, SimDescriptors::HeadsetInterface());
        transport.Backend().Plug(interface);
    }
    HidDevice device;
    ASSERT_TRUE(device.Enumerate());
    EXPECT_EQ(device.PathCount(), 17u);
    // NextPath hands out paths in plug order, then std::nullopt; after FreePathList the count is 0
    // and NextPath stays empty.
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(device.NextPath(), "sim:h" + std::to_string(i) + "&vid_0c76&pid_1630&mi_03");
    EXPECT_EQ(device.NextPath(), std::nullopt);
    device.FreePathList();
    EXPECT_EQ(device.PathCount(), 0u);
    EXPECT_EQ(device.NextPath(), std::nullopt);
}

TEST_F(HidDeviceOnSim, OpenTakesAttributesCapabilitiesAndNumbers)
{
    transport.PlugEchoProduct("mouse");
    HidDevice device;
    // Opening fills attributes and capabilities from the simulated descriptor and takes the
    // interface and collection numbers from the path.
    ASSERT_TRUE(device.Open(kMouseVendor, true, true, true, false));
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ(device.Attributes().vendorId, 0x320F);
    EXPECT_EQ(device.Attributes().productId, 0x7C1F);
    EXPECT_EQ(device.Caps().usagePage, 0xFF1C);
    EXPECT_EQ(device.Caps().usage, 0x92);
    EXPECT_EQ(device.Caps().inputReportByteLength, 64);
    EXPECT_EQ(device.Caps().outputReportByteLength, 64);
    EXPECT_EQ(device.InterfaceNumber(), 1);
    EXPECT_EQ(device.CollectionNumber(), 4);
    EXPECT_EQ(device.DevicePath(), kMouseVendor);

    // The echo model sends the report back, so byte 1 of the reply matches.
    uint8_t report[64] = {4, 0x11, 0x22};
    size_t count = 0;
    ASSERT_TRUE(device.Write(report, sizeof(report), &count, 1000));
    EXPECT_EQ(count, 64u);
    uint8_t reply[64] = {};
    ASSERT_TRUE(device.Read(reply, sizeof(reply), &count, 1000));
    EXPECT_EQ(count, 64u);
    EXPECT_EQ(reply[1], 0x11);

    // Close zeroes the capabilities, and later reads fail.
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.Caps().inputReportByteLength, 0);
    EXPECT_FALSE(device.Read(reply, sizeof(reply), &count, 0));
    device.Close(); // closing twice is harmless
}

TEST_F(HidDeviceOnSim, OpenOfVanishedOrWrongPathFailsAndLeavesNothingOpen)
{
    transport.PlugEchoProduct("mouse");
    HidDevice device;
    ASSERT_TRUE(device.Open(kMouseVendor, true, true, true, false));
    transport.Backend().Unplug("mouse");
    // Reopening after the unplug fails and leaves the device closed, although it was open before.
    EXPECT_FALSE(device.Open(kMouseVendor, true, true, true, false));
    EXPECT_FALSE(device.IsOpen());
    transport.PlugEchoProduct("mouse");
    // An absent collection (05) and a different product id both fail to open.
    EXPECT_FALSE(device.Open("sim:mouse&vid_320f&pid_7c1f&mi_01&col05", true, false, true, false));
    EXPECT_FALSE(device.Open("sim:mouse&vid_320f&pid_7c20&mi_01&col04", true, false, true, false));
    EXPECT_FALSE(device.IsOpen());
}

TEST_F(HidDeviceOnSim, PresenceProbeOpensButMovesNoReports)
{
    transport.PlugEchoProduct("mouse");
    HidDevice probe;
    // With every flag false the handle opens, but neither Write nor Read moves a report.
    ASSERT_TRUE(probe.Open(kMouseVendor, false, false, false, false));
    uint8_t report[64] = {4};
    size_t count = 0;
    EXPECT_FALSE(probe.Write(report, sizeof(report), &count, 100));
    EXPECT_FALSE(probe.Read(report, sizeof(report), &count, 0));
}

TEST_F(HidDeviceOnSim, TimedReadOnSilentInterfaceEndsAfterItsTimeOutAndNextReadWorks)
{
    auto model = std::make_shared<SimEchoModel>();
    transport.PlugEchoProduct("mouse", model);
    HidDevice device;
    ASSERT_TRUE(device.Open(kMouseVendor, true, true, true, false));
    uint8_t reply[64] = {};
    // count starts at 99 so the test sees a timed-out Read set it to 0; the time bounds allow for
    // scheduling around the 1000 ms wait.
    size_t count = 99;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(device.Read(reply, sizeof(reply), &count, 1000));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(count, 0u);
    EXPECT_GE(waited, std::chrono::milliseconds(990));
    EXPECT_LT(waited, std::chrono::milliseconds(3000));

    uint8_t report[64] = {4, 0x5A};
    ASSERT_TRUE(device.Write(report, sizeof(report), &count, 1000));
    ASSERT_TRUE(device.Read(reply, sizeof(reply), &count, 1000));
    EXPECT_EQ(reply[1], 0x5A);
}

TEST_F(HidDeviceOnSim, ReadHandsOutOnlyReportsOfItsCollection)
{
    transport.PlugEchoProduct("mouse");
    HidDevice consumer;
    HidDevice vendor;
    ASSERT_TRUE(consumer.Open(kMouseConsumer, true, false, true, false));
    ASSERT_TRUE(vendor.Open(kMouseVendor, true, true, true, false));
    uint8_t command[64] = {4, 0x01};
    size_t count = 0;
    // The echo returns each report under its own id: id 4 reaches only the vendor handle and id 3
    // only the consumer handle.
    ASSERT_TRUE(vendor.Write(command, sizeof(command), &count, 1000)); // echoed as report 4
    uint8_t notification[64] = {3, 0x01, 0x04};
    ASSERT_TRUE(vendor.Write(notification, 3, &count, 1000)); // echoed as report 3

    uint8_t buffer[64] = {};
    ASSERT_TRUE(consumer.Read(buffer, sizeof(buffer), &count, 1000));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(consumer.UnpackInputReport(buffer, count), HidStatus::Success);
    // Bytes 1 and 2 of the id 3 report, 0x01 and 0x04, unpack low byte first to 0x401.
    EXPECT_EQ(consumer.NotificationCode(), 0x401);
    EXPECT_FALSE(consumer.Read(buffer, sizeof(buffer), &count, 0));

    ASSERT_TRUE(vendor.Read(buffer, sizeof(buffer), &count, 1000));
    EXPECT_EQ(buffer[0], 4);
    EXPECT_FALSE(vendor.Read(buffer, sizeof(buffer), &count, 0));
}

TEST_F(HidDeviceOnSim, UnpluggedInterfaceFailsReadsAndWrites)
{
    auto model = std::make_shared<SimEchoModel>();
    transport.PlugEchoProduct("mouse", model);
    HidDevice device;
    ASSERT_TRUE(device.Open(kMouseVendor, true, true, true, false));
    uint8_t report[64] = {4};
    size_t count = 0;
    model->SetWritesFail(true);
    EXPECT_FALSE(device.Write(report, sizeof(report), &count, 1000));
    model->SetWritesFail(false);
    transport.Backend().Unplug("mouse");
    EXPECT_FALSE(device.Write(report, sizeof(report), &count, 1000));
    // After the unplug, a read with no time limit returns false at once instead of waiting.
    EXPECT_FALSE(device.Read(report, sizeof(report), &count, -1)); // no wait: the node is gone
}

} // namespace
