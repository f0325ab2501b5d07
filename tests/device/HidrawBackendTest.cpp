/*
 * Runs the hidraw platform backend over a fixture tree of fake sysfs entries and device nodes,
 * reached through HidBackendRegistry and HidDevice. SetUp adds a command-interface node, a headset
 * node and a node with a truncated descriptor, then installs a backend built on the fixture's
 * roots; TearDown removes it so later tests see no backend. Each enumerated path is the node path
 * with vendor, product and interface appended, plus a collection suffix when the node has more
 * than one top-level collection. The tests cover listing, skipping unreadable entries, opening by
 * path, caching between listings and a missing sysfs tree.
 */
#include "device/hid/HidBackendRegistry.h"
#include "device/hid/HidDevice.h"
#include "device/hid/HidPlatform.h"
#include "sim/SimDescriptors.h"
#include "tests/device/SysfsFixture.h"
#include "tests/support/FifoPath.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class HidrawBackendOnFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The arguments after the node number reappear in paths as the vendor id, the product id
        // and the "mi" interface number.
        fixture.AddNode(3, 0x320F, 0x7C1F, 1, SimDescriptors::CommandInterface());
        fixture.AddNode(10, 0x0C76, 0x1630, 3, SimDescriptors::HeadsetInterface());
        // A truncated descriptor: the node is skipped, the walk goes on.
        std::vector<uint8_t> broken = SimDescriptors::CommandInterface();
        broken.resize(broken.size() - 5);
        fixture.AddNode(4, 0x320F, 0x505B, 1, broken);
        HidBackendRegistry::SetPlatformBackend(
            CreatePlatformHidBackend(fixture.SysfsRoot(), fixture.DeviceRoot()));
    }
    void TearDown() override { HidBackendRegistry::SetPlatformBackend(nullptr); }

    std::string Node(unsigned number) const { return fixture.DeviceRoot() + "/hidraw" + std::to_string(number); }

    SysfsFixture fixture;
};

TEST_F(HidrawBackendOnFixture, EnumeratesOnePathPerTopLevelCollection)
{
    std::vector<HidInterfaceInfo> interfaces;
    ASSERT_TRUE(HidBackendRegistry::Enumerate(interfaces));
    std::vector<std::string> paths;
    for (const auto& info : interfaces)
        paths.push_back(info.path);
    const std::string mouse = Node(3) + "&vid_320f&pid_7c1f&mi_01";
    // The command interface has four top-level collections and gets &col01 to &col04, while the
    // headset has one and gets no collection suffix; node 4's truncated descriptor yields no path
    // at all.
    const std::vector<std::string> expected = {mouse + "&col01", mouse + "&col02", mouse + "&col03",
                                               mouse + "&col04", Node(10) + "&vid_0c76&pid_1630&mi_03"};
    EXPECT_EQ(paths, expected);
    // Index 3 is the fourth collection of hidraw3, the vendor one; index 4 is the headset.
    EXPECT_EQ(interfaces[3].caps.usagePage, 0xFF1C);
    EXPECT_EQ(interfaces[3].caps.inputReportByteLength, 64);
    EXPECT_EQ(interfaces[3].attributes.versionNumber, 0x0102);
    EXPECT_EQ(interfaces[4].caps.usagePage, 0x000C);
    EXPECT_EQ(interfaces[4].caps.outputReportByteLength, 17);
}

TEST_F(HidrawBackendOnFixture, UnreadableEntriesAreSkipped)
{
    const std::string hid = fixture.AddNode(5, 0x320F, 0x1004, 1, SimDescriptors::CommandInterface());
    std::filesystem::remove(hid + "/uevent");
    fixture.AddNode(6, 0x320F, 0x1004, 1, {});                         // no collections at all
    std::filesystem::create_directories(fixture.SysfsRoot() + "/class/hidraw/hidraw7"); // no device link
    const std::string fifo = fixture.AddNode(8, 0x320F, 0x1004, 1, SimDescriptors::CommandInterface());
    std::filesystem::remove(fifo + "/report_descriptor");
    const FifoPath descriptor(fifo + "/report_descriptor"); // refused at once, never waited on
    HidDevice device;
    bool listed = false;
    // ReturnsWithoutAWriter fails if the listing blocks on the FIFO, since opening a FIFO for
    // reading waits for a writer.
    EXPECT_TRUE(descriptor.ReturnsWithoutAWriter([&] { listed = device.Enumerate(); }));
    ASSERT_TRUE(listed);
    // Nodes 5 to 8 (no uevent, an empty descriptor, no device link, a FIFO descriptor) add
    // nothing, leaving the five paths from SetUp.
    EXPECT_EQ(device.PathCount(), 5u);
}

TEST_F(HidrawBackendOnFixture, OpenDescribesTheCollectionOfThePath)
{
    HidDevice device;
    // Collection 3 is the consumer collection, with a 3-byte input report of id plus 16-bit usage.
    ASSERT_TRUE(device.Open(Node(3) + "&vid_320f&pid_7c1f&mi_01&col03", true, false, true, false));
    EXPECT_EQ(device.Caps().usagePage, 0x000C);
    EXPECT_EQ(device.Caps().inputReportByteLength, 3);
    EXPECT_EQ(device.InterfaceNumber(), 1);
    EXPECT_EQ(device.CollectionNumber(), 3);
    EXPECT_EQ(device.Attributes().productId, 0x7C1F);
    ASSERT_EQ(device.InputDataItems().size(), 1u);

    ASSERT_TRUE(device.Open(Node(10) + "&vid_0c76&pid_1630&mi_03", false, false, true, false));
    // A single-collection node opens without a suffix and reports collection number 0.
    EXPECT_EQ(device.CollectionNumber(), 0);
    EXPECT_EQ(device.Caps().outputReportByteLength, 17);
}

TEST_F(HidrawBackendOnFixture, OpenRefusesVanishedOrReusedNodes)
{
    HidDevice device;
    const std::string headset = Node(10) + "&vid_0c76&pid_1630&mi_03";
    // The refusals are a multi-collection node without &col, a single-collection node with &col, a
    // path whose vendor and product no longer match the node, and a removed node; none of them may
    // leave the device open.
    EXPECT_FALSE(device.Open(Node(3) + "&vid_320f&pid_7c1f&mi_01", true, false, true, false)); // no &col
    EXPECT_FALSE(device.Open(headset + "&col01", true, false, true, false));
    EXPECT_FALSE(device.Open(Node(10) + "&vid_320f&pid_7c1f&mi_03", true, false, true, false)); // other device now
    std::filesystem::remove(Node(10));
    EXPECT_FALSE(device.Open(headset, false, false, true, false));
    EXPECT_FALSE(device.IsOpen());
}

TEST_F(HidrawBackendOnFixture, ListingRereadsOnlyNodesThatChanged)
{
    namespace fs = std::filesystem;
    HidDevice device;
    ASSERT_TRUE(device.Enumerate());
    ASSERT_EQ(device.PathCount(), 5u);

    // A node already described is not read again while its link is the same.
    const std::string mouse = fixture.SysfsRoot() + "/class/hidraw/hidraw3";
    const fs::path hid = fs::canonical(mouse + "/device");
    fs::remove(hid / "report_descriptor");
    ASSERT_TRUE(device.Enumerate());
    // Still five paths although the descriptor file is gone, which shows the cached description
    // was used.
    EXPECT_EQ(device.PathCount(), 5u);

    // The node number given to another device is read afresh.
    fs::remove(mouse);
    fixture.AddNode(3, 0x320F, 0x1004, 1, SimDescriptors::HeadsetInterface());
    ASSERT_TRUE(device.Enumerate());
    std::vector<std::string> paths;
    while (auto path = device.NextPath())
        paths.push_back(*path);
    const std::vector<std::string> expected = {Node(3) + "&vid_320f&pid_1004&mi_01",
                                               Node(10) + "&vid_0c76&pid_1630&mi_03"};
    // The four collection paths of the old hidraw3 are gone, replaced by one path with the new
    // product id and the headset's single collection.
    EXPECT_EQ(paths, expected);

    // A node that went is forgotten, and read again when it comes back.
    fs::remove(fixture.SysfsRoot() + "/class/hidraw/hidraw10");
    ASSERT_TRUE(device.Enumerate());
    // Only the sysfs class entry of hidraw10 is removed, and that alone drops its path.
    EXPECT_EQ(device.PathCount(), 1u);
}

TEST(HidrawBackend, MissingTreeListsNothingAndSucceeds)
{
    // A sysfs root that does not exist is treated as a system without hidraw nodes: listing
    // succeeds with no paths.
    HidBackendRegistry::SetPlatformBackend(CreatePlatformHidBackend("/nonexistent-sysfs", "/dev"));
    HidDevice device;
    EXPECT_TRUE(device.Enumerate());
    EXPECT_EQ(device.PathCount(), 0u);
    HidBackendRegistry::SetPlatformBackend(nullptr);
}

} // namespace
