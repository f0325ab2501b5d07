#pragma once

#include "app/DesktopDeviceSettings.h"
#include "app/DeviceCommand.h"
#include "app/DeviceWriteQueue.h"
#include "app/RegisteredMessages.h"
#include "app/SettingsHost.h"
#include "app/WorkerSlots.h"
#include "app/sync/SyncLighting.h"
#include "app/skins/SkinChangeNotifier.h"
#include "desktop/KeyRepeat.h"
#include "device/catalogue/DetectionThread.h"
#include "device/catalogue/DeviceEntryTable.h"
#include "keys/CDeviceHook.h"
#include "lighting/capture/MusicCopyDataRouter.h"
#include "lighting/music/AudioStyleDocument.h"
#include "update/ExternalProgram.h"
#include "update/UpdateInfo.h"
#include "ui/WindowImplBase.h"

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CAudioRecorImpl;
class CDeviceOptionUI;
class CDeviceProfileUI;
class CKestrelMouseDevice;
class CKestrelUSBDevice;
class CMpDevicePowerUI;
class FileRevealer;
class InstanceLink;

namespace ui {
class TrayIcon;
} // namespace ui

// The program's one top-level window and its hub: builds the interface from
// "XML_MAIN", owns the page sets of the devices and the table of supported
// interfaces, runs the worker slots, the tray icon and the window-level
// controls, and turns every message from the detection thread, companion
// programs, games and the system into work for the devices.
//
// Sources: CMainWnd.cpp (life cycle, message and notification dispatch),
// CMainWndFrame.cpp (size, showing, window buttons, tray, menus, about box,
// background),
// CMainWndDevices.cpp (page sets, arrivals, removals, selector entries),
// CMainWndProfiles.cpp (the profile list, the profile switch, the operation
// tabs),
// CMainWndLighting.cpp (lighting control, game events, power, tool report,
// language),
// CMainWndSettings.cpp (the settings window, the update badge, firmware
// update tools), CMainWndKeys.cpp (key-set panel, macro page),
// CMainWndMouse.cpp (the mouse page), CMainWndShoot.cpp (the recoil page),
// CMainWndPalette.cpp (the DPI colour dialog), CMainWndMusic.cpp (audio
// capture, music lighting's data blocks, the music window),
// CMainWndCommands.cpp (the shell's device interface).
class CMainWnd : public ui::WindowImplBase, public SkinChangeReceiver, public SettingsHost {
public:
    static constexpr uint32_t kTimerFitToMonitor = 1011;
    static constexpr uint32_t kTimerProfileSwitch = 1055;
    static constexpr uint32_t kTimerTrayMenu = 1032;
    static constexpr uint32_t kTimerGameLighting = 1066;
    // Looks whether a running firmware update tool has ended.
    static constexpr uint32_t kTimerFirmwareTools = 1070;
    static constexpr uint32_t kFirmwareToolPollMs = 250;
    // One step of the queued downloads per firing.
    static constexpr uint32_t kTimerDeviceWrite = 1077;
    static constexpr uint32_t kFitToMonitorMs = 100;
    static constexpr uint32_t kProfileSwitchMs = 400;
    static constexpr uint32_t kTrayMenuMs = 10;
    static constexpr uint32_t kGameLightingMs = 5000;
    // The working size at DPI 96; FitToMonitor scales it.
    static constexpr int kWorkingWidth = 1000;
    static constexpr int kWorkingHeight = 640;
    static constexpr uint32_t kTrayIconId = 107;
    static constexpr const char* kTitle = "Veltrane Software";

    struct Services {
        // Broadcasts and the service tool's report; null: there is no bus.
        InstanceLink* link = nullptr;
        // Start the detection thread in slot 0 at first paint.
        bool startDetection = true;
        // Start the synchronised lighting's thread at first paint (a test
        // runs its passes itself on a virtual clock instead).
        bool startSynchronisation = true;
        DetectionOptions detection;
        // Shows downloaded updates to the user; null: they are only traced.
        FileRevealer* revealer = nullptr;
        // The audio capture the music lighting takes its spectra from;
        // null: the process's one.
        CAudioRecorImpl* audio = nullptr;
        // Where the input hook sees keys and buttons, tried in order; when
        // not given, the window's own input.
        std::function<std::vector<std::unique_ptr<InputHookBackend>>()> inputHooks = nullptr;
    };

    explicit CMainWnd(Services services);
    ~CMainWnd() override;

    // The main window's handle, published while the window exists, for
    // threads that post to it.
    static ui::WindowHandle Published();

    std::string GetSkinFile() override { return "XML_MAIN"; }
    std::string GetWindowClassName() const override { return "MainWnd"; }
    ui::Control* CreateControl(std::string_view tag) override;
    void InitWindow() override;
    void Notify(ui::Notification& notification) override;
    ui::LResult HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam) override;

    // What the other parts of the program call.
    CKestrelUSBDevice* CurrentDevice() const;
    void ShowAndRaise();
    void FitToMonitor();
    void CloseChildWindows();
    // Opens the about box modally unless it is open (then it comes to the
    // front); returns when it closes.
    void OpenAbout();
    // The background of "root" follows the skin chooser: a colour and no
    // image, or an image and no colour. A picture file that does not load
    // changes nothing.
    int OnSkinChanged(const SkinRecord& record) override;
    void SetDevicesHidden(int flag);
    void SetLightControl(int state);
    void SetDevicesActive(int flag);
    void ApplyLanguage(int index);
    // Opens the settings window unless it is open: centred on the main
    // window, or with its right edge 30 and its top 60 (scaled) pixels in
    // from the main window's right edge and top. Runs it modally.
    void OpenSettings(bool centred);
    ui::WindowHandle SettingsWindow() const { return childWindows_[0]; }
    // The update catalogue with the local versions: row k's is the version
    // of the open device of device kind row k, the last the program's.
    std::vector<UpdateEntry> CollectUpdateEntries() const;

    // SettingsHost
    void ShowDownloadedFile(const std::string& file) override;
    ToolStart StartFirmwareTool(int row, const std::string& file, ui::WindowHandle notify) override;
    // Kind rows whose device a firmware tool works on.
    bool IsHeldForUpdate(int kindRow) const;

    // CMainWndCommands.cpp: a request of the shell's device interface, run
    // as the page runs the same action (the same operation, writes and
    // profile document) and shown in the window. False, with nothing done,
    // while a page operation runs or the system sleeps: the caller asks again.
    bool RunDeviceCommand(DeviceCommand& command);

    // The colour palette dialog for DPI stage `stage` (0 to 4) of the current
    // device when it is a mouse; an accepted colour goes into the stage, the
    // profile and the mouse. Nothing while the dialog is open.
    void PickDpiStageColor(int stage);

    // The child windows the main window closes with itself, relays the
    // language and the update progress to; their opener registers each one
    // while it is open (an empty handle when it closes).
    enum class ChildWindow { Settings, About, ColourPalette, MusicLighting };
    void SetChildWindow(ChildWindow which, ui::WindowHandle window)
    {
        childWindows_[static_cast<size_t>(which)] = window;
    }

    // The music window over the style document: accepted, the styles are
    // saved; cancelled, nothing is written. Nothing while it is open.
    void OpenMusicWindow();
    AudioStyleDocument& AudioStyles() { return audioStyles_; }
    ui::WindowHandle MusicWindow() const { return childWindows_[kMusicWindow]; }
    CAudioRecorImpl& Audio() { return *audio_; }

    int LightControl() const { return lightControl_; }
    int CurrentDpi() const { return currentDpi_; }
    int LanguageIndex() const { return languageIndex_; }
    bool IsAwake() const { return awake_; }
    int DisplayChanged() const { return displayChanged_; }
    WorkerSlots& Workers() { return workers_; }
    const std::shared_ptr<DeviceEntryTable>& Entries() const { return entries_; }
    const std::vector<CKestrelUSBDevice*>& Mice() const { return mice_; }
    const std::vector<CKestrelUSBDevice*>& Keyboards() const { return keyboards_; }
    const std::vector<CDeviceOptionUI*>& SelectorEntries() const { return selectorEntries_; }
    const std::vector<CKestrelUSBDevice*>& MousePads() const { return mousePads_; }
    SyncLighting& Synchronisation() { return *sync_; }
    ui::TrayIcon* Tray() const { return tray_.get(); }
    const CDeviceHook& InputHook() const { return hook_; }
    CDeviceHook& InputHook() { return hook_; }
    // The index of the first visible selector entry (-1 when none) and how
    // many are visible.
    std::pair<int, int> CountPresent() const;

protected:
    // The page object of a mouse or keyboard page layout's root tag.
    virtual CKestrelUSBDevice* CreateDevicePage(std::string_view tag);

private:
    // CMainWnd.cpp
    void OnFirstPaint();
    void OnTimer(uint32_t id);
    // The selector entry a control belongs to, if any.
    static CDeviceOptionUI* EntryOf(ui::Control* control);
    void OnDestroy();
    bool HandleAlways(ui::MessageId message, ui::WParam wParam, ui::LParam lParam, ui::LResult& result);
    bool HandleAwake(ui::MessageId message, ui::WParam wParam, ui::LParam lParam, ui::LResult& result);

    // CMainWndFrame.cpp
    void FindWindowButtons();
    void CreateTray();
    void OnClick(ui::Control* sender);
    // "windowdeviceset_" + n: the desktop's keyboard (0) or mouse (1) settings.
    void OpenDesktopSettings(int index);
    void OnTrayCallback(ui::LParam mouseMessage);
    void OpenTrayMenu();
    void OnMenuCommand(const std::string& name);
    // "No_device_Link" shows, and the device pages hide, while no device is present.
    void UpdateNoDeviceLink();
    void ShowStoredBackground();
    void OpenSkinChooser(ui::Control& anchor);
    void CloseSkinChooser();
    void Raise();
    void HideToTray();

    // CMainWndDevices.cpp
    void CreateFirstPageSets();
    bool CreatePageSet(size_t entryIndex, int variant);
    void OnDeviceArrived(size_t entryIndex);
    void OnDeviceRemoved(size_t entryIndex);
    void OnWirelessOnline(ui::WParam kindRow, ui::LParam online);
    void ShowEntry(int index, bool visible, bool select);
    void EntryOffline(int index);
    void OnEntrySelected(CDeviceOptionUI* entry);
    // "device_power_switch" shows the entry's power widget, or hides when
    // the entry has none.
    void ShowPowerWidgetOf(CDeviceOptionUI& entry);
    void UpdateSelectorButtons();
    void SelectNeighbour(int direction);
    // The row of the product on its cable for a receiver's row, else the row.
    const DeviceIdentity& ProductOf(const DeviceIdentity& row) const;
    CKestrelUSBDevice* DeviceForEntry(const DeviceIdentity& entry) const;
    int EntryIndexOf(const CKestrelUSBDevice* device) const;
    std::vector<CKestrelUSBDevice*>* VectorOfKind(int kind);
    std::vector<CKestrelUSBDevice*> AllLitDevices() const;
    std::vector<CKestrelUSBDevice*> AllDevices() const;
    CKestrelUSBDevice* DeviceOfKindRow(ui::WParam kindRow) const;

    // CMainWndProfiles.cpp
    // The message box with a language text: Yes and No (true for Yes), or OK.
    bool ConfirmMessage(const char* textId);
    void InformMessage(const char* textId);
    // A download's result: 0 shows nothing, -1 "message_text_7", any other
    // "message_text_16" with the code.
    void ReportWriteResult(int code);
    // True when `name` is one of the profile list's buttons or "default_btn".
    bool OnProfileClick(const std::string& name);
    void ImportProfileFile(CDeviceProfileUI& list);
    void ExportProfileFile(CDeviceProfileUI& list);
    void RenameSelectedProfile(CDeviceProfileUI& list);
    static bool IsOperationTab(const std::string& name);
    void OnOperationTab(ui::Control* sender, const std::string& name);
    // Timer 1055: the combo's choice becomes the device's profile.
    void SwitchProfile();
    // The device loads the list's selected profile and writes it.
    void ApplySelectedProfile(CKestrelUSBDevice& device);
    void ReloadResetProfile(CKestrelUSBDevice& device);

    // CMainWndSettings.cpp
    void ShowUpdateBadge();
    void PollFirmwareTools();
    void ReleaseDevice(int kindRow);

    // CMainWndCommands.cpp
    // The device a shell request names ("mouse", "keyboard", "mousepad",
    // "headset", a second one of a kind "mouse-2"), or null.
    CKestrelUSBDevice* DeviceNamed(const std::string& id) const;
    std::string DeviceId(const CKestrelUSBDevice& device) const;
    void ListDevicesFor(DeviceCommand& command) const;
    void ListProfilesFor(CKestrelUSBDevice& device, DeviceCommand& command) const;
    void SelectProfileFor(CKestrelUSBDevice& device, DeviceCommand& command);
    void SettingsFor(CKestrelUSBDevice& device, DeviceCommand& command) const;
    void SetDpiStageFor(CKestrelUSBDevice& device, DeviceCommand& command);
    void SetReportRateFor(CKestrelUSBDevice& device, DeviceCommand& command);
    void SetLightingFor(CKestrelUSBDevice& device, DeviceCommand& command);

    // CMainWndMouse.cpp
    // The mouse page's DPI, report rate and pointer controls; true when the
    // notification was one of them.
    bool OnMouseNotification(const ui::Notification& notification, const std::string& name);
    // CMainWndKeyboard.cpp: the keyboard page's settings and custom colours;
    // true when the notification was one of its controls'.
    bool OnKeyboardNotification(const ui::Notification& notification, const std::string& name);
    // The headset's voice, voice-changer and surround pages.
    bool OnHeadsetNotification(const ui::Notification& notification, const std::string& name);
    // The keyboard's repeat delay and rate as the page shows them go to the
    // desktop (after a change, the repeat reset and a profile switch; never
    // at start).
    void ApplyKeyRepeat(CKestrelUSBDevice& device);
    void WriteMouseSettings(CKestrelUSBDevice& device);
    // The profile's downloads after its settings record: the mouse's as
    // queued steps, another device's at once.
    void WriteProfileDownloads(CKestrelUSBDevice& device, const char* what);
    // Writes the macros the device's keys use (the mouse's in queued steps)
    // and then tells `then` the answer WriteMacros gives.
    void WriteUsedMacros(CKestrelUSBDevice& device, std::function<void(int)> then);
    // Appends a download to the queue the window runs one step at a time.
    void QueueDeviceWrite(std::vector<DeviceWriteQueue::Step> steps, std::string what,
                          DeviceWriteQueue::Finished done = {});
    void RunDeviceWriteStep();

    // CMainWndShoot.cpp
    // The mouse's recoil page; true when the notification was one of its
    // controls'.
    bool OnShootNotify(const ui::Notification& notification, const std::string& name);
    // The recoil patterns go to the mouse after a save, a reset or an
    // import; one that cannot reach it is made at its next connection.
    void DownloadShootPatterns(CKestrelMouseDevice& mouse);

    // CMainWndPalette.cpp: "DPI_color_option_" + n; true when it was one.
    // The mouse page's own stages go through OnMouseNotification, which
    // marks the stage and opens the palette the same way.
    bool OnPaletteClick(const std::string& name);

    // CMainWndKeys.cpp
    // The key-set panel's and the macro page's notifications; true when
    // `name` was one of theirs.
    bool OnKeysNotify(ui::Notification& notification, const std::string& name);
    bool OnKeysClick(CKestrelUSBDevice* device, const std::string& name);
    bool OnMacroClick(CKestrelUSBDevice* device, const std::string& name);
    // Key button `index` of the device picture was clicked.
    void SelectDeviceKey(CKestrelUSBDevice& device, int index);
    // The panel's choice becomes the selected key's assignment.
    void ApplyKeyChange(CKestrelUSBDevice& device);
    // The key-set panel follows the macro page's list.
    void MacroListChanged(CKestrelUSBDevice& device);
    void DeleteSelectedMacro(CKestrelUSBDevice& device);
    void ForgetMacroInOtherProfiles(CKestrelUSBDevice& device, int index);
    void SaveMacro(CKestrelUSBDevice& device);
    void DownloadMacros(CKestrelUSBDevice& device);
    // "key_butt_prosave": the macros go to the device.
    void SaveMacrosToDevice(CKestrelUSBDevice& device);
    // Message 1054: key capture on (1) or off (0).
    void OnInputHookSwitch(ui::WParam on);
    void OnCapturedKey(ui::WParam keyMessage, ui::LParam record);
    // The window went to the background: a key capture ends.
    void StopKeyCapture();

    // CMainWndRecorder.cpp
    // The macro page's recorder and editor: its clicks, its delay edits, the
    // action rows' menu; true when the notification was one of theirs.
    bool OnRecorderNotify(ui::Notification& notification, const std::string& name);
    bool OnRecorderMenuCommand(const std::string& name);
    // The eight recording messages of the input hook.
    bool OnHookMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam);
    // Starts recording on the current device's macro page; a hook that
    // cannot start leaves the page idle and says so.
    void StartRecording(int hookMode, int timing);
    // Ends a running recording (every way out: the stop button, the device
    // going, 1054 with 0, the window hidden, minimised or closed, the
    // program's end); the recorded events are saved and written.
    void EndRecording();
    // While recording the device selector and the profile list are locked.
    void LockForRecording(bool locked);
    // Saves the macro and writes the device's macros.
    void SaveAndDownloadMacros(CKestrelUSBDevice& device);

    // CMainWndMusic.cpp
    // Timer 1011: the capture gets this window as the receiver of its blocks.
    void StartAudioDuties();
    // The capture runs only while a connected keyboard is in its music mode:
    // started when one is, stopped when none is any more.
    void FollowMusicMode();
    void OnCopyData(const ui::CopyDataRecord* record);
    // The current device when it is a keyboard, else the first keyboard;
    // only a connected one. Null when there is none.
    CKestrelUSBDevice* MusicKeyboard() const;
    // Shutdown: the capture stops and forgets this window.
    void StopAudioDuties();

    // CMainWndLighting.cpp
    void OnLightControlMessage(ui::WParam wParam, ui::LParam lParam);
    void ToggleLightControl();
    void ShowLightControlState();
    void OnGameEvent(ui::MessageId message, ui::WParam wParam, ui::LParam lParam);
    void RestoreGameLighting();
    // The current device's lighting page takes a notification of its own
    // controls; true when it did.
    bool OnLightPageNotify(const ui::Notification& notification);
    // The devices shown changed: the synchronise button may show on every
    // lighting page only while two or more are there.
    void UpdateSameModeAvailable();
    void OnPowerBroadcast(ui::WParam event);
    void SendToolReport();

    // CMainWndSync.cpp
    // "deng_same_mode": the current device's effect becomes the shared one
    // and every device with an open channel takes it and is synchronised.
    void CopyLightingToAll();
    // The synchronisation thread sees the page sets there are now.
    void PublishSyncDevices();
    // Every entry shows its synchronised images exactly while its device is
    // synchronised and at least one other shown device is too.
    void UpdateSyncMarks();
    void StartSyncLighting();
    // Before any device goes.
    void StopSyncLighting();

    Services services_;
    RegisteredMessages ids_;

    // The window buttons, found at initialisation.
    std::array<ui::Control*, 9> windowButtons_{};
    std::unique_ptr<ui::TrayIcon> tray_;
    ui::WindowHandle trayMenu_;

    int lightControl_ = 1;
    int currentDpi_ = 96;
    int languageIndex_ = -1;
    bool awake_ = true;
    int windowActive_ = 0;
    // Set by a change of the display mode, for the second fit once the
    // window has taken its new size.
    int displayChanged_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    // The devices that show a game's lighting since the last restore, each
    // with whether a game message with wParam 0 saved the mode it returns to
    // (in its light state's last byte), and the mode it showed before the
    // first message. The selection may change meanwhile: each device gets
    // back its own mode.
    struct GameLitDevice {
        CKestrelUSBDevice* device;
        bool modeSaved;
        uint8_t modeBefore;
    };
    std::vector<GameLitDevice> gameLitDevices_;

    DeviceWriteQueue writes_;
    DesktopDeviceSettings desktopSettings_;
    // The desktop's key repeat, found at its first use.
    std::unique_ptr<DesktopKeyRepeat> keyRepeat_;
    bool keyRepeatLooked_ = false;

    // Captures keys for the key-set panel (from this window's own keys).
    CDeviceHook hook_;
    // The device whose macro page records now; null while none does.
    CKestrelUSBDevice* recordingDevice_ = nullptr;
    WorkerSlots workers_;
    // Its thread runs in the synchronisation slot from the first paint to shutdown.
    std::unique_ptr<SyncLighting> sync_ = std::make_unique<SyncLighting>();
    std::shared_ptr<DeviceEntryTable> entries_;
    std::vector<CKestrelUSBDevice*> mice_;
    std::vector<CKestrelUSBDevice*> keyboards_;
    std::vector<CKestrelUSBDevice*> mousePads_;
    std::vector<CKestrelUSBDevice*> headsets_;
    std::vector<CMpDevicePowerUI*> powerWidgets_;
    std::vector<CDeviceOptionUI*> selectorEntries_;
    // Device kind rows whose page layout the skin lacks (traced once).
    std::set<int> pagelessKinds_;
    int selectedEntry_ = -1;
    // Kind rows whose page set could not be built, said once on stderr.
    std::set<int> brokenPageSets_;

    // The settings, about, colour palette and music lighting windows while
    // they are open.
    static constexpr size_t kAboutWindow = 1;
    static constexpr size_t kPaletteWindow = 2;
    static constexpr size_t kMusicWindow = 3;
    std::array<ui::WindowHandle, 4> childWindows_{};
    // The skin chooser while it is open.
    ui::WindowHandle skinFrame_;

    // Firmware update tools running, each for the device of a kind row.
    struct ToolRun {
        int kindRow;
        ExternalProgram process;
        ui::WindowHandle notify;
    };
    std::vector<ToolRun> toolRuns_;

    CAudioRecorImpl* audio_;
    // Set from timer 1011 until shutdown: the capture may run.
    bool audioReceiverSet_ = false;
    MusicCopyDataRouter musicRouter_;
    AudioStyleDocument audioStyles_;
};
