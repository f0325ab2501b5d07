/*
 * Runs the main window's frame. It finds the caption buttons, puts up the tray icon, sizes the
 * window to its monitor and DPI, and raises it with a short top-most pin. It toggles the window
 * between hidden-to-tray and shown, and dispatches button clicks and tray menu commands. It opens
 * one skin chooser, one tray menu and one about box at a time, each tracked by handle and looked
 * up in the window registry. Hiding ends recording and suspends device status polling; showing
 * resumes the polling.
 */
#include "app/CMainWnd.h"

#include "app/CaptionButtons.h"
#include "app/TrayMenuPlacement.h"
#include "app/dialogs/CAboutWnd.h"
#include "app/skins/CSkinFrame.h"
#include "app/skins/SkinSettings.h"
#include "base/Trace.h"
#include "models/CKestrelUSBDevice.h"
#include "models/IndexedName.h"
#include "ui/Control.h"
#include "ui/ImageDescription.h"
#include "ui/MenuWindow.h"
#include "ui/Platform.h"
#include "ui/ResourceManager.h"
#include "ui/TrayIcon.h"
#include "ui/WindowRegistry.h"

#include <filesystem>
#include <optional>

namespace {

// Index i of windowButtons_ receives the control named at index i here, so this order fixes the
// slot order.
constexpr std::array<const char*, 9> kWindowButtons = {"closebtn",  "maxbtn",  "restorebtn",
                                                       "minbtn",    "skinbtn", "gamemodebtn",
                                                       "cloudbtn", "smarteyesbtn", "setbtn"};

// Top-most for this long brings the window in front of the others without
// keeping it there.
constexpr uint32_t kTimerUnpin = 4001;
constexpr uint32_t kUnpinMs = 10;

// Chosen by FitToMonitor for a monitor wider than 1500 and taller than 960; otherwise kDpiNormal.
constexpr int kDpiLargeScreen = 144;
constexpr int kDpiNormal = 96;

} // namespace

void CMainWnd::FindWindowButtons()
{
    for (size_t i = 0; i < kWindowButtons.size(); ++i)
        windowButtons_[i] = manager_.FindControl(kWindowButtons[i]);
}

// Without a platform no tray is made. A failed Show is only traced, and tray_ keeps the icon
// object.
void CMainWnd::CreateTray()
{
    ui::Platform* platform = ui::Platform::Current();
    if (!platform)
        return;
    tray_ = platform->CreateTrayIcon();
    if (!tray_->Show(GetHandle(), kTrayIconId, ui::Msg::TrayCallback,
                     ui::ResourceManager::Instance().ResolvePath("icon/veltrane_tray.png"), kTitle))
        Trace("main window: the desktop shows no tray icon");
}

// The monitor is the one nearest the window. For example, 1920x1080 gives 144, while 1600x900
// gives 96 because 900 is not above 960.
void CMainWnd::FitToMonitor()
{
    ui::Platform* platform = ui::Platform::Current();
    if (!platform || !GetHost())
        return;
    // Read before the restore, so a window that was minimised counts as not shown and
    // ShowWindow(false) runs at the end.
    const bool shown = IsVisible() && !IsMinimized();
    if (IsMinimized())
        GetHost()->Restore();
    const ui::Rect screen = platform->ScreenNearest(GetWindowRect()).rect;
    currentDpi_ = screen.Width() > 1500 && screen.Height() > 960 ? kDpiLargeScreen : kDpiNormal;
    // The working size is set at DPI 96 and scaled from there, so the window
    // ends at the same size however often this runs.
    ui::PaintManager::SetAllDpi(kDpiNormal);
    const ui::Rect rect = GetWindowRect();
    // Moved while the DPI is 96, so kWorkingWidth and kWorkingHeight apply unscaled; switching to
    // currentDpi_ afterwards scales them.
    MoveWindow({rect.left, rect.top, rect.left + kWorkingWidth, rect.top + kWorkingHeight});
    ui::PaintManager::SetAllDpi(currentDpi_);
    // Centred only after the final size is set, so the centring uses the scaled rect.
    CenterWindow();
    ShowWindow(shown, false);
}

// Polling is resumed and the link refreshed before the restore, so the window appears with current
// device state.
void CMainWnd::ShowAndRaise()
{
    UpdateNoDeviceLink();
    SetDevicesHidden(0);
    DispatchMessage(ui::Msg::SysCommand, ui::SysCommand::Restore, 0);
    Raise();
    Trace("main window: shown and raised");
}

void CMainWnd::Raise()
{
    SetTopMost(true);
    ui::Platform* platform = ui::Platform::Current();
    if (!platform)
        return;
    // The timer captures the handle, not this, so a window destroyed within the delay is simply
    // not found. The id lives in a shared_ptr because the lambda needs the value StartTimer
    // returns after the lambda is built.
    const ui::WindowHandle handle = GetHandle();
    // A loop timer of its own: the window's timers pass through the power
    // check, and the window must not stay on top while the system sleeps.
    auto timer = std::make_shared<ui::EventLoop::TimerId>(0);
    *timer = platform->Loop().StartTimer(kUnpinMs, [handle, timer] {
        // Stopping first makes the timer fire once.
        ui::Platform::Current()->Loop().StopTimer(*timer);
        if (auto* window = ui::WindowRegistry::Instance().Find(handle))
            window->SetTopMost(false);
    });
}

void CMainWnd::UpdateNoDeviceLink()
{
    // The second count of CountPresent is zero when no device is present.
    const bool none = CountPresent().second == 0;
    if (ui::Control* link = manager_.FindControl("No_device_Link"))
        link->SetVisible(none);
    // The empty state covers the device area: no device page shows through
    // it, only the window's background.
    if (ui::Control* pages = manager_.FindControl("device_switch"))
        pages->SetVisible(!none);
}

// Null slots are skipped. The skin chooser is tracked in skinFrame_ rather than childWindows_, so
// it is closed separately.
void CMainWnd::CloseChildWindows()
{
    for (ui::WindowHandle child : childWindows_)
        if (child)
            ui::SendMessage(child, ui::Msg::Close, 0, 0);
    CloseSkinChooser();
}

// Any earlier chooser is destroyed first, so at most one is open. A failed Open leaves an empty
// handle.
void CMainWnd::OpenSkinChooser(ui::Control& anchor)
{
    CloseSkinChooser();
    CSkinFrame* frame = CSkinFrame::Open(GetHandle(), anchor);
    skinFrame_ = frame ? frame->GetHandle() : ui::WindowHandle{};
}

void CMainWnd::CloseSkinChooser()
{
    // A chooser that already closed itself is not in the registry, so only the handle is cleared.
    if (WindowImplBase* frame = ui::WindowRegistry::Instance().Find(skinFrame_))
        frame->DestroyWindow();
    skinFrame_ = {};
}

void CMainWnd::HideToTray()
{
    CloseChildWindows();
    ShowWindow(false);
    SetDevicesHidden(1);
}

// A nonzero flag ends recording and suspends status polling; zero resumes polling. Mice and
// keyboards held for an update are left as they are.
void CMainWnd::SetDevicesHidden(int flag)
{
    if (flag)
        EndRecording();
    for (auto* list : {&mice_, &keyboards_})
        for (CKestrelUSBDevice* device : *list)
            if (!IsHeldForUpdate(device->KindRow()))
                device->SetStatusPollingSuspended(flag);
}

// The flag is kept in windowActive_ and passed on to every lit device.
void CMainWnd::SetDevicesActive(int flag)
{
    windowActive_ = flag;
    for (CKestrelUSBDevice* device : AllLitDevices())
        device->SetWindowActive(flag);
}

void CMainWnd::OnClick(ui::Control* sender)
{
    if (!sender)
        return;
    const std::string& name = sender->GetName();
    // Caption buttons get the first chance, so a name they handle never reaches the chain below.
    if (HandleCaptionButton(*this, name))
        return;
    if (name == "closebtn")
        HideToTray();
    else if (name == "setbtn")
        OpenSettings(false);
    else if (name == "skinbtn")
        OpenSkinChooser(*sender);
    else if (name == "nodevice_ok_btn")
        ShowWindow(false);
    else if (name == "control_light_status")
        ToggleLightControl();
    else if (name == "device_select_prev")
        SelectNeighbour(-1);
    else if (name == "device_select_next")
        SelectNeighbour(1);
    else if (const std::optional<IndexedName> indexed = IndexedName::Split(name);
             indexed && indexed->prefix == "windowdeviceset_")
        OpenDesktopSettings(indexed->number);
}

// An index other than 0 or 1 does nothing, as does having no current device.
void CMainWnd::OpenDesktopSettings(int index)
{
    // 0 the keyboard's settings, 1 the mouse's; for a device that is shown.
    if (!CurrentDevice() || (index != 0 && index != 1))
        return;
    desktopSettings_.Open(index == 0 ? DesktopDeviceSettings::Page::Keyboard : DesktopDeviceSettings::Page::Mouse);
}

void CMainWnd::OnTrayCallback(ui::LParam mouseMessage)
{
    // A left click toggles the window: hide if shown, otherwise show, fit and raise. A right click
    // only starts kTimerTrayMenu, so the menu opens later.
    if (mouseMessage == ui::Msg::LeftButtonUp) {
        UpdateNoDeviceLink();
        // Read before the children close, since closing them can change focus.
        const bool shown = IsVisible() && !IsMinimized();
        CloseChildWindows();
        if (shown) {
            ShowWindow(false);
            SetDevicesHidden(1);
            return;
        }
        ShowWindow(true);
        // The window is made visible first, so FitToMonitor finds it shown and leaves it visible.
        FitToMonitor();
        DispatchMessage(ui::Msg::SysCommand, ui::SysCommand::Restore, 0);
        Raise();
        manager_.Invalidate();
        SetDevicesHidden(0);
        manager_.NeedUpdate();
    } else if (mouseMessage == ui::Msg::RightButtonUp) {
        SetTimer(kTimerTrayMenu, kTrayMenuMs);
    }
}

void CMainWnd::OpenTrayMenu()
{
    ui::Platform* platform = ui::Platform::Current();
    if (!platform)
        return;
    // An older menu is destroyed first, so at most one tray menu is open.
    if (WindowImplBase* old = ui::WindowRegistry::Instance().Find(trayMenu_))
        old->DestroyWindow();
    const ui::Point cursor = platform->CursorPos();
    const ui::ScreenInfo screen = platform->ScreenNearest({cursor.x, cursor.y, cursor.x + 1, cursor.y + 1});
    // The placement uses the cursor together with the nearest monitor's full rect and work area.
    const TrayMenuPlacement placement = TrayMenuPlacement::For(cursor, screen.rect, screen.workArea);
    ui::MenuWindow* menu = ui::MenuWindow::Open(GetHandle(), "menu.xml", placement.anchor, placement.align);
    trayMenu_ = menu ? menu->GetHandle() : ui::WindowHandle{};
}

void CMainWnd::OnMenuCommand(const std::string& name)
{
    // Recorder commands are matched first, and names they take are not checked here.
    if (OnRecorderMenuCommand(name))
        return;
    if (name == "exit")
        Close(0);
    else if (name == "setwnd_menu")
        OpenSettings(true);
    else if (name == "about_menu")
        OpenAbout();
}

void CMainWnd::OpenAbout()
{
    // This is a reference into childWindows_, so Create's handle is visible to CloseChildWindows
    // while the box is open.
    ui::WindowHandle& open = childWindows_[kAboutWindow];
    if (WindowImplBase* about = ui::WindowRegistry::Instance().Find(open)) {
        if (about->GetHost())
            about->GetHost()->Activate();
        return;
    }
    auto* about = new CAboutWnd;
    open = about->Create(GetHandle(), "  ", ui::WindowStyle::Popup, ui::WindowExStyle::ToolWindow, 0, 0,
                         CAboutWnd::kWidth, CAboutWnd::kHeight);
    // If creation fails, the unowned object is freed and the slot keeps the empty handle.
    if (!open) {
        delete about;
        return;
    }
    about->ApplyDpi(currentDpi_);
    about->CenterWindow();
    // The box is gone when this returns.
    about->ShowModal();
    // The slot is cleared because the handle no longer names a window.
    childWindows_[kAboutWindow] = {};
}

// A record is either a colour, an image file path or an image resource name. The result is 1 in
// every case, including when the background is left unchanged.
int CMainWnd::OnSkinChanged(const SkinRecord& record)
{
    ui::Control* root = manager_.FindControl("root");
    if (!root)
        return 1;
    if (record.isColour) {
        root->SetBkColor(record.colour);
        root->SetBkImage({});
    } else if (record.imageIsFile) {
        std::error_code error;
        ui::ImageDescription picture;
        // A relative path is resolved against the current directory; a failure is reported in
        // error rather than thrown.
        picture.file = std::filesystem::absolute(record.image, error).string();
        // A path that fails to resolve or a picture that does not load keeps the current
        // background.
        if (error || !ui::ResourceManager::Instance().Images().Get(picture.file)) {
            Trace("main window: %s is no picture", record.image.c_str());
            return 1;
        }
        root->SetBkColor(0);
        root->SetBkImageDescription(std::move(picture));
    } else {
        root->SetBkColor(0);
        root->SetBkImage(record.image);
    }
    return 1;
}

void CMainWnd::ShowStoredBackground()
{
    // Applied only when a stored image exists, a root control exists, the description parses and
    // its resolved file loads.
    const std::optional<std::string> image = SkinSettings::ChosenImage(SkinSettings::DefaultPath());
    ui::Control* root = manager_.FindControl("root");
    if (!image || !root)
        return;
    ui::ResourceManager& resources = ui::ResourceManager::Instance();
    const auto& description = resources.Images().Parse(*image);
    // A picture that is gone or does not load leaves the skin's own.
    if (!description || !resources.Images().Get(resources.ResolvePath(description->file))) {
        Trace("main window: the stored background %s does not load", image->c_str());
        return;
    }
    root->SetBkColor(0);
    root->SetBkImage(*image);
}
