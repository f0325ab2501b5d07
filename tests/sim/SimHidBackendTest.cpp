/*
 * Drives the simulated HID backend through the ordinary HidDevice calls. SimTransport plugs
 * catalogue products, and HidDevice enumerates, opens, reads and writes them as it would real
 * ones. The first test checks each interface's capabilities. The second checks plugging and
 * unplugging at run time, the notification of registered change listeners, and that a handle
 * opened before an unplug stays unusable. The third checks that input sent with a delay is held
 * back until that delay has passed. Each test creates its SimTransport before any HidDevice call.
 */
#include "device/hid/HidBackendRegistry.h"
#include "device/hid/HidDevice.h"
#include "sim/SimCatalogue.h"
#include "tests/device/SimTransport.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>

namespace {

// Interface 1, collection 4 of the mousepad, which the first test expects to be the 0xFF1C page
// with 64-byte input and output reports.
const std::string kVendor = "sim:mousepad&vid_320f&pid_1004&mi_01&col04";

TEST(SimCatalogue, ProductsCarryTheCatalogueInterfaces)
{
    SimTransport transport;
    // Every catalogue product is plugged, so enumeration sees all of their interfaces at once.
    for (const SimProductInfo& product : SimCatalogue::Products())
        transport.PlugEchoProduct(std::string(product.name));
    HidDevice device;
    ASSERT_TRUE(device.Enumerate());
    int checked = 0;
    while (auto path = device.NextPath()) {
        const uint16_t interface = HidDevice::ParseHexField(*path, "&mi_");
        const uint16_t collection = HidDevice::ParseHexField(*path, "&col");
        ASSERT_TRUE(device.Open(*path, true, false, true, false)) << *path;
        const HidCaps caps = device.Caps();
        // The vendor ID is tested first, so this product's interface is never judged by the
        // interface and collection branches below.
        if (device.Attributes().vendorId == 0x0C76) {
            EXPECT_EQ(device.Attributes().productId, 0x1630);
            EXPECT_EQ(interface, 3);
            EXPECT_EQ(collection, 0);
            EXPECT_EQ(caps.usagePage, 0x000C);
            EXPECT_EQ(caps.usage, 0x01);
            EXPECT_EQ(caps.outputReportByteLength, 17);
            ++checked;
        } else if (interface == 1 && collection == 3) {
            EXPECT_EQ(caps.usagePage, 0x000C);
            EXPECT_EQ(caps.usage, 0x01);
            ++checked;
        } else if (interface == 1 && collection == 4) {
            EXPECT_EQ(caps.usagePage, 0xFF1C);
            EXPECT_EQ(caps.usage, 0x92);
            EXPECT_EQ(caps.inputReportByteLength, 64);
            EXPECT_EQ(caps.outputReportByteLength, 64);
            ++checked;
        }
    }
    // Eleven paths must match a branch; paths that match none are not counted, so extra interfaces
    // do not break the test.
    EXPECT_EQ(checked, 5 * 2 + 1);
}

TEST(SimHidBackend, PlugAndUnplugAtRunTimeAndTellListeners)
{
    SimTransport transport;
    std::atomic<int> changes{0};
    // The returned id is needed to remove the listener at the end.
    const int listener = HidBackendRegistry::AddChangeListener([&] { ++changes; });
    HidDevice device;
    // Before anything is plugged, opening the path fails.
    EXPECT_FALSE(device.Open(kVendor, true, true, true, false));

    transport.PlugEchoProduct("mousepad");
    // At least one change is required, because a single plug may notify listeners more than once.
    EXPECT_GE(changes.load(), 1);
    ASSERT_TRUE(device.Open(kVendor, true, true, true, false));
    ASSERT_TRUE(device.Enumerate());
    // Once the mousepad is plugged, enumeration finds four of its paths.
    EXPECT_EQ(device.PathCount(), 4u);

    const int before = changes.load();
    transport.Backend().Unplug("mousepad");
    EXPECT_GT(changes.load(), before);
    EXPECT_FALSE(transport.Backend().IsPlugged("mousepad"));
    ASSERT_TRUE(device.Enumerate());
    // Enumeration itself still succeeds after the unplug, but it finds no paths.
    EXPECT_EQ(device.PathCount(), 0u);

    transport.PlugEchoProduct("mousepad"); // plugged again: a fresh open works, the old handle stays dead
    uint8_t report[64] = {4};
    size_t count = 0;
    // The write goes through the handle opened before the unplug, and it fails even though the
    // product is back.
    EXPECT_FALSE(device.Write(report, sizeof(report), &count, 100));
    HidDevice again;
    EXPECT_TRUE(again.Open(kVendor, true, true, true, false));
    // Without this, a later notification would call a lambda whose captured counter has gone out
    // of scope.
    HidBackendRegistry::RemoveChangeListener(listener);
}

TEST(SimHidBackend, DelayedInputIsReadableOnlyAfterItsDelay)
{
    SimTransport transport;
    // The interfaces are made by hand so the test holds them and can inject input on the last one,
    // which is read through the kVendor handle.
    auto interfaces = SimCatalogue::MakeInterfaces(*SimCatalogue::Find("mousepad"));
    for (auto& interface : interfaces)
        transport.Backend().Plug(interface);
    HidDevice device;
    ASSERT_TRUE(device.Open(kVendor, true, true, true, false));
    std::vector<uint8_t> late(64, 0);
    late[0] = 4;
    late[1] = 2;
    std::vector<uint8_t> early(64, 0);
    early[0] = 4;
    early[1] = 1;
    const auto sent = std::chrono::steady_clock::now();
    // The delayed report is sent first, but the undelayed one sent after it must be read first.
    interfaces.back()->SendInput(late, 150);
    interfaces.back()->SendInput(early);
    uint8_t buffer[64];
    size_t count = 0;
    // A timeout of 0 still finds the undelayed report at once.
    ASSERT_TRUE(device.Read(buffer, sizeof(buffer), &count, 0));
    EXPECT_EQ(buffer[1], 1);
    // Whenever the late report is read, its delay is over: at once (a read
    // that does not wait finds nothing before then) or after waiting.
    const bool atOnce = device.Read(buffer, sizeof(buffer), &count, 0);
    ASSERT_TRUE(atOnce || device.Read(buffer, sizeof(buffer), &count, 300000));
    // Comparing against 150 ms means the delay given to SendInput is counted in milliseconds.
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(150));
    EXPECT_EQ(buffer[1], 2);
}

} // namespace
