/*
 * Implements one device selector entry. It maps a device kind code and variant to four icon paths,
 * keeps its "device_select" and "synchro_device_select" options and its name label in step, and
 * relays control timers to the device. When a timer fires, DoEvent kills it, the device runs that
 * timer's duty, and Apply reports the wireless link to the main window and starts the timers the
 * device's plan asks for. Light-frame changes reach Apply the same way, under the light tick's id.
 * Children are found through the manager, so without one most calls do nothing.
 */
#include "app/CDeviceOptionUI.h"

#include "models/CKestrelUSBDevice.h"
#include "device/driver/EntryTimerPlan.h"
#include "ui/Option.h"
#include "ui/PaintManager.h"
#include "ui/WindowRegistry.h"

namespace {

// The image stem of a device kind code and variant; nullptr: leave them.
const char* ImageStem(int kindCode, int variant)
{
    // Code 3 with a variant other than 0 or 1 yields null, so SetImages keeps the previous images;
    // any unlisted code falls back to "unknow_device".
    switch (kindCode) {
    case 1:
        return "kb_device";
    case 2:
        return "ms_device";
    case 3:
        return variant == 0 ? "hard_mp_device" : variant == 1 ? "soft_mp_device" : nullptr;
    case 4:
    case 7:
        return "hd_device";
    case 5:
        return "hub_device";
    default:
        return "unknow_device";
    }
}

CDeviceOptionUI::ImageSet ImagesOf(const std::string& stem)
{
    // Stem "kb_device" gives "common/device_ico/kb_device_normal.png" first; the order matches the
    // ImageSet indexes ShowImages reads.
    const std::string base = "common/device_ico/" + stem;
    return {base + "_normal.png", base + "_selected.png", base + "_synchro_normal.png",
            base + "_synchro_selected.png"};
}

} // namespace

std::string_view CDeviceOptionUI::GetClass() const { return "DeviceOptionUI"; }

bool CDeviceOptionUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "DeviceOption") || ui::HorizontalLayout::IsClass(name);
}

void CDeviceOptionUI::DoEvent(ui::UiEvent& event)
{
    // Only timer events arriving while a device and a manager are present are taken here;
    // everything else goes to the layout.
    if (event.type != ui::EventType::Timer || !device_ || !GetManager()) {
        ui::HorizontalLayout::DoEvent(event);
        return;
    }
    const auto id = static_cast<uint32_t>(event.wParam);
    // Killed before the duty runs, so each timer fires once; only a timer named in the returned
    // plan starts again.
    GetManager()->KillTimer(this, id);
    Apply(id, device_->RunEntryTimer(id, IsOwnVisible()));
}

void CDeviceOptionUI::OnLightFrameChanged()
{
    if (!device_)
        return;
    // Without a manager no timer can run, so the frame change is taken from the driver and
    // dropped.
    if (!GetManager()) {
        device_->Driver().TakeFrameChange();
        return;
    }
    // The device is told whether the light tick is still pending.
    Apply(EntryTimer::kLightTick,
          device_->OnLightFrameChanged(GetManager()->HasTimer(this, EntryTimer::kLightTick)));
}

void CDeviceOptionUI::Apply(uint32_t id, const EntryTimerPlan& plan)
{
    const ui::WindowHandle mainWindow = GetManager()->GetHandle();
    const auto row = static_cast<ui::WParam>(device_->KindRow());
    // A plan whose online value equals neither false nor true sends no message.
    if (plan.online == false) {
        // Each failed connect raises the count, which wraps at kLinkFailureWrap: after 19
        // failures, one more gives 0.
        if (id == EntryTimer::kConnect)
            linkFailures_ = (linkFailures_ + 1) % kLinkFailureWrap;
        if (IsOwnVisible())
            ui::SendMessage(mainWindow, ui::Msg::WirelessOnline, row, 0);
    } else if (plan.online == true) {
        ui::SendMessage(mainWindow, ui::Msg::WirelessOnline, row, 1);
    }
    // A connect duty that did not report offline clears the failure count.
    if (id == EntryTimer::kConnect && plan.online != false)
        linkFailures_ = 0;
    // Timers are started after the link message, each with its own delay from the plan.
    for (const EntryTimerPlan::Start& start : plan.timers)
        GetManager()->SetTimer(this, start.id, start.delayMs);
}

void CDeviceOptionUI::SetImages(int kindCode, int variant)
{
    kindCode_ = kindCode;
    variant_ = variant;
    // A null stem leaves images_ as they were, but the option is still refreshed.
    if (const char* stem = ImageStem(kindCode, variant))
        images_ = ImagesOf(stem);
    ShowImages();
}

void CDeviceOptionUI::SetPowerTab(std::string tabName, int index)
{
    powerTab_ = std::move(tabName);
    powerIndex_ = index;
}

void CDeviceOptionUI::BindPage(const std::string& group, const std::string& tabName, int pageIndex)
{
    pageIndex_ = pageIndex;
    if (ui::Option* select = Child("device_select")) {
        select->SetGroup(group);
        select->BindTab(tabName, pageIndex);
    }
}

void CDeviceOptionUI::Select()
{
    if (ui::Option* select = Child("device_select"))
        select->Selected(true);
}

bool CDeviceOptionUI::IsSelected()
{
    ui::Option* select = Child("device_select");
    return select && select->IsSelected();
}

void CDeviceOptionUI::SetSynchronised(bool on)
{
    if (ui::Option* synchro = Child("synchro_device_select"))
        synchro->Selected(on, false);
    ShowImages();
}

bool CDeviceOptionUI::IsSynchronised()
{
    ui::Option* synchro = Child("synchro_device_select");
    return synchro && synchro->IsSelected();
}

void CDeviceOptionUI::ShowSynchroSwitch(bool show)
{
    if (ui::Option* synchro = Child("synchro_device_select"))
        synchro->SetVisible(show);
}

void CDeviceOptionUI::SetDeviceName(const std::string& textId)
{
    if (!GetManager())
        return;
    if (ui::Control* name = GetManager()->FindSubControlByName(this, "device_select_name"))
        name->SetText(textId);
    if (ui::Option* select = Child("device_select"))
        select->SetToolTip(textId);
}

void CDeviceOptionUI::ShowName(bool show)
{
    // With an icon 40 wide, padding 4 and a name 80 wide, showing the name gives width 124 and
    // hiding it gives 40; nothing changes when the label is already in the asked state.
    ui::Control* name = GetManager() ? GetManager()->FindSubControlByName(this, "device_select_name") : nullptr;
    ui::Control* icon = Child("device_select");
    if (!name || !icon || name->IsOwnVisible() == show)
        return;
    name->SetVisible(show);
    SetFixedWidth(icon->GetFixedWidth() + (show ? GetChildPadding() + name->GetFixedWidth() : 0));
}

ui::Option* CDeviceOptionUI::Child(const char* name)
{
    return GetManager() ? dynamic_cast<ui::Option*>(GetManager()->FindSubControlByName(this, name)) : nullptr;
}

void CDeviceOptionUI::ShowImages()
{
    ui::Option* select = Child("device_select");
    // An empty normal image means none were chosen yet, so the option keeps the skin's images.
    if (!select || images_[0].empty())
        return;
    const bool synchronised = IsSynchronised();
    // Slots 2 and 3 hold the synchronised pair, 0 and 1 the plain pair.
    select->SetNormalImage(images_[synchronised ? 2 : 0]);
    select->SetAttribute("selectedimage", images_[synchronised ? 3 : 1]);
}
