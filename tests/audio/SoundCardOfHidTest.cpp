/*
 * Checks SoundCardOfHid, which finds the sound card number of the USB device that owns a hidraw
 * node by searching a sysfs tree. SysfsFixture makes the hidraw nodes; AddCard puts a card folder
 * under one interface of a node's USB device. The tests check that each headset gets its own
 * device's card, whichever interface holds it, and that nodes without a card, unknown nodes and a
 * missing sysfs tree all give nullopt.
 */
#include "audio/alsa/SoundCardOfHid.h"
#include "sim/SimDescriptors.h"
#include "tests/device/SysfsFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The USB device folder of a HID device folder the fixture made.
fs::path UsbDevice(const std::string& hidDevice)
{
    // The fixture's HID device folder sits two levels below its USB device folder.
    return fs::path(hidDevice).parent_path().parent_path();
}

// Interface folders are named "<usb device>:1.<interface>" and hold sound/card<N>.
void AddCard(const fs::path& usbDevice, int interfaceNumber, int card)
{
    fs::create_directories(usbDevice / (usbDevice.filename().string() + ":1." + std::to_string(interfaceNumber)) /
                           "sound" / ("card" + std::to_string(card)));
}

TEST(SoundCardOfHid, EachHeadsetFindsTheCardOfItsOwnUsbDevice)
{
    SysfsFixture fixture;
    const std::string first = fixture.AddNode(4, 0x0C76, 0x1630, 3, SimDescriptors::HeadsetInterface());
    const std::string second = fixture.AddNode(7, 0x0C76, 0x1630, 3, SimDescriptors::HeadsetInterface());
    const std::string mouse = fixture.AddNode(2, 0x320F, 0x7C1F, 1, SimDescriptors::CommandInterface());
    AddCard(UsbDevice(first), 1, 2);
    AddCard(UsbDevice(second), 0, 5);
    // A folder that only looks like one: another device's interface.
    fs::create_directories(UsbDevice(second) / "1-9:1.0/sound/card1");
    const std::string dev = fixture.DeviceRoot();
    // The first headset's card is under interface 1 and the second's under interface 0, so any
    // interface of the device counts.
    EXPECT_EQ(SoundCardOfHid(fixture.SysfsRoot(), dev + "/hidraw4&vid_0c76&pid_1630&mi_03"), 2);
    EXPECT_EQ(SoundCardOfHid(fixture.SysfsRoot(), dev + "/hidraw7&vid_0c76&pid_1630&mi_03"), 5);
    EXPECT_EQ(SoundCardOfHid(fixture.SysfsRoot(), dev + "/hidraw2&vid_320f&pid_7c1f&mi_01&col04"), std::nullopt)
        << "no sound card";
    EXPECT_EQ(SoundCardOfHid(fixture.SysfsRoot(), dev + "/hidraw9&vid_0c76&pid_1630&mi_03"), std::nullopt)
        << "no such node";
    // A "sim:" path and a missing sysfs root both give nullopt.
    EXPECT_EQ(SoundCardOfHid(fixture.SysfsRoot(), "sim:headset&vid_0c76&pid_1630&mi_03"), std::nullopt);
    EXPECT_EQ(SoundCardOfHid("/nonexistent-sysfs", dev + "/hidraw4"), std::nullopt);
}

} // namespace
