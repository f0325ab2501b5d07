#pragma once

#include "base/JsonFile.h"
#include "models/keyboard/CKestrelKeyboardDevice.h"
#include "tests/device/ProtocolFixture.h"
#include "tests/models/DevicePageFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

// The keyboard's device object on a window with the simulated keyboard, the
// user's files in a folder of the test's own, connected on its cable
// ("keyboard") or through its receiver ("keyboard-receiver").
class KeyboardDeviceFixture : public DevicePageFixtureOf<CKestrelKeyboardDevice> {
protected:
    KeyboardDeviceFixture()
    {
        device->SetKeyButtonCount(CKestrelKeyboardDevice::kPageKeys);
        device->SetLedCount(CKestrelKeyboardDevice::kLeds);
        device->SetKindRow(1);
        device->SetPageFlag(0);
        device->SetFolderName("keyboard");
        device->SetLightPresetIndex(0);
        device->LoadPresetDocuments();
    }

    SimFirmware& Connect(const std::string& route)
    {
        SimFirmware& firmware = *devices.Plug(route);
        const size_t row = route == "keyboard" ? 0 : 2;
        device->SetIdentity(Entry(row, SimDevices::CommandPath(route)));
        EXPECT_TRUE(device->OpenCommandInterface(Entry(row, SimDevices::CommandPath(route))));
        EXPECT_EQ(device->ReadInfoAndKeys(), 1);
        // Device events come through the consumer-control collection.
        const size_t events = route == "keyboard" ? 1 : 3;
        EXPECT_TRUE(device->OpenNotificationInterface(Entry(events, SimDevices::NotificationPath(route))));
        return firmware;
    }

    void Disconnect(const std::string& route)
    {
        devices.Unplug(route);
        device->CloseCommandInterface();
        device->CloseNotificationInterface(route == "keyboard" ? 1 : 9);
    }

    // A profile file of the user's, made current and loaded.
    void UseProfile(const std::string& uuid, const Json::Value& deviceDocument)
    {
        Json::Value file;
        file["Device"][0] = deviceDocument;
        ASSERT_TRUE(WriteJsonFile(file, device->UserFolder() + uuid + ".Json"));
        device->SetProfileName(uuid);
        ASSERT_EQ(device->LoadProfile(), 1);
    }

    static std::vector<SimCommandRecord> Without0xAA(std::vector<SimCommandRecord> commands)
    {
        std::erase_if(commands, [](const SimCommandRecord& record) { return record.command == 0xAA; });
        return commands;
    }

    SimDeviceMemory& Memory() { return devices.Firmware("keyboard")->Memory(); }

    TempFolder home;
    ScopedEnv data{"XDG_DATA_HOME", home.path() + "data"};
};
