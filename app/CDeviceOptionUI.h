#pragma once

#include "device/driver/EntryTimerPlan.h"
#include "ui/HorizontalLayout.h"

#include <array>
#include <string>

class CKestrelUSBDevice;
class CMpDevicePowerUI;

namespace ui {
class Option;
}

// One entry of the device selector: the "device_select" option that shows
// the device's page, the "synchro_device_select" option that includes the
// device in synchronised lighting and the "device_select_name" label. Its
// control timers drive the device (connect, light tick, settings, power,
// link watch): each fires once, runs the device's duty and starts what the
// device asks for next; a change of the wireless link goes to the main
// window as message 3331.
class CDeviceOptionUI : public ui::HorizontalLayout {
public:
    // The images of "device_select": normal, selected, synchronised normal,
    // synchronised selected.
    using ImageSet = std::array<std::string, 4>;
    static constexpr int kLinkFailureWrap = 20;

    std::string_view GetClass() const override;
    bool IsClass(std::string_view name) const override;
    void DoEvent(ui::UiEvent& event) override;
    // The device's light thread changed the frame: the light tick runs now
    // (or keeps its time through the receiver).
    void OnLightFrameChanged();

    void SetDevice(CKestrelUSBDevice* device) { device_ = device; }
    CKestrelUSBDevice* Device() const { return device_; }
    void SetPowerWidget(CMpDevicePowerUI* widget) { powerWidget_ = widget; }
    CMpDevicePowerUI* PowerWidget() const { return powerWidget_; }

    // Chooses the images for the device kind code and variant.
    void SetImages(int kindCode, int variant);
    int KindCode() const { return kindCode_; }
    int Variant() const { return variant_; }
    const ImageSet& Images() const { return images_; }

    void SetPowerTab(std::string tabName, int index);
    const std::string& PowerTabName() const { return powerTab_; }
    int PowerIndex() const { return powerIndex_; }

    // "device_select" in the radio group, bound to the page at `pageIndex`
    // of the tab layout `tabName`.
    void BindPage(const std::string& group, const std::string& tabName, int pageIndex);
    int PageIndex() const { return pageIndex_; }
    void Select();
    bool IsSelected();
    void SetSynchronised(bool on);
    bool IsSynchronised();
    // The synchronisation switch is offered only while synchronised
    // lighting is possible; its state shows in the entry's images.
    void ShowSynchroSwitch(bool show);
    void ShowImages();
    // The name beside the icon; without it the entry is the icon alone and
    // the icon's tooltip names the device.
    void ShowName(bool show);
    // The name label and the icon's tooltip.
    void SetDeviceName(const std::string& textId);
    int LinkFailures() const { return linkFailures_; }

private:
    // Shows or hides the entry as `plan` says after timer `id`'s duty and
    // starts the timers it asks for.
    void Apply(uint32_t id, const EntryTimerPlan& plan);
    ui::Option* Child(const char* name);

    CKestrelUSBDevice* device_ = nullptr;
    CMpDevicePowerUI* powerWidget_ = nullptr;
    int kindCode_ = 0;
    int variant_ = 0;
    ImageSet images_;
    std::string powerTab_;
    int powerIndex_ = -1;
    int pageIndex_ = -1;
    int linkFailures_ = 0;
};
