#include "app/CMainWnd.h"

#include "app/CSetWnd.h"
#include "app/SettingsStore.h"
#include "app/UpdateConfig.h"
#include "base/Trace.h"
#include "models/CKestrelUSBDevice.h"
#include "ui/Control.h"
#include "ui/WindowRegistry.h"
#include "update/FileRevealer.h"
#include "update/UpdateMessages.h"
#include "update/UpdateQuery.h"
#include "update/UpdateService.h"

namespace {

// Popup and visible; a tool window.
constexpr uint32_t kSettingsStyle = ui::WindowStyle::Popup | ui::WindowStyle::Visible;
constexpr uint32_t kSettingsExStyle = ui::WindowExStyle::ToolWindow;
// Where the window goes beside the main window, at DPI 96.
constexpr int kBesideRightMargin = 30;
constexpr int kBesideTopMargin = 60;

// The badge over the settings button while no check has found everything
// up to date.
constexpr const char* kUpdateBadge = "file='common/window/badge.png' dest='21,3,29,11'";

} // namespace

void CMainWnd::ShowUpdateBadge()
{
    if (ui::Control* button = manager_.FindControl("setbtn"))
        button->SetForeImage(kUpdateBadge);
}

std::vector<UpdateEntry> CMainWnd::CollectUpdateEntries() const
{
    std::vector<UpdateEntry> entries;
    for (size_t row = 0; row < kUpdateCatalogue.size(); ++row) {
        UpdateEntry entry{kUpdateCatalogue[row], 0};
        if (!entry.IsDevice()) {
            entry.currentVersion = ReadAppVersion();
        } else if (const CKestrelUSBDevice* device = DeviceOfKindRow(row);
                   device && device->Driver().IsCommandOpen()) {
            entry.currentVersion = device->VersionNumber();
        }
        entries.push_back(entry);
    }
    return entries;
}

void CMainWnd::OpenSettings(bool centred)
{
    if (childWindows_[0])
        return;
    CSetWnd::Services services;
    services.service = std::make_shared<HttpUpdateService>(UpdateConfig::BaseUrl(SettingsStore()));
    services.host = this;
    // Made visible by the modal run once it is in place.
    auto* window = new CSetWnd(std::move(services));
    if (!window->Create(GetHandle(), "SetWnd", kSettingsStyle & ~ui::WindowStyle::Visible, kSettingsExStyle, 0, 0,
                        CSetWnd::kWidth, CSetWnd::kHeight)) {
        delete window;
        return;
    }
    window->SetDpi(currentDpi_);
    const ui::Size size = window->GetSize();
    const ui::WindowHandle handle = window->GetHandle();
    childWindows_[0] = handle;
    window->SetOwner(GetHandle(), languageIndex_);
    window->SetUpdateList(CollectUpdateEntries());
    if (centred) {
        window->CenterWindow();
    } else {
        const ui::Rect main = GetWindowRect();
        const int right = main.right - kBesideRightMargin * currentDpi_ / 96;
        const int top = main.top + kBesideTopMargin * currentDpi_ / 96;
        window->MoveWindow({right - size.cx, top, right, top + size.cy});
    }
    Trace("main window: settings window opened");
    // The window is gone when this returns.
    window->ShowModal();
    if (childWindows_[0] == handle)
        childWindows_[0] = {};
}

void CMainWnd::ShowDownloadedFile(const std::string& file)
{
    if (services_.revealer)
        services_.revealer->Reveal(file);
    else
        Trace("main window: downloaded %s", file.c_str());
}

SettingsHost::ToolStart CMainWnd::StartFirmwareTool(int row, const std::string& file, ui::WindowHandle notify)
{
    const std::string tool = UpdateConfig::FirmwareTool(SettingsStore());
    if (tool.empty())
        return ToolStart::NoTool;
    CKestrelUSBDevice* device = DeviceOfKindRow(static_cast<ui::WParam>(row));
    if (!device || !device->Driver().IsCommandOpen() || IsHeldForUpdate(row))
        return ToolStart::NoDevice;
    // The tool opens the device node itself.
    const std::string& path = device->Driver().CommandInterface().devicePath;
    ExternalProgram process;
    if (!process.Start({tool, file, path.substr(0, path.find('&'))})) {
        Trace("main window: the firmware tool %s cannot be started", tool.c_str());
        return ToolStart::Failed;
    }
    Trace("main window: firmware tool %s started for %s", tool.c_str(), path.c_str());
    // Left alone as while the system sleeps: nothing is sent to it.
    device->SetHostLighting(0);
    device->SetStatusPollingSuspended(1);
    toolRuns_.push_back({row, std::move(process), notify});
    SetTimer(kTimerFirmwareTools, kFirmwareToolPollMs);
    return ToolStart::Started;
}

bool CMainWnd::IsHeldForUpdate(int kindRow) const
{
    for (const ToolRun& run : toolRuns_)
        if (run.kindRow == kindRow)
            return true;
    return false;
}

void CMainWnd::PollFirmwareTools()
{
    for (auto run = toolRuns_.begin(); run != toolRuns_.end();) {
        if (!run->process.HasEnded()) {
            ++run;
            continue;
        }
        const int kindRow = run->kindRow;
        const ui::WindowHandle notify = run->notify;
        run = toolRuns_.erase(run);
        Trace("main window: the firmware tool for device kind row %d has ended", kindRow);
        ReleaseDevice(kindRow);
        // The tool's last word came over the bus to this window before it
        // ended and is forwarded from here; the end takes the same way so it
        // cannot reach the settings window first and fail a finished row.
        ui::PostMessage(GetHandle(), UpdateMessages::kToolEnded, static_cast<ui::WParam>(kindRow),
                        static_cast<ui::LParam>(notify.id));
    }
    if (toolRuns_.empty())
        KillTimer(kTimerFirmwareTools);
}

void CMainWnd::ReleaseDevice(int kindRow)
{
    CKestrelUSBDevice* device = DeviceOfKindRow(static_cast<ui::WParam>(kindRow));
    if (!device)
        return;
    device->SetHostLighting(awake_ ? lightControl_ : 0);
    device->SetStatusPollingSuspended(IsVisible() ? 0 : 1);
}
