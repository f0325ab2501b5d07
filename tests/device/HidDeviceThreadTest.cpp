/*
 * Checks that a blocked read ends when another thread closes the device, cancels the connection or
 * unplugs the device, and that a write can go out while a read waits. Most tests share a fixture
 * that opens the vendor collection of an echoing simulated mouse. One test builds a
 * HidrawConnection directly on one end of a socket pair.
 */
#include "device/hid/HidDevice.h"
#include "device/hid/HidReportDescriptor.h"
#include "device/hid/linux/HidrawConnection.h"
#include "sim/SimDescriptors.h"
#include "tests/device/SimTransport.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const std::string kMouseVendor = "sim:mouse&vid_320f&pid_7c1f&mi_01&col04";

// The vendor collection of a simulated mouse that echoes what it is sent,
// open for reading and writing.
class OpenEchoMouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        transport.PlugEchoProduct("mouse");
        ASSERT_TRUE(device.Open(kMouseVendor, true, true, true, false));
    }
    SimTransport transport;
    HidDevice device;
};

TEST_F(OpenEchoMouse, CloseFromAnotherThreadEndsAnUnlimitedRead)
{
    auto reader = std::async(std::launch::async, [&] {
        uint8_t buffer[64];
        // count starts at 1 so the test sees the failed read set it to 0.
        size_t count = 1;
        const bool ok = device.Read(buffer, sizeof(buffer), &count, -1);
        return std::make_pair(ok, count);
    });
    // Closing only after the reader is inside Read tests ending a wait already in progress.
    ASSERT_TRUE(transport.Backend().WaitUntilReaderWaits(kMouseVendor, 5min));
    device.Close();
    ASSERT_EQ(reader.wait_for(5min), std::future_status::ready);
    const auto [ok, count] = reader.get();
    EXPECT_FALSE(ok);
    EXPECT_EQ(count, 0u);
}

TEST_F(OpenEchoMouse, WriterRunsWhileAReaderWaits)
{
    auto reader = std::async(std::launch::async, [&] {
        uint8_t buffer[64] = {};
        size_t count = 0;
        // The 300000 ms limit means the echoed write, not the timeout, ends the read; the reader
        // yields byte 1 of the echo, or 0 on failure.
        return device.Read(buffer, sizeof(buffer), &count, 300000) ? buffer[1] : 0;
    });
    ASSERT_TRUE(transport.Backend().WaitUntilReaderWaits(kMouseVendor, 5min));
    uint8_t report[64] = {4, 0x77};
    size_t count = 0;
    ASSERT_TRUE(device.Write(report, sizeof(report), &count, 1000));
    EXPECT_EQ(reader.get(), 0x77);
}

TEST(HidDeviceThreads, CancelEndsABlockedHidrawRead)
{
    std::vector<HidCollection> collections;
    const auto descriptor = SimDescriptors::CommandInterface();
    HidReportDescriptor::Parse(descriptor.data(), descriptor.size(), collections);
    int ends[2];
    // A sequenced-packet socket pair keeps report boundaries. Nothing is ever written to ends[1],
    // so only Cancel can end the read.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
    auto connection = HidrawConnection::Create({}, collections[3], ends[0], true, true);
    auto reader = std::async(std::launch::async, [&] {
        uint8_t buffer[64];
        size_t count = 0;
        return connection->Read(buffer, sizeof(buffer), count, -1);
    });
    connection->Cancel(); // whether the read waits already or not: the cancel stays
    ASSERT_EQ(reader.wait_for(5min), std::future_status::ready);
    EXPECT_FALSE(reader.get());
    close(ends[1]);
}

TEST_F(OpenEchoMouse, UnplugEndsAnUnlimitedRead)
{
    auto reader = std::async(std::launch::async, [&] {
        uint8_t buffer[64];
        size_t count = 0;
        return device.Read(buffer, sizeof(buffer), &count, -1);
    });
    ASSERT_TRUE(transport.Backend().WaitUntilReaderWaits(kMouseVendor, 5min));
    // The unplug removes the node under the waiting reader, which must then return false.
    transport.Backend().Unplug("mouse");
    ASSERT_EQ(reader.wait_for(5min), std::future_status::ready);
    EXPECT_FALSE(reader.get());
}

} // namespace
