/*
 * Test base for the headset's device page: it plugs the simulated headset, opens its command
 * interface and loads profiles written into a data folder of the test's own. It also gives access
 * to the chip, the voice and magic pages and any named window control.
 */
#pragma once

#include "base/AppFolders.h"
#include "base/JsonFile.h"
#include "tests/models/DevicePageFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

// The headset's page with its voice pages, the simulated headset and its
// audio chip, the user's files in a folder of the test's own.
class HeadsetFixture : public DevicePageFixtureOf<CKestrelHS6533Device> {
protected:
    SimHeadset& Connect()
    {
        SimHeadset& headset = devices.PlugHeadset();
        EXPECT_TRUE(device->OpenCommandInterface(Entry(10, SimDevices::CommandPath("headset"))));
        // Lighting is switched on and the headset's reports are cleared, so tests see only reports
        // sent after the connect.
        device->SetHostLighting(1);
        headset.ClearReports();
        return headset;
    }
    void UseProfile(const std::string& uuid, const Json::Value& deviceDocument)
    {
        Json::Value file;
        file["Device"][0] = deviceDocument;
        // The file holds the device document as Device[0]; LoadProfile must return 1 for the test
        // to go on.
        ASSERT_TRUE(WriteJsonFile(file, device->UserFolder() + uuid + ".Json"));
        device->SetProfileName(uuid);
        ASSERT_EQ(device->LoadProfile(), 1);
    }
    static Json::Value ShippedProfile() { return ReadJsonFile(DefaultDataFolder() + "HD.Json")["Device"][0]; }
    // The profile as saved.
    Json::Value Saved() const { return ReadJsonFile(device->ProfilePath())["Device"][0]; }
    SimAudioChip& Chip() { return devices.AudioChip(); }
    CVoice6533ControlUI& Voice() { return *device->VoicePage(); }
    CMagicControlUI& Magic() { return *device->MagicPage(); }
    template <class Control>
    Control* Named(const char* name)
    {
        return window.FindAs<Control>(name);
    }

    // home is declared before data, so the folder exists before XDG_DATA_HOME points into it, and
    // the variable is restored before the folder goes.
    TempFolder home;
    ScopedEnv data{"XDG_DATA_HOME", home.path() + "data"};
};
