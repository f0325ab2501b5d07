#pragma once

#include "base/JsonFile.h"
#include "tests/device/ProtocolFixture.h"
#include "tests/models/DevicePageFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

// The mouse's page on a window with the simulated mouse, the user's files in
// a folder of the test's own, connected on its cable ("mouse") or through
// its receiver ("mouse-receiver").
class MouseDeviceFixture : public DevicePageFixtureOf<CKestrelMouseDevice> {
protected:
    SimFirmware& Connect(const std::string& route)
    {
        SimFirmware& firmware = *devices.Plug(route);
        const size_t row = route == "mouse" ? 4 : 6;
        device->SetIdentity(Entry(row, SimDevices::CommandPath(route)));
        EXPECT_TRUE(device->OpenCommandInterface(Entry(row, SimDevices::CommandPath(route))));
        return firmware;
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

    // Traffic other than the link checks.
    static std::vector<SimCommandRecord> Without0xAA(std::vector<SimCommandRecord> commands)
    {
        std::erase_if(commands, [](const SimCommandRecord& record) { return record.command == 0xAA; });
        return commands;
    }

    SimDeviceMemory& Memory() { return devices.Firmware("mouse")->Memory(); }

    TempFolder home;
    ScopedEnv data{"XDG_DATA_HOME", home.path() + "data"};
};
