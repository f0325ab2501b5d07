#include "app/CMainWnd.h"

#include "app/CDeviceOptionUI.h"
#include "app/DetectionMessenger.h"
#include "app/InstanceLink.h"
#include "app/LanguageConfig.h"
#include "app/LocaleLanguage.h"
#include "app/MainWndControls.h"
#include "app/MessageNames.h"
#include "app/PlaceholderContainer.h"
#include "app/SettingsStore.h"
#include "base/AppFolders.h"
#include "base/Trace.h"
#include "keys/CKeySetControlUI.h"
#include "lighting/capture/CAudioRecorImpl.h"
#include "keys/WindowKeyHook.h"
#include "models/CKestrelUSBDevice.h"
#include "models/keyboard/CKestrelKeyboardDevice.h"
#include "models/mouse/CKestrelMouseDevice.h"
#include "models/headset/CKestrelHS6533Device.h"
#include "models/mousepad/CKestrelMousePadDevice.h"
#include "profiles/CDeviceProfileUI.h"
#include "ui/Control.h"
#include "ui/ControlFactory.h"
#include "ui/LayoutBuilder.h"
#include "ui/MenuWindow.h"
#include "ui/Platform.h"
#include "ui/ResourceManager.h"
#include "ui/TrayIcon.h"
#include "ui/WindowRegistry.h"
#include "update/UpdateMessages.h"

#include <atomic>

namespace {

std::atomic<uint64_t> g_published{0};

std::vector<std::unique_ptr<InputHookBackend>> WindowInputHook()
{
    std::vector<std::unique_ptr<InputHookBackend>> backends;
    backends.push_back(std::make_unique<WindowKeyHook>());
    return backends;
}

} // namespace

CMainWnd::CMainWnd(Services services)
    : services_(services), ids_(RegisteredMessages::Register()),
      hook_(services.inputHooks ? services.inputHooks() : WindowInputHook()),
      audio_(services.audio ? services.audio : &CAudioRecorImpl::Instance()),
      audioStyles_(AppDataFolder(), DefaultDataFolder())
{
}

CMainWnd::~CMainWnd()
{
    SkinChangeNotifier::Instance().Remove(this);
    if (WindowImplBase* menu = ui::WindowRegistry::Instance().Find(trayMenu_))
        menu->DestroyWindow();
    // Deleted without being destroyed first: the workers still stop, and
    // the detection thread waiting for this window is let go first.
    if (GetHandle())
        DestroyWindow();
}

ui::WindowHandle CMainWnd::Published()
{
    return ui::WindowHandle{g_published.load()};
}

ui::Control* CMainWnd::CreateControl(std::string_view tag)
{
    const MainWndControlRow* row = FindMainWndControl(tag);
    if (!row)
        return nullptr;
    if (!row->layout.empty()) {
        ui::LayoutBuilder builder;
        return builder.Build(row->layout, &manager_, this);
    }
    if (row->tag == "KestrelMouseDevice" || row->tag == "KestrelKeyboardDevice" || row->tag == "KestrelMousePadDevice" ||
        row->tag == "KestrelHS6533Device")
        return CreateDevicePage(row->tag);
    // A class of the program: the registered one, or a placeholder while
    // it is not built.
    if (ui::Control* made = ui::ControlFactory::Instance().CreateRegistered(row->tag))
        return made;
    return new PlaceholderContainer(std::string(row->tag));
}

CKestrelUSBDevice* CMainWnd::CreateDevicePage(std::string_view tag)
{
    if (tag == "KestrelMouseDevice")
        return MakeDevice<CKestrelMouseDevice>();
    if (tag == "KestrelMousePadDevice")
        return MakeDevice<CKestrelMousePadDevice>();
    if (tag == "KestrelHS6533Device")
        return MakeDevice<CKestrelHS6533Device>();
    return MakeDevice<CKestrelKeyboardDevice>();
}

void CMainWnd::InitWindow()
{
    ui::ResourceManager::Instance().LoadLanguage("lan_cn.xml");
    ui::ResourceManager::Instance().LoadFallbackLanguage(LanguageConfig::kFallbackFile);
    FindWindowButtons();
    g_published.store(GetHandle().id);
    SetIcon("icon/veltrane.png");
    SkinChangeNotifier::Instance().Add(this);
    ShowStoredBackground();
    CreateTray();
    if (services_.link)
        services_.link->SetReceiver(GetHandle());
}

void CMainWnd::OnFirstPaint()
{
    if (services_.link)
        services_.link->Broadcast(MessageNames::kLightOwner, 1, 1);
    ApplyLanguage(LanguageConfig::StoredIndex(SettingsStore(), LanguageConfig::DefaultPath(),
                                              LocaleLanguage::FromEnvironment()));
    ShowUpdateBadge();
    entries_ = std::make_shared<DeviceEntryTable>();
    // The lighting pages write it into the devices' settings records.
    if (ui::Platform* platform = ui::Platform::Current()) {
        const ui::Rect screen = platform->ScreenNearest(GetWindowRect()).rect;
        screenWidth_ = screen.Width();
        screenHeight_ = screen.Height();
    }
    CreateFirstPageSets();
    UpdateNoDeviceLink();
    ShowWindow(false);
    workers_.Create(GetHandle());
    StartSyncLighting();
    if (services_.startDetection) {
        const WorkerSlots::Argument& slot = workers_.ArgumentOf(WorkerSlots::kDetectionSlot);
        if (!workers_.Adopt(WorkerSlots::kDetectionSlot,
                            StartDetection(std::make_shared<DetectionMessenger>(slot.mainWindow, ids_.activateInstance),
                                           slot.stop, entries_, services_.detection)))
            Trace("main window: the detection thread did not start");
    }
    SetTimer(kTimerFitToMonitor, kFitToMonitorMs);
    audioStyles_.Load();
}

void CMainWnd::Notify(ui::Notification& notification)
{
    if (notification.type == "timer")
        return;
    ui::Control* sender = notification.sender;
    const std::string name = sender ? sender->GetName() : std::string();
    Trace("main window: %s %s", notification.type.c_str(), name.c_str());
    if (notification.type == "windowinit") {
        OnFirstPaint();
    } else if (notification.type == "click" && name == "deng_same_mode") {
        CopyLightingToAll();
    } else if (OnMouseNotification(notification, name) || OnKeyboardNotification(notification, name) ||
               OnHeadsetNotification(notification, name) || OnShootNotify(notification, name)) {
        return;
    } else if (OnLightPageNotify(notification)) {
        // An edit may have taken the device out of the synchronised ones.
        UpdateSyncMarks();
    } else if (OnRecorderNotify(notification, name) || OnKeysNotify(notification, name)) {
        return;
    } else if (notification.type == "click") {
        if (name == "music_setting_btn")
            OpenMusicWindow();
        else if (!OnProfileClick(name) && !OnPaletteClick(name))
            OnClick(sender);
    } else if (notification.type == "selectchanged") {
        if (IsOperationTab(name))
            OnOperationTab(sender, name);
        else if (name == "device_select")
            OnEntrySelected(EntryOf(sender));
    } else if (notification.type == "itemselect") {
        if (name == "device_profile_combo")
            SetTimer(kTimerProfileSwitch, kProfileSwitchMs);
    }
}

CDeviceOptionUI* CMainWnd::EntryOf(ui::Control* control)
{
    for (ui::Control* parent = control ? control->GetParent() : nullptr; parent; parent = parent->GetParent())
        if (auto* entry = dynamic_cast<CDeviceOptionUI*>(parent))
            return entry;
    return nullptr;
}

void CMainWnd::OnTimer(uint32_t id)
{
    switch (id) {
    case kTimerFitToMonitor:
        KillTimer(id);
        FitToMonitor();
        manager_.Invalidate();
        StartAudioDuties();
        break;
    case kTimerDeviceWrite:
        RunDeviceWriteStep();
        break;
    case kTimerProfileSwitch:
        KillTimer(id);
        SwitchProfile();
        break;
    case kTimerTrayMenu:
        KillTimer(id);
        OpenTrayMenu();
        break;
    case kTimerGameLighting:
        KillTimer(id);
        RestoreGameLighting();
        UpdateSyncMarks();
        break;
    case kTimerFirmwareTools:
        PollFirmwareTools();
        break;
    default:
        break;
    }
}

ui::LResult CMainWnd::HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam)
{
    // The capture's own messages come many times a second and change no
    // light mode.
    if (message == CAudioRecorImpl::kBlocksReady) {
        // Taken even while the system sleeps: the capture wakes this window
        // again only once the queue has been drained.
        audio_->DeliverPending();
        return 0;
    }
    if (message == ids_.deviceCommand) {
        const bool ran = awake_ && RunDeviceCommand(*reinterpret_cast<DeviceCommand*>(lParam));
        FollowMusicMode();
        return ran ? 1 : 0;
    }
    if (message == ui::Msg::CopyData) {
        if (awake_)
            OnCopyData(reinterpret_cast<const ui::CopyDataRecord*>(lParam));
        return 1;
    }
    ui::LResult result = 0;
    if (HandleAlways(message, wParam, lParam, result) ||
        // Between suspend and resume the rest waits for the system to wake.
        (awake_ && HandleAwake(message, wParam, lParam, result))) {
        FollowMusicMode();
        return result;
    }
    result = WindowImplBase::HandleMessage(message, wParam, lParam);
    // A keyboard's light mode changes through a page's control, a profile,
    // a game's message or its connection, all of which end here.
    FollowMusicMode();
    return result;
}

bool CMainWnd::HandleAlways(ui::MessageId message, ui::WParam wParam, ui::LParam lParam, ui::LResult& result)
{
    result = 0;
    if (message == ids_.activateInstance) {
        ShowAndRaise();
        return true;
    }
    if (message == ids_.updateProgress) {
        // The settings window shows the firmware update's progress.
        if (childWindows_[0])
            ui::PostMessage(childWindows_[0], message, wParam, lParam);
        return true;
    }
    if (message == UpdateMessages::kToolEnded) {
        ui::PostMessage(ui::WindowHandle{static_cast<uint64_t>(lParam)}, message, wParam, 0);
        return true;
    }
    if (message == ids_.lightControl) {
        OnLightControlMessage(wParam, lParam);
        return true;
    }
    if (message == ids_.toolQuery) {
        SendToolReport();
        return true;
    }
    if (message == ids_.hook[0]) {
        OnCapturedKey(wParam, lParam);
        return true;
    }
    if (OnHookMessage(message, wParam, lParam))
        return true;
    switch (message) {
    case ui::Msg::Activate:
        // The recording hook's keyboard grab takes the focus from every
        // window: that is no deactivation.
        if (wParam == 0 && hook_.IsRunning() && !hook_.IsWindowOnly())
            return false;
        SetDevicesActive(wParam != 0 ? 1 : 0);
        if (wParam == 0)
            StopKeyCapture();
        return false;
    case ui::Msg::InputHookSwitch:
        OnInputHookSwitch(wParam);
        return true;
    case ui::Msg::MouseHover:
        SetDevicesActive(1);
        return false;
    case ui::Msg::MouseLeave:
        SetDevicesActive(0);
        return false;
    case ui::Msg::PowerBroadcast:
        OnPowerBroadcast(wParam);
        return true;
    // The window manager's close (Alt+F4, a task bar's close) does what the
    // close button does, even while the system sleeps.
    case ui::Msg::SysCommand:
        if ((wParam & 0xFFF0) == ui::SysCommand::Minimize)
            EndRecording();
        if ((wParam & 0xFFF0) != ui::SysCommand::Close)
            return false;
        HideToTray();
        return true;
    // Every way of ending the program (the tray menu's "exit", SIGTERM and
    // SIGINT) comes here; the default handling then destroys the window.
    case ui::Msg::Close:
        Trace("main window: shutting down");
        EndRecording();
        // The settings window goes whatever it is doing: its downloads are
        // cancelled and their files removed.
        if (WindowImplBase* settings = ui::WindowRegistry::Instance().Find(childWindows_[0]))
            settings->DestroyWindow();
        CloseChildWindows();
        return false;
    case ui::Msg::Destroy:
        OnDestroy();
        return true;
    // The detection thread has already marked the interface in the entry
    // table; dropping its message while asleep would leave the device
    // unusable until it is plugged again.
    case ui::Msg::DeviceArrived:
        OnDeviceArrived(wParam);
        return true;
    case ui::Msg::DeviceRemoved:
        OnDeviceRemoved(wParam);
        return true;
    case ui::Msg::DeviceNotification:
        if (CKestrelUSBDevice* device = DeviceOfKindRow(wParam))
            device->OnDeviceNotification(static_cast<uint16_t>(lParam),
                                         (lParam & CKestrelUSBDevice::kReceiverEvent) != 0);
        return true;
    case ui::Msg::LightFrameChanged:
        if (CKestrelUSBDevice* device = DeviceOfKindRow(wParam)) {
            if (auto* entry = static_cast<CDeviceOptionUI*>(device->SelectorEntry()))
                entry->OnLightFrameChanged();
            else
                device->Driver().TakeFrameChange();
        }
        return true;
    default:
        return false;
    }
}

bool CMainWnd::HandleAwake(ui::MessageId message, ui::WParam wParam, ui::LParam lParam, ui::LResult& result)
{
    result = 0;
    if (ids_.IsGameEvent(message)) {
        OnGameEvent(message, wParam, lParam);
        UpdateSyncMarks();
        return true;
    }
    switch (message) {
    case ui::Msg::WirelessOnline:
        OnWirelessOnline(wParam, lParam);
        return true;
    case ui::Msg::LanguageChanged:
        ApplyLanguage(static_cast<int>(wParam));
        for (CKestrelUSBDevice* device : AllDevices())
            device->ReloadTexts();
        return true;
    case ui::Msg::ShowProgress:
        if (ui::Control* progress = manager_.FindControl("setting_progress"))
            progress->SetVisible(true);
        return true;
    case ui::Msg::OpenSettings:
        OpenSettings(true);
        return true;
    case ui::Msg::ClearUpdateBadge:
        if (ui::Control* button = manager_.FindControl("setbtn"))
            button->SetForeImage({});
        return true;
    case ui::Msg::TrayCallback:
        OnTrayCallback(lParam);
        return true;
    case ui::Msg::MenuCommand:
        if (const auto* record = reinterpret_cast<const ui::MenuCommandRecord*>(wParam))
            OnMenuCommand(record->name);
        return true;
    case ui::Msg::Timer:
        OnTimer(static_cast<uint32_t>(wParam));
        return true;
    case ui::Msg::DpiChanged:
        WindowImplBase::HandleMessage(message, wParam, lParam);
        CenterWindow();
        manager_.NeedUpdate();
        return true;
    case ui::Msg::DisplayChange:
        displayChanged_ = 1;
        FitToMonitor();
        return true;
    default:
        return false;
    }
}

void CMainWnd::OnDestroy()
{
    SkinChangeNotifier::Instance().Remove(this);
    CloseSkinChooser();
    // The capture thread posts to this window until it has stopped.
    StopAudioDuties();
    // Before any control goes: the device threads run device code and post
    // to this window until they have stopped.
    EndRecording();
    hook_.Stop();
    StopSyncLighting();
    for (CKestrelUSBDevice* device : AllDevices())
        device->StopThreads();
    if (tray_) {
        tray_->Hide();
        tray_.reset();
    }
    ShowWindow(false);
    // Companion programs may drive the lighting from now on.
    if (services_.link && lightControl_)
        services_.link->Broadcast(MessageNames::kLightOwner, 1, 0);
    workers_.StopAll();
    g_published.store(0);
    Trace("main window: worker threads stopped");
    ui::PostQuitMessage(0);
}
