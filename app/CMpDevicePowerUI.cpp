/*
 * Shows one device's battery and power record. SetPower zero-fills its own 64-byte copy, copies in
 * the record and looks up the child controls by name on every call. It then sets the level text,
 * the progress bar, the wireless logo for mice, the status image and, for mouse pads, the phone
 * icon, and finally reveals the layout. If any child is missing, the record is still kept but
 * nothing on screen changes.
 */
#include "app/CMpDevicePowerUI.h"

#include "ui/PaintManager.h"
#include "ui/Progress.h"

#include <algorithm>
#include <string>

namespace {

// Compared with kindCode_, which SetKind sets.
constexpr int kKindMouse = 2;
constexpr int kKindMousePad = 3;

struct PhoneType {
    const char* textId;
    const char* image;
};

// Codes 1 to 3 have their own entries; any other code, 0 included, shows "no device".
PhoneType PhoneTypeOf(uint8_t code)
{
    switch (code) {
    case 1:
        return {"Phone_type_iphone", "file='power/Phone_type_iphone.png'"};
    case 2:
        return {"Phone_type_samsung", "file='power/Phone_type_samsung.png'"};
    case 3:
        return {"Phone_type_other", "file='power/Phone_type_other.png'"};
    default:
        return {"Phone_type_no_device", "file='power/Phone_type_no_device.png'"};
    }
}

} // namespace

std::string_view CMpDevicePowerUI::GetClass() const { return "MpDevicePowerUI"; }

bool CMpDevicePowerUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "MpDevicePower") || ui::VerticalLayout::IsClass(name);
}

CMpDevicePowerUI::Children CMpDevicePowerUI::Find()
{
    Children children;
    ui::PaintManager* manager = GetManager();
    if (!manager)
        return children;
    auto find = [&](const char* name) { return manager->FindSubControlByName(this, name); };
    children.layout = find("device_power_Layout");
    children.value = find("device_power_value");
    children.wireless = find("device_wuxian_logo");
    children.progress = dynamic_cast<ui::Progress*>(find("device_Power_progress"));
    children.status = find("device_power_status");
    children.phone = find("device_phone_type");
    return children;
}

void CMpDevicePowerUI::SetPower(const uint8_t* record, size_t length)
{
    // Zeroing first means a short record leaves the rest at zero; a 6-byte record leaves bytes 6
    // to 63 at zero. A null record reads as all zeros.
    record_.fill(0);
    if (record)
        std::copy_n(record, std::min(length, kRecordLength), record_.begin());
    const Children children = Find();
    if (!children.layout || !children.value || !children.wireless || !children.progress || !children.status ||
        !children.phone)
        return;
    // A device never reports more than full; a wild byte must not turn the
    // bar inside out.
    const int level = std::min<int>(record_[0], 100);
    const bool wireless = record_[3] != 0;
    children.value->SetText(std::to_string(level) + "%");
    // The bar takes the complement of the level: a level of 30 sets 70.
    children.progress->SetValue(100 - level);
    if (kindCode_ == kKindMouse)
        children.wireless->SetVisible(wireless);
    // Power states other than 0, 1 and 2 leave the bar's visibility and the status image as they
    // were.
    switch (record_[1]) {
    case 0:
        children.progress->SetVisible(true);
        children.status->SetBkImage("file='power/powered.png'");
        break;
    case 1:
        // In state 1 the bar is hidden over a wireless link, and the status image switches to its
        // wireless variant.
        children.progress->SetVisible(!wireless);
        children.status->SetBkImage(wireless ? "file='power/wuxian_powering.png'" : "file='power/powering.png'");
        break;
    case 2:
        children.progress->SetVisible(true);
        children.status->SetBkImage("file='power/power.png'");
        break;
    default:
        break;
    }
    // Only mouse pads update the phone icon; for other kinds it is left as it is.
    if (kindCode_ == kKindMousePad) {
        const PhoneType phone = PhoneTypeOf(record_[5]);
        // The label is an icon: the phone's name would be cut to a few
        // letters over it, so it is the icon's tooltip.
        children.phone->SetToolTip(phone.textId);
        children.phone->SetBkImage(phone.image);
        children.phone->SetVisible(true);
    }
    ShowPowerLayout(true);
}

void CMpDevicePowerUI::ShowPowerLayout(bool show)
{
    if (GetManager())
        if (ui::Control* layout = GetManager()->FindSubControlByName(this, "device_power_Layout"))
            layout->SetVisible(show);
}
