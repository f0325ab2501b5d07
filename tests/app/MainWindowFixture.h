#pragma once

#include "app/CDeviceOptionUI.h"
#include "app/CMainWnd.h"
#include "app/ControlClassTable.h"
#include "app/InstanceLink.h"
#include "app/RegisteredMessages.h"
#include "base/AppFolders.h"
#include "base/Trace.h"
#include "models/CKestrelUSBDevice.h"
#include "models/keyboard/CKestrelKeyboardDevice.h"
#include "models/mouse/CKestrelMouseDevice.h"
#include "models/mousepad/CKestrelMousePadDevice.h"
#include "device/hid/HidBackendRegistry.h"
#include "device/hid/HidPlatform.h"
#include "sim/SimDevices.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "ui/ControlFactory.h"
#include "ui/HeadlessPlatform.h"
#include "ui/HeadlessTrayIcon.h"
#include "ui/HeadlessWindowHost.h"
#include "ui/ResourceManager.h"
#include "ui/WindowRegistry.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace apptest {

// What the main window tells the bus, written down.
class RecordingLink : public InstanceLink {
public:
    struct Broadcasted {
        std::string name;
        int64_t wParam;
        int64_t lParam;
        bool operator==(const Broadcasted&) const = default;
    };

    Claim ClaimInstance() override { return Claim::First; }
    void SetReceiver(ui::WindowHandle window) override { receiver = window; }
    void Broadcast(std::string_view name, int64_t wParam, int64_t lParam) override
    {
        broadcasts.push_back({std::string(name), wParam, lParam});
    }
    bool SendToolReport(uint64_t dwData, const std::vector<uint8_t>& block) override
    {
        reports.emplace_back(dwData, block);
        return true;
    }

    ui::WindowHandle receiver;
    std::vector<Broadcasted> broadcasts;
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> reports;
};

// What a counting device page counts.
struct DeviceCounters {
    virtual ~DeviceCounters() = default;
    int lightStates = 0;
    int saves = 0;
    int applies = 0;
    int profileRecords = 0;
    int profileLoads = 0;
    int textReloads = 0;
    std::pair<int, int> recordScreen;
};

// A device page of the class the main window makes (the mouse's, the
// keyboard's, the mouse pad's) that counts the
// operations the main window runs on it, runs the class's own, and offers a
// list of ten light modes, as read from its preset document.

template <class Device>
class CountingDeviceOf : public Device, public DeviceCounters {
public:
    static constexpr int kModes = 10;

    explicit CountingDeviceOf(CKestrelUSBDevice::ConstructionKey key) : Device(key)
    {
        this->defaultLightNames_.assign(kModes, "mode");
    }

    void SetLightState(const LightInfoRecord& record) override
    {
        ++this->lightStates;
        Device::SetLightState(record);
    }
    void SaveProfile() override
    {
        ++this->saves;
        Device::SaveProfile();
    }
    int ApplyLightSettings() override
    {
        ++this->applies;
        return Device::ApplyLightSettings();
    }
    int WriteProfileRecord(int profile, int firstByte, int flag, int width, int height) override
    {
        ++this->profileRecords;
        this->recordScreen = {width, height};
        return Device::WriteProfileRecord(profile, firstByte, flag, width, height);
    }
    int LoadProfile() override
    {
        ++this->profileLoads;
        return Device::LoadProfile();
    }
    void ReloadTexts() override
    {
        ++this->textReloads;
        Device::ReloadTexts();
    }
    // What the mouse answers, and the keyboard will: the receiver's link.
    int IsLinkUp() override { return this->CommandLinkUp(); }

};

using CountingDevice = CountingDeviceOf<CKestrelMouseDevice>;

// The counts of a page the test window made, mouse or keyboard.
inline DeviceCounters& CountsOf(CKestrelUSBDevice* device)
{
    return dynamic_cast<DeviceCounters&>(*device);
}

// A selector entry that tells, as it goes, whether its device still runs a
// thread then.
class WatchingEntry : public CDeviceOptionUI {
public:
    explicit WatchingEntry(std::function<void(bool)> onGone) : onGone_(std::move(onGone)) {}
    ~WatchingEntry() override
    {
        if (Device())
            onGone_(Device()->Driver().IsLightThreadRunning() || Device()->Driver().IsNotificationListening(false));
    }

private:
    std::function<void(bool)> onGone_;
};

class TestMainWnd : public CMainWnd {
public:
    using CMainWnd::CMainWnd;

    // When set, the selector entries are WatchingEntry objects calling it.
    std::function<void(bool)> onEntryGone;

protected:
    CKestrelUSBDevice* CreateDevicePage(std::string_view tag) override
    {
        if (tag == "KestrelMouseDevice")
            return MakeDevice<CountingDevice>();
        if (tag == "KestrelMousePadDevice")
            return MakeDevice<CountingDeviceOf<CKestrelMousePadDevice>>();
        if (tag == "KestrelKeyboardDevice")
            return MakeDevice<CountingDeviceOf<CKestrelKeyboardDevice>>();
        return MakeDevice<CountingDeviceOf<CKestrelUSBDevice>>();
    }
    ui::Control* CreateControl(std::string_view tag) override
    {
        if (tag == "DeviceOption" && onEntryGone)
            return new WatchingEntry(onEntryGone);
        return CMainWnd::CreateControl(tag);
    }
};

// The main window over the shipped skin on the headless platform, with the
// simulated devices and none of the machine's own, the user's folders in a
// temporary folder.
class MainWindowFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kMainStyle = 0x96CA0000u;

    MainWindowFixture()
    {
        ConfigureTrace();
        HidBackendRegistry::SetPlatformBackend(CreatePlatformHidBackend("/nonexistent-sysfs", "/nonexistent-dev"));
        ui::ResourceManager::Instance().Reset();
        ui::ResourceManager::Instance().SetSkinFolder(SkinFolder());
        ui::ResourceManager::Instance().LoadResourceIndex("res.xml");
        RegisterControlClasses();
        ids = RegisteredMessages::Register();
        Loop().SetLimits(5000, 60 * 60 * 1000);
    }
    ~MainWindowFixture() override
    {
        window.reset();
        ui::ResourceManager::Instance().Reset();
        ui::ControlFactory::Instance().Clear();
        HidBackendRegistry::SetPlatformBackend(nullptr);
    }

    // Makes the main window as start-up does and runs until it has been
    // painted once.
    void Open(bool detection = true, bool synchronisation = true)
    {
        CMainWnd::Services services;
        services.link = &link;
        services.startDetection = detection;
        services.startSynchronisation = synchronisation;
        services.inputHooks = inputHooks;
        window = std::make_unique<TestMainWnd>(std::move(services));
        window->onEntryGone = onEntryGone;
        ASSERT_TRUE(window->Create({}, CMainWnd::kTitle, kMainStyle, 0, 0, 0, 800, 572));
        window->CenterWindow();
        ASSERT_TRUE(Loop().WaitUntil([&] { return window->GetPaintManager().HasPainted(); }));
    }
    // Runs until the detection thread's first scan has shown the window.
    void OpenAndWaitForScan()
    {
        Open();
        ASSERT_TRUE(Loop().WaitUntil([&] { return window->IsVisible(); }));
    }
    // With the mouse plugged: runs until the mouse is the current device.
    void OpenWithMouse()
    {
        devices.Plug("mouse");
        Open();
        ASSERT_TRUE(WaitForEntry(0));
        ASSERT_EQ(window->CurrentDevice(), Mouse());
    }

    ui::HeadlessLoop& Loop() { return platform.Headless(); }
    ui::HeadlessWindowHost& Host() { return *platform.HostOf(window->GetHandle()); }
    ui::Control* Find(const char* name) { return window->GetPaintManager().FindControl(name); }
    CountingDevice* Mouse() { return static_cast<CountingDevice*>(window->Mice().at(0)); }
    CountingDevice* Current() { return static_cast<CountingDevice*>(window->CurrentDevice()); }
    void Post(ui::MessageId message, ui::WParam wParam, ui::LParam lParam)
    {
        ui::PostMessage(window->GetHandle(), message, wParam, lParam);
        Loop().RunPending();
    }
    // ... and runs past the entry's connect timer: the mouse has loaded its
    // profile and runs.
    void OpenWithConnectedMouse()
    {
        OpenWithMouse();
        Loop().AdvanceBy(1000);
    }
    // Waits (real time) until the selector entry of the device kind row is
    // visible: the detection thread has reported the device.
    bool WaitForEntry(int kindRow)
    {
        return Loop().WaitUntil([&] {
            for (auto* entry : window->SelectorEntries())
                if (entry->IsOwnVisible() && entry->Device()->KindRow() == kindRow)
                    return true;
            return false;
        });
    }

    TempFolder home;
    ScopedEnv dataHome{"XDG_DATA_HOME", home / "data"};
    ScopedEnv configHome{"XDG_CONFIG_HOME", home / "config"};
    ui::HeadlessPlatform platform;
    SimDevices devices;
    RecordingLink link;
    RegisteredMessages ids;
    std::unique_ptr<TestMainWnd> window;
    std::function<void(bool)> onEntryGone; // handed to the window Open makes
    // The input hook's backends of the window Open makes (null: its own).
    std::function<std::vector<std::unique_ptr<InputHookBackend>>()> inputHooks;
};

} // namespace apptest
