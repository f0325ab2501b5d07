// The device selector and the power widget on the main window, headless,
// with the simulated devices plugged and unplugged as a user would.

#include "tests/app/MainWindowFixture.h"

#include "app/CMpDevicePowerUI.h"
#include "device/driver/EntryTimerPlan.h"
#include "ui/Messages.h"
#include "ui/PaintManager.h"
#include "ui/Progress.h"
#include "ui/TabLayout.h"

namespace apptest {
namespace {

class Selector : public MainWindowFixture {
protected:
    // This returns the entry whose device has the given kind row, skipping entries with no device.
    // It returns null when none matches. In these tests, the mouse has row 0 and the keyboard row
    // 1.
    CDeviceOptionUI* EntryOfRow(int kindRow)
    {
        for (CDeviceOptionUI* entry : window->SelectorEntries())
            if (entry->Device() && entry->Device()->KindRow() == kindRow)
                return entry;
        return nullptr;
    }
    ui::Control* InEntry(CDeviceOptionUI* entry, const char* name)
    {
        // The search stays inside one entry, so sub-controls with the same name in other entries
        // are not found.
        return window->GetPaintManager().FindSubControlByName(entry, name);
    }
    ui::Control* InPower(CMpDevicePowerUI* power, const char* name)
    {
        return window->GetPaintManager().FindSubControlByName(power, name);
    }
    // The mouse, then the keyboard: both shown, the mouse selected.
    void OpenWithMouseAndKeyboard()
    {
        OpenWithMouse();
        devices.Plug("keyboard");
        // The mouse is already selected by OpenWithMouse; this waits until the keyboard's entry
        // exists.
        ASSERT_TRUE(WaitForEntry(1));
    }
};

TEST_F(Selector, KeyboardArrivingWhileTheMouseIsShownLeavesTheMouseSelected)
{
    OpenAndWaitForScan();
    // With no device plugged, the empty-state link is shown.
    EXPECT_TRUE(Find("No_device_Link")->IsVisible());
    EXPECT_FALSE(Find("device_select_prev")->IsVisible()) << "nothing to go to";

    devices.Plug("mouse");
    ASSERT_TRUE(WaitForEntry(0));
    EXPECT_FALSE(Find("No_device_Link")->IsVisible()) << "the first device hides the empty state";
    EXPECT_EQ(window->CurrentDevice(), Mouse());
    EXPECT_FALSE(Find("device_select_next")->IsVisible());
    // With only one device there is nothing to synchronise with, so the synchronise icon stays
    // hidden.
    EXPECT_FALSE(InEntry(EntryOfRow(0), "synchro_device_select")->IsVisible()) << "nothing to synchronise with";

    devices.Plug("keyboard");
    ASSERT_TRUE(WaitForEntry(1));
    EXPECT_EQ(window->CurrentDevice(), Mouse());
    EXPECT_TRUE(EntryOfRow(0)->IsSelected());
    EXPECT_FALSE(EntryOfRow(1)->IsSelected());
    EXPECT_TRUE(Find("device_select_next")->IsVisible());
    EXPECT_TRUE(Find("device_select_next")->IsEnabled());
    EXPECT_FALSE(Find("device_select_prev")->IsEnabled()) << "no device before the first";
    // With two devices, both entries show the synchronise icon and hide their names.
    for (int row : {0, 1}) {
        EXPECT_TRUE(InEntry(EntryOfRow(row), "synchro_device_select")->IsVisible());
        EXPECT_FALSE(InEntry(EntryOfRow(row), "device_select_name")->IsVisible()) << "two icons fit, two names not";
    }
}

TEST_F(Selector, PrevAndNextMoveBetweenTheShownDevicesAndStopAtTheEnds)
{
    OpenWithMouseAndKeyboard();
    // The click's notification is posted, so RunPending delivers it before the checks.
    window->GetPaintManager().ClickControl(Find("device_select_next"));
    Loop().RunPending();
    EXPECT_EQ(window->CurrentDevice(), window->Keyboards().at(0));
    EXPECT_FALSE(Find("device_select_next")->IsEnabled());
    EXPECT_TRUE(Find("device_select_prev")->IsEnabled());
    auto* pages = dynamic_cast<ui::TabLayout*>(Find("device_switch"));
    // The page switcher follows the selected entry's page.
    EXPECT_EQ(pages->GetCurSel(), EntryOfRow(1)->PageIndex());

    window->GetPaintManager().ClickControl(Find("device_select_prev"));
    Loop().RunPending();
    EXPECT_EQ(window->CurrentDevice(), Mouse());
    EXPECT_EQ(pages->GetCurSel(), EntryOfRow(0)->PageIndex());
}

TEST_F(Selector, UnpluggingTheSelectedDeviceSelectsTheOtherAndClearsSynchronisation)
{
    OpenWithMouseAndKeyboard();
    CDeviceOptionUI* mouse = EntryOfRow(0);
    CDeviceOptionUI* keyboard = EntryOfRow(1);
    // Both entries are synchronised, so the mouse's third image is the synchronised icon.
    mouse->SetSynchronised(true);
    keyboard->SetSynchronised(true);
    EXPECT_EQ(mouse->Images()[2], "common/device_ico/ms_device_synchro_normal.png");

    devices.Unplug("mouse");
    // The unplugged mouse's entry is hidden once the window has handled its removal.
    ASSERT_TRUE(Loop().WaitUntil([&] { return !mouse->IsOwnVisible(); }));
    EXPECT_EQ(window->CurrentDevice(), window->Keyboards().at(0)) << "the other device is selected";
    EXPECT_TRUE(keyboard->IsSelected());
    EXPECT_FALSE(keyboard->IsSynchronised()) << "one device alone is not synchronised";
    EXPECT_FALSE(mouse->IsSynchronised());
    EXPECT_FALSE(InEntry(keyboard, "synchro_device_select")->IsVisible());
    EXPECT_TRUE(InEntry(keyboard, "device_select_name")->IsVisible()) << "one device has room for its name";
    EXPECT_FALSE(Find("device_select_prev")->IsVisible());
    EXPECT_FALSE(Find("No_device_Link")->IsVisible());

    devices.Unplug("keyboard");
    ASSERT_TRUE(Loop().WaitUntil([&] { return !keyboard->IsOwnVisible(); }));
    // With the last device gone, the empty-state link returns and no device is current.
    EXPECT_TRUE(Find("No_device_Link")->IsVisible());
    EXPECT_EQ(window->CurrentDevice(), nullptr);
}

TEST_F(Selector, PowerRecordShowsTheLevelStateAndWirelessMark)
{
    OpenWithConnectedMouse();
    auto* power = dynamic_cast<CMpDevicePowerUI*>(EntryOfRow(0)->PowerWidget());
    ASSERT_NE(power, nullptr);
    EXPECT_TRUE(InPower(power, "device_power_Layout")->IsOwnVisible()) << "the mouse's first read shows it";
    // The mouse's kind code is 2; SetKind(3, 0) below switches the widget to a mouse pad and
    // SetKind(2, 0) switches it back.
    EXPECT_EQ(power->KindCode(), 2);

    struct Case {
        uint8_t level, state, wireless;
        const char* text;
        int progress;
        bool progressShown;
        const char* image;
    };
    // Record bytes: [0] level, [1] state, [3] wireless, [5] phone code. The progress shows 100
    // minus the level, so 30 gives 70 and 55 gives 45. State 0 shows powered.png, 1 powering.png
    // and 2 power.png. A wireless record hides the progress and uses the wuxian image. For 250,
    // the level is capped at 100 and the progress is 0.
    const Case cases[] = {
        {30, 0, 0, "30%", 70, true, "file='power/powered.png'"},
        {100, 2, 0, "100%", 0, true, "file='power/power.png'"},
        {55, 1, 0, "55%", 45, true, "file='power/powering.png'"},
        {5, 1, 1, "5%", 95, false, "file='power/wuxian_powering.png'"},
        // An unknown state leaves the image; a level past full reads as full.
        {250, 7, 1, "100%", 0, false, "file='power/wuxian_powering.png'"},
    };
    auto* progress = dynamic_cast<ui::Progress*>(InPower(power, "device_Power_progress"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Bytes [2], [4] and [5] stay 0 in these records.
        const uint8_t record[6] = {c.level, c.state, 0, c.wireless, 0, 0};
        power->SetPower(record, sizeof record);
        EXPECT_EQ(InPower(power, "device_power_value")->GetText(), c.text);
        EXPECT_EQ(progress->GetValue(), c.progress);
        EXPECT_EQ(progress->IsOwnVisible(), c.progressShown);
        EXPECT_EQ(InPower(power, "device_wuxian_logo")->IsOwnVisible(), c.wireless != 0);
        EXPECT_EQ(InPower(power, "device_power_status")->GetBkImage(), c.image);
    }
    // A mouse pad names the phone on its pad in the icon's tooltip.
    power->SetKind(3, 0);
    struct Phone {
        uint8_t code;
        const char* name;
        const char* image;
    };
    for (const Phone& phone : {Phone{1, "Phone_type_iphone", "file='power/Phone_type_iphone.png'"},
                               Phone{3, "Phone_type_other", "file='power/Phone_type_other.png'"},
                               Phone{9, "Phone_type_no_device", "file='power/Phone_type_no_device.png'"}}) {
        // Level 80 and state 1 stay fixed; only the phone code in byte 5 changes. Codes 1 and 3
        // have images of their own, and 9 shows the no-device image.
        const uint8_t record[6] = {80, 1, 0, 0, 0, phone.code};
        power->SetPower(record, sizeof record);
        ui::Control* icon = InPower(power, "device_phone_type");
        EXPECT_TRUE(icon->IsOwnVisible());
        EXPECT_EQ(icon->GetBkImage(), phone.image);
        // The tooltip is the language file's translation of the phone's name.
        EXPECT_EQ(icon->GetToolTip(), ui::ResourceManager::Instance().Translate(phone.name));
        EXPECT_NE(icon->GetToolTip(), phone.name) << "a text of the language file";
        EXPECT_EQ(icon->GetText(), "") << "no name over the icon";
    }
    power->SetKind(2, 0);

    // Bytes past 64 are never read; a short record reads as zeros past its end.
    std::vector<uint8_t> longRecord(200, 0xEE);
    // Only byte 0 is changed, so the record's other bytes are 0xEE.
    longRecord[0] = 40;
    power->SetPower(longRecord.data(), longRecord.size());
    // Record()[63] being 0xEE shows that the first 64 bytes were copied.
    EXPECT_EQ(power->Record()[63], 0xEE);
    const uint8_t shortRecord[1] = {12};
    // A one-byte record gives level 12, and every later byte reads as 0.
    power->SetPower(shortRecord, 1);
    EXPECT_EQ(InPower(power, "device_power_value")->GetText(), "12%");
    EXPECT_EQ(power->Record()[3], 0);
}

TEST_F(Selector, ReadPowerStatusReachesTheWidgetFromTheMousesStatus)
{
    SimFirmware* mouse = devices.Plug("mouse");
    // The mouse's status memory is set before the window opens, so the first read finds level 30
    // and state 1.
    mouse->Memory().Set(SimRegion::Status, 0, {30, 1, 0, 0, 0, 0});
    Open();
    ASSERT_TRUE(WaitForEntry(0));
    // The first power read has happened after one second.
    Loop().AdvanceBy(1000);
    auto* power = dynamic_cast<CMpDevicePowerUI*>(EntryOfRow(0)->PowerWidget());
    EXPECT_EQ(InPower(power, "device_power_value")->GetText(), "30%");
    EXPECT_EQ(dynamic_cast<ui::Progress*>(InPower(power, "device_Power_progress"))->GetValue(), 70);
    EXPECT_EQ(InPower(power, "device_power_status")->GetBkImage(), "file='power/powering.png'");
    EXPECT_FALSE(InPower(power, "device_wuxian_logo")->IsOwnVisible()) << "on its cable";

    mouse->Memory().Set(SimRegion::Status, 0, {64, 0, 0, 0, 0, 0});
    // After five seconds the status is read again and shows the new level.
    Loop().AdvanceBy(5000);
    EXPECT_EQ(InPower(power, "device_power_value")->GetText(), "64%") << "read again every 5 s";
}

TEST_F(Selector, ReceiverMouseShowsTheWirelessMarkAndHidesItsPowerWhileOff)
{
    SimFirmware* receiver = devices.Plug("mouse-receiver");
    receiver->Memory().Set(SimRegion::Status, 0, {80, 0, 0, 0, 0, 0});
    OpenAndWaitForScan();
    // The mouse is reached only through its receiver; power is read once its command channel is
    // open.
    ASSERT_TRUE(Loop().WaitUntil([&] { return Mouse()->Driver().IsCommandOpen(); }));
    Loop().AdvanceBy(1000);
    ASSERT_TRUE(EntryOfRow(0)->IsOwnVisible());
    auto* power = dynamic_cast<CMpDevicePowerUI*>(EntryOfRow(0)->PowerWidget());
    EXPECT_EQ(InPower(power, "device_power_value")->GetText(), "80%");
    EXPECT_TRUE(InPower(power, "device_wuxian_logo")->IsOwnVisible());

    // With the wireless mouse off, after 3 s its entry and its power layout are hidden.
    receiver->SetWirelessDeviceOn(false);
    Loop().AdvanceBy(3000);
    EXPECT_FALSE(EntryOfRow(0)->IsOwnVisible());
    EXPECT_FALSE(InPower(power, "device_power_Layout")->IsOwnVisible()) << "no stale level while it is away";
    // Switched on again, the entry and its level return after 3 s.
    receiver->SetWirelessDeviceOn(true);
    Loop().AdvanceBy(3000);
    EXPECT_TRUE(EntryOfRow(0)->IsOwnVisible());
    EXPECT_TRUE(InPower(power, "device_power_Layout")->IsOwnVisible());
}

TEST_F(Selector, CableAndReceiverOfOneMouseShareOneEntry)
{
    SimFirmware* receiver = devices.Plug("mouse-receiver");
    receiver->Memory().Set(SimRegion::Status, 0, {70, 0, 0, 0, 0, 0});
    OpenAndWaitForScan();
    ASSERT_TRUE(Loop().WaitUntil([&] { return Mouse()->Driver().IsCommandOpen(); }));
    Loop().AdvanceBy(1000);
    CDeviceOptionUI* entry = EntryOfRow(0);
    ASSERT_TRUE(entry->IsOwnVisible());
    auto* power = dynamic_cast<CMpDevicePowerUI*>(entry->PowerWidget());

    devices.Plug("mouse");
    // Plugging the cable moves the mouse's driver off the receiver.
    ASSERT_TRUE(Loop().WaitUntil([&] { return !Mouse()->Driver().ViaReceiver(); }));
    Loop().AdvanceBy(1000);
    // The cable and the receiver leave one entry, and the mouse stays current.
    EXPECT_EQ(window->CountPresent(), std::make_pair(0, 1)) << "the same mouse, one entry";
    EXPECT_EQ(window->CurrentDevice(), Mouse());
    EXPECT_FALSE(InPower(power, "device_wuxian_logo")->IsOwnVisible()) << "on its cable now";

    devices.Unplug("mouse");
    ASSERT_TRUE(Loop().WaitUntil([&] { return Mouse()->Driver().ViaReceiver(); }));
    // After the cable is unplugged, the driver goes back to the receiver and the entry stays
    // shown.
    Loop().AdvanceBy(6000);
    EXPECT_TRUE(entry->IsOwnVisible()) << "still there through its receiver";
    EXPECT_EQ(window->CurrentDevice(), Mouse());
    EXPECT_TRUE(InPower(power, "device_wuxian_logo")->IsOwnVisible());
}

TEST_F(Selector, IndicesAndEntriesWithoutADeviceAreIgnored)
{
    OpenWithMouse();
    // Message 3331 for device kind rows that have no entry, or none at all.
    for (ui::WParam row : {ui::WParam(2), ui::WParam(99), ~ui::WParam(0)})
        for (ui::LParam online : {0, 1})
            Post(ui::Msg::WirelessOnline, row, online);
    EXPECT_EQ(window->CurrentDevice(), Mouse());

    // An entry whose device is gone drives nothing and selects nothing.
    CDeviceOptionUI* keyboard = EntryOfRow(1);
    // The keyboard row's entry loses its device.
    keyboard->SetDevice(nullptr);
    // Its connect timer fires after 1 ms, yet the entry stays hidden.
    window->GetPaintManager().SetTimer(keyboard, EntryTimer::kConnect, 1);
    Loop().AdvanceBy(10);
    EXPECT_FALSE(keyboard->IsOwnVisible());
    // An online message for row 1 shows nothing, and selection stays on the mouse.
    Post(ui::Msg::WirelessOnline, 1, 1);
    EXPECT_FALSE(keyboard->IsOwnVisible());
    EXPECT_EQ(window->CurrentDevice(), Mouse());
}

} // namespace
} // namespace apptest
