#pragma once

#include "audio/pages/CMagicControlUI.h"
#include "audio/pages/CVoice6533ControlUI.h"
#include "models/CKestrelUSBDevice.h"
#include "models/headset/CKestrelHS6533Device.h"
#include "models/mouse/CKestrelMouseDevice.h"
#include "models/mousepad/CKestrelMousePadDevice.h"
#include "device/hid/HidBackendRegistry.h"
#include "device/hid/HidPlatform.h"
#include "models/LedPreviewControl.h"
#include "device/catalogue/SupportedDevices.h"
#include "sim/SimDevices.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Button.h"
#include "ui/HorizontalLayout.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// An LED of a device picture: keeps what it was told to show.
class TestLedButton : public ui::Button, public LedPreviewControl {
public:
    std::string_view GetClass() const override { return "DeviceKeyButton"; }
    bool IsClass(std::string_view name) const override
    {
        return ui::MatchesClass(name, "DeviceKeyButton") || ui::Button::IsClass(name);
    }
    void ShowLight(uint32_t colour, uint8_t intensity, bool show) override
    {
        lastColour = colour;
        lastIntensity = intensity;
        shown = show;
        ++updates;
    }

    uint32_t lastColour = 0;
    uint8_t lastIntensity = 0;
    bool shown = false;
    int updates = 0;
};

// Plays the device's selector entry: runs each timer's duty through the
// device when it fires (once), then starts the timers the device asks for
// and shows or hides itself, writing down each change.
class TestSelectorEntry : public ui::HorizontalLayout {
public:
    void DoEvent(ui::UiEvent& event) override
    {
        if (event.type != ui::EventType::Timer || !device) {
            ui::HorizontalLayout::DoEvent(event);
            return;
        }
        const auto id = static_cast<uint32_t>(event.wParam);
        GetManager()->KillTimer(this, id);
        fired.push_back(id);
        Apply(device->RunEntryTimer(id, online));
    }
    void Apply(const EntryTimerPlan& plan)
    {
        if (plan.online && *plan.online != online) {
            online = *plan.online;
            onlineChanges.push_back(online);
        }
        for (const auto& start : plan.timers)
            GetManager()->SetTimer(this, start.id, start.delayMs);
    }
    // The light thread told of a changed frame (through the main window).
    void FrameChanged()
    {
        ++frameChanges;
        Apply(device->OnLightFrameChanged(GetManager()->HasTimer(this, EntryTimer::kLightTick)));
    }
    size_t Fired(uint32_t id) const { return static_cast<size_t>(std::count(fired.begin(), fired.end(), id)); }

    CKestrelUSBDevice* device = nullptr;
    bool online = false;
    std::vector<bool> onlineChanges;
    std::vector<uint32_t> fired;
    int frameChanges = 0;
};

// What the mouse and keyboard answer for the link: the command channel's.
// Also counts the static colour's steps.
class ReceiverAwareDevice : public CKestrelUSBDevice {
public:
    using CKestrelUSBDevice::CKestrelUSBDevice;
    int IsLinkUp() override { return CommandLinkUp(); }
    void EffectStatic() override
    {
        ++staticSteps;
        CKestrelUSBDevice::EffectStatic();
    }
    // The class's own "off": every LED a dim white, so it shows where it ran.
    void EffectOff() override
    {
        ++offSteps;
        for (int led = 0; led < static_cast<int>(Driver().LedCount()); ++led)
            Driver().SetLedColour(led, LedColour{1, 1, 1, 1}.Packed());
    }

    std::atomic<int> staticSteps{0};
    std::atomic<int> offSteps{0};
};

// The mouse page's DPI, report rate, pointer and settings controls.
inline std::string MouseSettingsMarkup()
{
    std::string markup;
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        markup += "<HorizontalLayout name=\"DPI_layout_" + n + "\" height=\"10\">"
                  "<CheckBox name=\"DPI_enable_check_" + n + "\" width=\"10\"/>"
                  "<CheckBox name=\"DPI_select_check_" + n + "\" width=\"10\"/>"
                  "<Slider name=\"DPI_slider_" + n + "\" width=\"100\" min=\"0\" max=\"260\"/>"
                  "<Edit name=\"DPI_edit_" + n + "\" width=\"40\"/>"
                  "<Option name=\"DPI_color_option_" + n + "\" width=\"10\"/></HorizontalLayout>";
    }
    for (int i = 0; i < 5; ++i)
        markup += "<Option name=\"polling_rate_option_" + std::to_string(i) + "\" group=\"rate\" height=\"10\"/>";
    markup += "<Slider name=\"pointer_speed_slider\" height=\"10\" min=\"1\" max=\"20\"/>"
              "<CheckBox name=\"pointer_precision_check\" height=\"10\"/>"
              "<CheckBox name=\"scrolls_page_check\" height=\"10\"/>"
              "<Slider name=\"scroll_speed_slider\" height=\"10\" min=\"1\" max=\"100\"/>"
              "<Slider name=\"double_click_slider\" height=\"10\" min=\"200\" max=\"900\"/>"
              "<HorizontalLayout name=\"mouse_option_layout\" height=\"10\">"
              "<Option name=\"mouse_device_seting_option_0\" group=\"tabs\"/>"
              "<Option name=\"mouse_device_seting_option_1\" group=\"tabs\"/>"
              "<Option name=\"mouse_device_seting_option_2\" group=\"tabs\"/></HorizontalLayout>"
              "<TabLayout name=\"mouse_device_seting_layout\" height=\"10\"><Control/><Control/><Control/></TabLayout>";
    return markup;
}

// The keyboard page's own settings controls (the polling rate options are the mouse's).
inline std::string KeyboardSettingsMarkup()
{
    std::string markup;
    for (int i = 0; i < 4; ++i)
        markup += "<Option name=\"repeat_delay_check_" + std::to_string(i) + "\" group=\"delay\" height=\"10\"/>";
    return markup + "<Label name=\"repeat_delay_time_label1\" height=\"10\"/>"
                    "<Slider name=\"repeat_rate_slider\" height=\"10\" min=\"0\" max=\"31\"/>"
                    "<Edit name=\"repeat_input_richedit\" height=\"10\"/>"
                    "<CheckBox name=\"winlockflag_option\" height=\"10\"/>"
                    "<CheckBox name=\"wflag_option\" height=\"10\"/>"
                    "<CheckBox name=\"6flag_option\" height=\"10\"/>";
}

// The headset's voice, voice-changer and surround pages.
inline std::string HeadsetPagesMarkup()
{
    std::string markup = "<Voice6533Control name=\"Voice6533ControlItem\" height=\"200\">";
    for (int n = 1; n <= 13; ++n)
        markup += "<Option name=\"6533_eq_option_" + std::to_string(n) + "\" group=\"eq\" width=\"10\"/>";
    markup += "<HorizontalLayout name=\"custom_eq_option_layout\" width=\"200\">"
              "<Combo name=\"custom_eq_name_combo\" width=\"100\"/>"
              "<Edit name=\"custom_eq_name_edit\" width=\"100\"/></HorizontalLayout>";
    for (int band = 0; band < 10; ++band)
        markup += "<Slider name=\"6533_eq_hz_slider_" + std::to_string(band) +
                  "\" min=\"-20\" max=\"20\" width=\"10\"/>";
    markup += "<CheckBox name=\"6533_MicIn_option\" width=\"10\"/>"
              "<Slider name=\"6533_MicIn_slider\" min=\"0\" max=\"100\" width=\"10\"/>"
              "<CheckBox name=\"6533_MicMoniter_option\" width=\"10\"/>"
              "<Slider name=\"6533_MicMoniter_slider\" min=\"0\" max=\"100\" width=\"10\"/>"
              "<Label name=\"6533_not_applied_notice\" width=\"10\"/></Voice6533Control>"
              "<MagicControl name=\"MagicControlItem\" height=\"20\">"
              "<CheckBox name=\"magic_enable_option\" width=\"10\"/>"
              "<HorizontalLayout name=\"magic_option_layout\" width=\"50\">";
    for (int n = 1; n <= 4; ++n)
        markup += "<Option name=\"magic_option_" + std::to_string(n) + "\" group=\"magic\" width=\"10\"/>";
    return markup + "</HorizontalLayout><Label name=\"magic_not_applied_notice\" width=\"10\"/></MagicControl>"
                    "<CheckBox name=\"XearSurrHP_Enable\" height=\"10\"/>"
                    "<Label name=\"surround_not_applied_notice\" height=\"10\"/>";
}

// The mouse, counting the static colour's steps.
class CountingMouse : public CKestrelMouseDevice {
public:
    using CKestrelMouseDevice::CKestrelMouseDevice;
    void EffectStatic() override
    {
        ++staticSteps;
        CKestrelMouseDevice::EffectStatic();
    }

    std::atomic<int> staticSteps{0};
};

// A main window with one device page (15 LEDs, 11 key buttons, the mouse's
// row of the tables, the mouse's settings controls) and its selector entry,
// on the headless platform with the simulated devices and nothing of the
// machine's own. The page object is a `Device`.
template <class Device>
class DevicePageFixtureOf : public ::testing::Test {
protected:
    static constexpr int kLeds = 15;
    static constexpr int kKeys = 11;

    DevicePageFixtureOf()
    {
        HidBackendRegistry::SetPlatformBackend(CreatePlatformHidBackend("/nonexistent-sysfs", "/nonexistent-dev"));
        std::string buttons;
        for (int i = 0; i < kKeys; ++i)
            buttons += "<DeviceKeyButton name=\"key_" + std::to_string(i) + "\" width=\"10\"/>";
        for (int i = 0; i <= kLeds; ++i) // light_15 is past the LED count
            buttons += "<DeviceKeyButton name=\"light_" + std::to_string(i) + "\" width=\"10\"/>";
        skin.Add("main.xml", "<Window size=\"800,600\"><VerticalLayout>"
                             "<SelectorEntry name=\"entry\" height=\"20\"/>"
                             "<KestrelUSBDevice name=\"device_page\">"
                             "<HorizontalLayout name=\"SelectPanel\">" +
                                 buttons +
                                 "</HorizontalLayout>" + MouseSettingsMarkup() + KeyboardSettingsMarkup() +
                                 (std::is_same_v<Device, CKestrelHS6533Device> ? HeadsetPagesMarkup() : "") +
                                 "<TabLayout name=\"device_function_switch\"><Control/><Control/><Control/><Control/>"
                                 "</TabLayout>"
                                 "<TabLayout name=\"device_key_function_switch\"><Control/><Control/><Control/>"
                                 "</TabLayout>"
                                 "</KestrelUSBDevice></VerticalLayout></Window>");
        window.factory = [](std::string_view tag) -> ui::Control* {
            if (tag == "KestrelUSBDevice")
                return MakeDevice<Device>();
            if (tag == "DeviceKeyButton")
                return new TestLedButton;
            if (tag == "SelectorEntry")
                return new TestSelectorEntry;
            if (tag == "Voice6533Control")
                return new CVoice6533ControlUI;
            if (tag == "MagicControl")
                return new CMagicControlUI;
            return nullptr;
        };
        // As the main window does: device events come from the notification
        // threads as messages and go to the device on this thread.
        window.onMessage = [this](ui::MessageId message, ui::WParam, ui::LParam lParam) -> ui::LResult {
            if (message == ui::Msg::DeviceNotification)
                device->OnDeviceNotification(static_cast<uint16_t>(lParam),
                                         (lParam & CKestrelUSBDevice::kReceiverEvent) != 0);
            else if (message == ui::Msg::LightFrameChanged)
                entry->FrameChanged();
            return 1;
        };
        window.Open(800, 600);
        device = window.FindAs<Device>("device_page");
        entry = window.FindAs<TestSelectorEntry>("entry");
        entry->device = device;
        device->Driver().SetClock([this] { return static_cast<uint32_t>(Loop().NowMs()); });
        // The pauses between link checks pass on the virtual clock.
        device->Driver().SetSleep([this](uint32_t ms) { Loop().Clock().Advance(ms); });
        SetUpLikeMainWindow(0);
    }
    ~DevicePageFixtureOf() override { HidBackendRegistry::SetPlatformBackend(nullptr); }

    // The set-up calls in the main window's order, for a row of the device
    // kind table and the catalogue row of its command interface.
    void SetUpLikeMainWindow(int kindRow)
    {
        // The mouse pad's and the headset's rows for their classes, else the mouse's.
        constexpr bool pad = std::is_same_v<Device, CKestrelMousePadDevice>;
        constexpr bool headset = std::is_same_v<Device, CKestrelHS6533Device>;
        device->SetPageLayout(pad       ? "XML\\DeviceXml\\mousepaddevice.xml"
                              : headset ? "XML\\DeviceXml\\hs6533device.xml"
                                        : "XML\\DeviceXml\\mousedevice.xml");
        device->SetMainWindow(window.GetHandle());
        device->SetKeyButtonCount(pad || headset ? 0 : kKeys);
        device->SetLedCount(headset ? CKestrelHS6533Device::kLeds : kLeds);
        device->SetKindRow(kindRow);
        device->SetPageFlag(pad || headset ? 0 : 1);
        device->SetProfileName("");
        device->SetFolderName(pad ? "MousePad" : headset ? "HD" : "mouse");
        device->SetIdentity(DeviceIdentity(kSupportedDevices[pad ? 8 : headset ? 10 : 4]));
        device->SetLightPresetIndex(pad ? 2 : headset ? 3 : 1);
        device->SetLightConfigName("kovra_light");
        device->BindPageControls();
        device->SetSelectorEntry(entry);
    }

    // The catalogue row `row` as detection hands it over, with the path of
    // the simulated product's collection.
    static DeviceIdentity Entry(size_t row, const std::string& path)
    {
        DeviceIdentity identity(kSupportedDevices[row]);
        identity.connected = 1;
        identity.devicePath = path;
        return identity;
    }

    TestLedButton* Led(int index) { return window.FindAs<TestLedButton>(("light_" + std::to_string(index)).c_str()); }
    ui::HeadlessLoop& Loop() { return skin.platform.Headless(); }

    uitest::Skin skin;
    SimDevices devices;
    uitest::TestWindow window{"main.xml"};
    Device* device = nullptr;
    TestSelectorEntry* entry = nullptr;
};

using DevicePageFixture = DevicePageFixtureOf<ReceiverAwareDevice>;
