/*
 * Gives protocol tests a channel that is already connected to a simulated product. The constructor
 * points the platform HID backend at paths that do not exist, and the destructor clears it again.
 * Connect plugs the named product into SimDevices and opens the matching interface. It then marks
 * the channel opened and selects route 2 for a receiver product or route 1 for a direct one, in
 * that order. Read and Written build the command records a test expects the firmware to have seen,
 * and PrintTo makes gtest print those records readably.
 */
#pragma once

#include "device/protocol/DeviceProtocol.h"
#include "device/hid/HidBackendRegistry.h"
#include "device/hid/HidPlatform.h"
#include "sim/SimDevices.h"

#include <gtest/gtest.h>
#include <string>

// A command channel opened on a simulated product, as a device object opens
// it: the route's interface, opened, SelectRoute(2) through the receiver.
class ProtocolFixture : public ::testing::Test {
protected:
    ProtocolFixture()
    {
        HidBackendRegistry::SetPlatformBackend(CreatePlatformHidBackend("/nonexistent-sysfs", "/nonexistent-dev"));
    }
    // Clearing the backend keeps the next test from inheriting this one's backend.
    ~ProtocolFixture() override { HidBackendRegistry::SetPlatformBackend(nullptr); }

    SimFirmware& Connect(const std::string& name)
    {
        SimFirmware* firmware = devices.Plug(name);
        EXPECT_NE(firmware, nullptr);
        const bool viaReceiver = firmware->ViaReceiver();
        // A receiver product is reached through the receiver interface and route 2; any other
        // product goes through the direct interface and route 1.
        HidDevice& interface = viaReceiver ? channel.ReceiverInterface() : channel.DirectInterface();
        EXPECT_TRUE(interface.Open(SimDevices::CommandPath(name), true, true, true, false));
        channel.SetOpened(true);
        channel.SelectRoute(viaReceiver ? 2 : 1);
        return *firmware;
    }

    SimDevices devices;
    DeviceProtocol channel;
};

inline SimCommandRecord Read(uint8_t command, uint8_t length, uint16_t offset)
{
    return {command, length, offset, {}};
}

// The length is the payload size narrowed to a byte, so a 6-byte payload gives len 6.
inline SimCommandRecord Written(uint8_t command, uint16_t offset, const std::vector<uint8_t>& payload)
{
    return {command, static_cast<uint8_t>(payload.size()), offset, payload};
}

// Prints the payload's size, not its bytes, so a failed comparison stays on one line.
inline void PrintTo(const SimCommandRecord& record, std::ostream* out)
{
    *out << "{cmd " << int(record.command) << ", len " << int(record.length) << ", off " << record.offset
         << ", " << record.payload.size() << " bytes}";
}
