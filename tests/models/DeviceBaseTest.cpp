/*
 * Tests the device page object on DevicePageFixture, with simulated firmware behind it. It covers
 * class names and defaults, and which tabs ShowPage selects for each page and device kind. It
 * checks where profile and light files go under XDG_DATA_HOME, and when host lighting sends a
 * command. Other tests cover how opening through a receiver or switching back to the cable changes
 * the kind, plain setters, and key-effect intensities and ring rotation. The file ends with
 * IndexedName::Split.
 */
#include "base/AppFolders.h"
#include "models/IndexedName.h"
#include "tests/models/DevicePageFixture.h"
#include "tests/device/ProtocolFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "ui/TabLayout.h"

#include <gtest/gtest.h>

namespace {

using DeviceBase = DevicePageFixture;

TEST_F(DeviceBase, IsAHorizontalLayoutNamedKestrelUSBDevice)
{
    EXPECT_EQ(device->GetClass(), "KestrelUSBDevice");
    EXPECT_TRUE(device->IsClass("KestrelUSBDevice"));
    EXPECT_TRUE(device->IsClass("HorizontalLayout"));
    EXPECT_EQ(device->GetPage(), 1);
    // A fresh page starts on page 1, with no key selected, as a mouse in the command role.
    EXPECT_EQ(device->SelectedKey(), -1);
    EXPECT_EQ(device->Kind(), kKindMouse);
    EXPECT_EQ(device->Role(), kRoleCommand);
}

TEST_F(DeviceBase, ShowPageSelectsTheSectionsOfEachPage)
{
    auto* functions = window.FindAs<ui::TabLayout>("device_function_switch");
    auto* keyFunctions = window.FindAs<ui::TabLayout>("device_key_function_switch");
    struct Case {
        int page;
        int kind;
        int functionTab;
        int keyFunctionTab; // -1: left as it was
    };
    // Page 4, for example, selects function tab 3 for mouse and keyboard, but function tab 0 with
    // key tab 2 for a mouse pad.
    const Case cases[] = {
        {2, kKindMouse, 0, 1},    {6, kKindMouse, 0, 1},    {3, kKindMouse, 1, -1}, {8, kKindMouse, 1, -1},
        {4, kKindMouse, 3, -1},   {4, kKindKeyboard, 3, -1}, {4, kKindMousePad, 0, 2}, {7, kKindMouse, 0, 2},
        {5, kKindMouse, 2, -1},   {1, kKindMouse, 0, 0},    {9, kKindHeadset, 0, 0},
    };
    for (const Case& c : cases) {
        // The identity stays the same and only its kind changes between cases.
        DeviceIdentity identity(kSupportedDevices[4]);
        identity.kind = static_cast<uint16_t>(c.kind);
        device->SetIdentity(identity);
        // Setting the key tab to 2 first lets a -1 case show that ShowPage left it alone.
        keyFunctions->SelectItem(2, false);
        device->ShowPage(c.page);
        EXPECT_EQ(device->GetPage(), c.page);
        EXPECT_EQ(functions->GetCurSel(), c.functionTab) << c.page << " kind " << c.kind;
        EXPECT_EQ(keyFunctions->GetCurSel(), c.keyFunctionTab < 0 ? 2 : c.keyFunctionTab)
            << c.page << " kind " << c.kind;
    }
}

TEST_F(DeviceBase, FilesLiveInTheKindsFolders)
{
    TempFolder home;
    // Redirects the data home to a temporary folder, so the kind's user folder is created there.
    ScopedEnv data("XDG_DATA_HOME", home.path() + "data");
    device->SetProfileName("1700000000123");
    EXPECT_EQ(device->DefaultProfilePath(), DefaultDataFolder() + "mouse.Json");
    const std::string folder = home.path() + "data/Veltrane Software/mouse/";
    EXPECT_EQ(device->UserFolder(), folder);
    // Asking for UserFolder has created the directory.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(device->ProfilePath(), folder + "1700000000123.Json");
    EXPECT_EQ(device->LightConfigPath(), folder + "kovra_light.config");
}

TEST_F(DeviceBase, HostLightingAsksTheKeyboardOnlyToFollowTheHost)
{
    SimFirmware& keyboard = *devices.Plug("keyboard");
    device->SetIdentity(DeviceIdentity(kSupportedDevices[0]));
    ASSERT_TRUE(device->OpenCommandInterface(Entry(0, SimDevices::CommandPath("keyboard"))));
    keyboard.ClearTraffic();
    device->SetHostLighting(1);
    device->SetHostLighting(0);
    // Switching on and then off sends a single command in total.
    EXPECT_EQ(keyboard.Commands(), std::vector<SimCommandRecord>({Read(0x1C, 0, 0)}));

    // With the identity of entry 4, nothing is sent.
    device->SetIdentity(DeviceIdentity(kSupportedDevices[4]));
    keyboard.ClearTraffic();
    device->SetHostLighting(1);
    EXPECT_TRUE(keyboard.Commands().empty());
}

TEST_F(DeviceBase, ThroughItsReceiverTheDeviceTakesTheReceiversIdentity)
{
    auto* functions = window.FindAs<ui::TabLayout>("device_function_switch");
    auto* keyFunctions = window.FindAs<ui::TabLayout>("device_key_function_switch");
    // Built for the keyboard on its cable, reached through its receiver: the
    // receiver takes no frames, so it is never asked to follow the host.
    SimFirmware& receiver = *devices.Plug("keyboard-receiver");
    device->SetIdentity(DeviceIdentity(kSupportedDevices[0]));
    // Built with the keyboard's identity but opened on the receiver's path, the page takes the
    // receiver kind.
    ASSERT_TRUE(device->OpenCommandInterface(Entry(2, SimDevices::CommandPath("keyboard-receiver"))));
    EXPECT_EQ(device->Kind(), kKindKeyboardReceiver);
    receiver.ClearTraffic();
    device->SetHostLighting(1);
    EXPECT_TRUE(receiver.Commands().empty());
    device->ShowPage(4);
    // As a receiver, page 4 shows function tab 0 and key tab 2.
    EXPECT_EQ(functions->GetCurSel(), 0);
    EXPECT_EQ(keyFunctions->GetCurSel(), 2);

    // On its cable again it is the keyboard that follows the host.
    SimFirmware& cable = *devices.Plug("keyboard");
    device->SwitchRoute(Entry(0, SimDevices::CommandPath("keyboard")));
    EXPECT_EQ(device->Kind(), kKindKeyboard);
    cable.ClearTraffic();
    device->SetHostLighting(0);
    device->SetHostLighting(1);
    // Off and then on, one command reaches the cable.
    EXPECT_EQ(cable.Commands(), std::vector<SimCommandRecord>({Read(0x1C, 0, 0)}));
    device->ShowPage(4);
    EXPECT_EQ(functions->GetCurSel(), 3);

    // An open that fails keeps the identity it had.
    EXPECT_FALSE(device->OpenCommandInterface(Entry(6, SimDevices::CommandPath("mouse-receiver"))));
    EXPECT_EQ(device->Kind(), kKindKeyboard);
}

TEST_F(DeviceBase, SwitchesAndRecordsKeepWhatTheyAreGiven)
{
    // The packed arguments unpack low byte first: 0x04030201 gives 1 to 4, 0x08070605 gives 5 to
    // 8, and 0x1209 gives 9.
    device->SetAudioLightRecord(0x04030201, 0x08070605, 0x1209);
    EXPECT_EQ(device->GetAudioLightRecord(), (AudioLightInfoRecord{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    device->SelectKey(4);
    EXPECT_EQ(device->SelectedKey(), 4);
    device->SetLightPresetIndex(3);
    EXPECT_EQ(device->GetLightPresetIndex(), 3);

    // The polling switch is kept only by a device with a power widget.
    device->SetStatusPollingSuspended(1);
    EXPECT_EQ(device->StatusPollingSuspended(), 0);
    ui::Control power;
    device->SetPowerWidget(&power);
    device->SetStatusPollingSuspended(1);
    EXPECT_EQ(device->StatusPollingSuspended(), 1);
    // Cleared so that the device keeps no pointer to the local control after it goes out of scope.
    device->SetPowerWidget(nullptr);
}

TEST_F(DeviceBase, KeyEffectsDecayLightAndTurn)
{
    device->Driver().ChangeKeyEffects([](KeyEffectState& effects) {
        effects.SetRingEntry(2, 1);
        effects.SetRingEntry(22, 1);
    });
    device->LightRingKeys();
    EXPECT_EQ(device->Driver().KeyEffects().Intensities()[2], 255);
    EXPECT_EQ(device->Driver().KeyEffects().Intensities()[22], 0); // only keys 1 to 9

    // Music decay from full: 255, 210, 165, 120, 75, 40, 5, 4, ...
    std::vector<int> music;
    for (int i = 0; i < 8; ++i) {
        music.push_back(device->Driver().KeyEffects().Intensities()[2]);
        // 29 selects the music decay curve listed above; 0 below selects the plain curve, which
        // drops by 40 a step down to 95 and then by 30.
        device->DecayKeyEffect(2, 29);
    }
    EXPECT_EQ(music, (std::vector<int>{255, 210, 165, 120, 75, 40, 5, 4}));
    device->LightRingKeys();
    std::vector<int> plain;
    for (int i = 0; i < 6; ++i) {
        plain.push_back(device->Driver().KeyEffects().Intensities()[2]);
        device->DecayKeyEffect(2, 0);
    }
    EXPECT_EQ(plain, (std::vector<int>{255, 215, 175, 135, 95, 65}));
    // Exercises keys below and above the table.
    device->DecayKeyEffect(-1, 0);
    device->DecayKeyEffect(170, 0);

    // Turning by 1 moves each entry up one place. Entry 2 goes to 3 and entry 22 wraps to 0, so
    // the ring holds 23 entries.
    device->RotateRing(1);
    EXPECT_EQ(device->Driver().KeyEffects().Ring()[3], 1);
    EXPECT_EQ(device->Driver().KeyEffects().Ring()[0], 1); // 22 wrapped to the start
    device->RotateRing(0);
    // Two turns back take 3 to 1 and take 0 through 22 to 21.
    device->RotateRing(0);
    EXPECT_EQ(device->Driver().KeyEffects().Ring()[1], 1);
    EXPECT_EQ(device->Driver().KeyEffects().Ring()[21], 1);
    // The reset clears both the intensities and the ring.
    device->ResetKeyEffects();
    EXPECT_EQ(device->Driver().KeyEffects().Intensities()[2], 0);
    EXPECT_EQ(device->Driver().KeyEffects().Ring()[1], 0);
}

TEST(IndexedName, SplitsAtTheLastRunOfDigits)
{
    EXPECT_EQ(IndexedName::Split("key_12")->prefix, "key_");
    EXPECT_EQ(IndexedName::Split("key_12")->number, 12);
    EXPECT_EQ(IndexedName::Split("DPI_slider_0")->number, 0);
    // Only the last run of digits counts, so "light_0_7" splits into "light_0_" and 7.
    EXPECT_EQ(IndexedName::Split("light_0_7")->prefix, "light_0_");
    // A name that ends without digits gives no result.
    EXPECT_FALSE(IndexedName::Split("light_"));
    // An eleven-digit run gives no result.
    EXPECT_FALSE(IndexedName::Split("key_12345678901"));
}

} // namespace
