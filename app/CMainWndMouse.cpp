// The mouse page's controls: DPI stages, report rate, pointer settings and
// the settings tabs. Each change is shown, stored in the profile, saved and
// written to the mouse as its settings record.
#include "app/CMainWnd.h"

#include "base/Trace.h"
#include "models/IndexedName.h"
#include "models/mouse/CKestrelMouseDevice.h"
#include "ui/Control.h"
#include "ui/Notification.h"
#include "ui/Progress.h"

#include <algorithm>
#include <optional>

bool CMainWnd::OnMouseNotification(const ui::Notification& notification, const std::string& name)
{
    auto* mouse = dynamic_cast<CKestrelMouseDevice*>(CurrentDevice());
    if (!mouse)
        return false;
    const std::optional<IndexedName> indexed = IndexedName::Split(name);
    const std::string prefix = indexed ? indexed->prefix : std::string();
    const int n = indexed ? indexed->number : 0;
    const std::string& type = notification.type;
    if (type == "click") {
        if (prefix != "DPI_color_option_")
            return false;
        // The stage stays marked while the palette chooses its colour, which
        // the palette then stores and writes.
        mouse->ChooseDpiColourStage(n);
        PickDpiStageColor(n);
        mouse->ChooseDpiColourStage(-1);
        return true;
    } else if (type == "selectchanged") {
        if (prefix == "DPI_enable_check_") {
            mouse->ChangeDpiStageEnabled(n);
        } else if (prefix == "DPI_select_check_") {
            // The current stage's check cannot be cleared: a click on it keeps it.
            if (!mouse->IsDpiStageSelected(n)) {
                mouse->SelectDpiStage(n);
                return true;
            }
            mouse->ChangeDpiStageSelected(n);
        } else if (prefix == "polling_rate_option_") {
            mouse->ChangeReportRate(n);
        } else if (prefix == "mouse_device_seting_option_") {
            mouse->ShowSettingsTab(n);
            return true;
        } else if (name == "pointer_precision_check" || name == "scrolls_page_check") {
            mouse->ChangeSystemSettings();
        } else {
            return false;
        }
    } else if (type == "valuechanged") {
        if (prefix == "DPI_slider_")
            mouse->ChangeDpiValue(n, mouse->GetDpiSliderValue(n));
        else if (name == "pointer_speed_slider" || name == "scroll_speed_slider" || name == "double_click_slider")
            mouse->ChangeSystemSettings();
        else
            return false;
    } else if (type == "movevaluechanged") {
        // While a stage's slider is dragged its field follows; the mouse gets
        // the value when the slider is let go.
        if (prefix != "DPI_slider_")
            return false;
        if (ui::Control* edit = manager_.FindSubControlByName(mouse, "DPI_edit_" + std::to_string(n)))
            edit->SetText(std::to_string(mouse->DpiFromSteps(mouse->GetDpiSliderValue(n))));
        return true;
    } else if (type == "killfocus") {
        if (prefix != "DPI_edit_")
            return false;
        mouse->ChangeDpiValue(n, mouse->GetDpiEditValue(n));
    } else {
        return false;
    }
    WriteMouseSettings(*mouse);
    return true;
}

void CMainWnd::WriteMouseSettings(CKestrelUSBDevice& device)
{
    device.SaveProfile();
    device.WriteProfileRecord(0, 0, 1, screenWidth_, screenHeight_);
}

void CMainWnd::WriteProfileDownloads(CKestrelUSBDevice& device, const char* what)
{
    auto* mouse = dynamic_cast<CKestrelMouseDevice*>(&device);
    if (!mouse) {
        const int result = device.WriteMacros(device.GetMacroRecords());
        Trace("main window: profile %s %s, macros written with result %d", device.ProfileName().c_str(), what, result);
        ReportWriteResult(result);
        device.WriteKeyLights(0);
        return;
    }
    // A mouse that is not connected reads its profile when it connects.
    if (!mouse->Driver().IsCommandOpen()) {
        Trace("main window: profile %s %s while the mouse is not connected", device.ProfileName().c_str(), what);
        return;
    }
    Trace("main window: profile %s %s, its macros and keys follow", device.ProfileName().c_str(), what);
    WriteUsedMacros(*mouse, [this](int result) { ReportWriteResult(result); });
    QueueDeviceWrite({[mouse] { return mouse->WriteKeyLights(0); }}, "the mouse's key table");
}

void CMainWnd::WriteUsedMacros(CKestrelUSBDevice& device, std::function<void(int)> then)
{
    auto* mouse = dynamic_cast<CKestrelMouseDevice*>(&device);
    if (!mouse) {
        then(device.WriteMacros(device.GetMacroRecords()));
        return;
    }
    // Too many events, or no mouse to read: answered before anything is sent.
    int prepared = 0;
    std::vector<DeviceWriteQueue::Step> steps = mouse->MacroSteps(mouse->GetMacroRecords(), prepared);
    if (prepared != 0) {
        then(prepared);
        return;
    }
    QueueDeviceWrite(std::move(steps), "the mouse's macros",
                     [then = std::move(then)](int result) { then(CKestrelMouseDevice::DownloadResult(result)); });
}

void CMainWnd::QueueDeviceWrite(std::vector<DeviceWriteQueue::Step> steps, std::string what,
                                DeviceWriteQueue::Finished done)
{
    writes_.Add(std::move(steps), std::move(what), std::move(done));
    if (!writes_.Empty())
        SetTimer(kTimerDeviceWrite, 0);
}

void CMainWnd::RunDeviceWriteStep()
{
    ui::Control* progress = manager_.FindControl("setting_progress");
    auto* bar = dynamic_cast<ui::Progress*>(progress);
    if (!writes_.RunNext() || writes_.Empty()) {
        KillTimer(kTimerDeviceWrite);
        if (progress)
            progress->SetVisible(false);
        return;
    }
    if (bar) {
        bar->SetVisible(true);
        bar->SetValue(static_cast<int>(writes_.Done() * 100 / std::max<size_t>(writes_.Total(), 1)));
    }
}
