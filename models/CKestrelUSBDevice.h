#pragma once

#include "device/catalogue/DeviceIdentity.h"
#include "device/driver/DeviceDriver.h"
#include "device/driver/EntryTimerPlan.h"
#include "device/driver/KeyAssignment.h"
#include "device/light/AudioLightInfoRecord.h"
#include "device/light/LightInfoRecord.h"
#include "lighting/LightTarget.h"
#include "models/DevicePageControls.h"
#include "profiles/CBasicProfiledata.h"
#include "ui/HorizontalLayout.h"
#include "ui/NotifyPump.h"
#include "ui/WindowHandle.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CDeviceProfileUI;
class CLightControlUI;
class CKeySetControlUI;
class CMacroControlUI;

// The base of the device classes. One object stands for one device kind of
// the device selector and is the device's page set in the main window (a
// horizontal layout built from the kind's page layout); it owns the device's
// driver (channels, threads, light state and frame), which knows no toolkit.
//
// Threads: the UI thread runs every operation unless noted; the light thread
// runs RunLightTick (and through it the effects) under the light lock. The
// notification threads only post each device event to the main window, which
// hands it to OnDeviceNotification on the UI thread.
//
// The device owns its profile object (the mouse pad's and the base's is a
// CBasicProfiledata; a class passes its own kind to the protected
// constructor) and finds its profile list ("DeviceProfileItem") and its
// lighting page ("LightControlItem") in its page. Loading the selected
// profile sets the light state, so the device's host lighting starts with
// the user's lighting, and the lighting page shows it; the page's edits come
// back through the device's LightTarget operations.
//
// Every device object is made by MakeDevice, as a DeviceObject<Class> whose
// destructor stops the threads before any member of the class goes: the light
// thread runs the class's own effects until then.
class CKestrelUSBDevice : public ui::HorizontalLayout,
                          public ui::NotifyPump,
                          public ui::NotifyReceiver,
                          public LightTarget {
public:
    // Only DeviceObject makes one, so no device class can be created without it.
    class ConstructionKey {
        ConstructionKey() = default;
        template <class Device>
        friend class DeviceObject;
    };

    explicit CKestrelUSBDevice(ConstructionKey key);
    ~CKestrelUSBDevice() override;

    std::string_view GetClass() const override;
    bool IsClass(std::string_view name) const override;
    void Notify(ui::Notification& notification) override;

    // Set-up, called by the main window in this order after it built the page.
    void SetPageLayout(std::string layout) { pageLayout_ = std::move(layout); }
    void SetMainWindow(ui::WindowHandle window) { mainWindow_ = window; }
    void SetKeyButtonCount(int count);
    // Resizes the LED frame, the per-LED records and the light control list;
    // the frame and the records are zeroed even when the count is unchanged.
    void SetLedCount(int count);
    void SetKindRow(int row) { kindRow_ = row; }
    void SetPageFlag(int flag) { pageFlag_ = flag; }
    // The current profile: the base name of its file, its UUID.
    void SetProfileName(std::string name) { profileName_ = std::move(name); }
    // Also points the profile object at the kind's shipped defaults file.
    void SetFolderName(std::string name);
    void SetPowerWidget(ui::Control* widget) { powerWidget_ = widget; }
    void SetIdentity(const DeviceIdentity& identity) { driver_.SetIdentity(identity); }
    void SetLightConfigName(std::string name) { lightConfigName_ = std::move(name); }
    // The selector entry whose timers drive the device (not owned).
    void SetSelectorEntry(ui::Control* entry) { selectorEntry_ = entry; }

    const std::string& PageLayout() const { return pageLayout_; }
    ui::WindowHandle MainWindow() const { return mainWindow_; }
    int KeyButtonCount() const { return static_cast<int>(page_.KeyButtons().size()); }
    int KindRow() const { return kindRow_; }
    int PageFlag() const { return pageFlag_; }
    const std::string& ProfileName() const { return profileName_; }
    const std::string& FolderName() const { return folderName_; }
    ui::Control* PowerWidget() const { return powerWidget_; }
    const DeviceIdentity& Identity() const { return driver_.Identity(); }
    int Kind() const { return driver_.Kind(); }
    int Role() const { return driver_.Role(); }
    const std::string& LightConfigName() const { return lightConfigName_; }
    ui::Control* SelectorEntry() const { return selectorEntry_; }
    // The version number the device reported when its command interface
    // last opened (its firmware version, what the update check asks about);
    // 0 before that.
    uint16_t VersionNumber() const { return versionNumber_; }

    CBasicProfiledata& Profile() { return *profile_; }
    const CBasicProfiledata& Profile() const { return *profile_; }
    // The page's profile list; nullptr when the page has none.
    CDeviceProfileUI* ProfileList() const { return profileList_; }
    // The page's lighting page; nullptr when the page has none.
    CLightControlUI* LightPage() const { return lightPage_; }
    // The page's key-set panel ("KeySetControlItem") and macro page
    // ("MacroControlItem"); nullptr when the page has none.
    CKeySetControlUI* KeySetPanel() const { return keySetPanel_; }
    CMacroControlUI* MacroPage() const { return macroPage_; }

    // The profile's key assignments, one entry per key of the device, as
    // loaded with the profile.
    const std::vector<KeyAssignmentEntry>& KeyAssignments() const { return keyAssignments_; }
    // Stores `entry`'s current assignment as the selected key's: into the
    // profile document, which is saved, and onto the device
    // (WriteKeyLights). Answers the device's result; 0 without a selected
    // key in the list.
    int StoreKeyAssignment(const KeyAssignmentEntry& entry);
    // Replaces every key's assignment the same way (after a macro went).
    int StoreKeyAssignments(const std::vector<KeyAssignmentEntry>& assignments);
    // The device's macro names in list order: the macro page's, or the list
    // file's when the page has none.
    std::vector<std::string> MacroNames() const;

    DeviceDriver& Driver() { return driver_; }
    const DeviceDriver& Driver() const { return driver_; }

    // The main window's switches.
    // The lighting-control switch: while 0 no light frame is sent; switching
    // it on makes the keyboard on its cable take host lighting (command
    // 0x1C) and sends the frame as it is.
    void SetHostLighting(int state);
    // Set while the main window is active and the pointer is over it: only
    // then is the LED preview repainted.
    void SetWindowActive(int flag) { windowActive_ = flag; }
    int WindowActive() const { return windowActive_; }
    // Kept only by a device with a power widget.
    void SetStatusPollingSuspended(int flag);
    int StatusPollingSuspended() const { return statusPollingSuspended_; }
    // While set, the main window's synchronised lighting draws the LED frame
    // and the light thread leaves it alone; clearing it wakes the light
    // thread, which draws the device's own effect again.
    void SetSyncLighting(int flag) override;
    int SyncLighting() const { return syncLighting_.load(); }
    void SetPickedColour(uint32_t red, uint32_t green, uint32_t blue) { pickedColour_ = {red, green, blue}; }
    std::array<uint32_t, 3> PickedColour() const { return pickedColour_; }
    int SelectedKey() const { return selectedKey_; }

    // Command interface, on the main window's arrival and removal messages.
    // Opening reads the device's version number.
    bool OpenCommandInterface(const DeviceIdentity& entry);
    void CloseCommandInterface() { driver_.CloseCommandInterface(); }
    // The same product arrived or left on its other route while connected:
    // closes the current interface and opens `entry`'s; answers what the
    // selector entry does next.
    EntryTimerPlan SwitchRoute(const DeviceIdentity& entry);

    // Notification interfaces (direct for kinds 1, 2, 3; receiver for 6, 9),
    // each with its listener thread.
    bool OpenNotificationInterface(const DeviceIdentity& entry);
    bool ReopenNotificationInterface(const DeviceIdentity& entry);
    void CloseNotificationInterface(int kind) { driver_.CloseNotificationInterface(kind); }
    // A device event, posted by a notification thread and handled on the UI
    // thread (`viaReceiver`: it came through the receiver): 0x401 (settings
    // changed on the device) starts the entry's timer 1002.
    virtual void OnDeviceNotification(uint16_t code, bool viaReceiver);
    // The event message's lParam: the code, and this flag for the receiver.
    static constexpr ui::LParam kReceiverEvent = 0x10000;

    // The selector entry's timers: runs the duty of timer `id` and answers
    // what the entry does next. `entryVisible` is the entry's state now.
    //
    // The light tick (timer 1000) runs when the light thread tells of a
    // changed frame (message 3341 to the main window, which calls
    // OnLightFrameChanged) and when a resend is due: the keep-alive of an
    // unchanged frame, the retry after a failed one. Nothing runs while the
    // light is steady between keep-alives, or while nothing is shown.
    EntryTimerPlan RunEntryTimer(uint32_t id, bool entryVisible);
    // The light thread changed the frame; `tickPending`: timer 1000 is armed.
    EntryTimerPlan OnLightFrameChanged(bool tickPending);

    // The light thread.
    void StartLightThread();
    // A light-thread tick: counts the ticks that passed and runs the current
    // mode's effect once the mode's threshold of ticks for the speed is
    // reached (nothing while the light state is not loaded), then tells the
    // UI side of a changed frame. Answers the ticks until the next step, or
    // LightThread::kSteady when the frame stays as it is until the light
    // state changes.
    int RunLightTick(int elapsedTicks = 1);
    // Stops the light thread and both notification threads. The main window
    // calls it for every device before any control goes; DeviceObject calls
    // it before the class's members go.
    void StopThreads() { driver_.StopThreads(); }

    // Where the device's files live: the shipped default profile, and the
    // user's folder for the kind with the profile and the light configuration.
    std::string DefaultProfilePath() const;
    std::string UserFolder() const;
    std::string ProfilePath() const;
    std::string LightConfigPath() const;

    const DevicePageControls& PageControls() const { return page_; }

    // The operations every device class answers, in their slot order.
    virtual void BindPageControls();
    int ApplyLightSettings() override;
    virtual void EffectBreathing();
    virtual void EffectBreathingBasic();
    virtual void EffectStatic();
    virtual void EffectSpectrum();
    virtual void EffectBlink();
    virtual void EffectBlinkBasic();
    virtual void EffectOff();
    virtual void SendLightFrame();
    // Whether the host's frames drive the device's LEDs now; a device that
    // runs its lighting itself needs no keep-alive and no light tick.
    virtual bool StreamsLightFrames() const { return true; }
    // value: red in the low byte, then green, blue, intensity.
    virtual void SetLedColour(int index, uint32_t value);
    virtual uint32_t GetLedColour(int index) const;
    // The same value into every LED of the frame (what synchronised lighting
    // stores), under one hold of the light lock.
    void SetAllLedColours(uint32_t value);
    virtual void ConnectDevice();
    virtual void ReadDeviceSettings();
    virtual void OnTimer1003();
    virtual void OnTimer1004();
    virtual void ReadPowerStatus();
    // Hands a power status record that was read to the page set's power
    // widget, if the page has one.
    void PublishPowerStatus(const uint8_t* record, size_t length);
    virtual int IsLinkUp();
    virtual int LoadProfile();
    virtual void ShowSettings();
    virtual void ValidateMacroKeys();
    virtual void ReloadProfile();
    virtual std::vector<int> GetMacroRecords();
    virtual int WriteKeyAssignments(int bank, const std::vector<KeyAssignmentEntry>& assignments);
    virtual int WriteKeyLights(int bank);
    virtual int WriteMacros(const std::vector<int>& usedMacros);
    int WriteProfileRecord(int profile, int firstByte, int flag, int width, int height) override;
    virtual void LoadPresetDocuments();
    virtual void SetKeyNameMap(std::map<int, std::string> names);
    virtual void DecayKeyEffect(int key, int mode);
    virtual void LightRingKeys();
    virtual void RotateRing(int direction);
    virtual void ResetKeyEffects();
    virtual void ShowPage(int page);
    // The page index ShowPage stored (1 the lighting page, the start).
    int PageIndex() const { return pageIndex_; }
    virtual int GetPage() const;
    virtual int OpenProfileFiles();
    virtual std::string GetProfileName() const;
    void SaveProfile() override;
    virtual void SetLightPresetIndex(int index);
    virtual int GetLightPresetIndex() const;
    void SetLightState(const LightInfoRecord& record) override;
    LightInfoRecord LightState() const override { return driver_.LightState(); }
    // Whether `mode` indexes the device's mode list (its kind's list in the
    // light preset document, read by LoadPresetDocuments).
    bool HasLightMode(int mode) const override
    {
        return mode >= 0 && static_cast<size_t>(mode) < defaultLightNames_.size();
    }
    // The record as three values: bytes 0 to 3, bytes 4 to 7 and byte 8,
    // each in little-endian order.
    virtual void SetAudioLightRecord(uint32_t first, uint32_t second, uint32_t third);
    virtual AudioLightInfoRecord GetAudioLightRecord();
    // Keeps the record, writes it into the profile document ("AudioLightInfo")
    // and shows it on the lighting page.
    void StoreAudioLightRecord(const AudioLightInfoRecord& record) override;
    virtual void SelectKey(int index);
    virtual void SetMusicLevels(const int* levels, int count);
    virtual void SetExternalValues(const int* values, int count);

    // Beyond the slots: the interface language changed (message 3089). A
    // page that put texts into its controls itself sets them again in the
    // new language; the base lays the page out and repaints it, which
    // re-reads every text its layout translates.
    virtual void ReloadTexts();
    // The tooltips that tell what each key does, computed again from the key
    // assignments and the macro names (a page without key tooltips has
    // nothing to do). Runs after the settings are shown, after macro keys
    // were checked and after an assignment was stored.
    virtual void RefreshKeyTooltips() {}

protected:
    CKestrelUSBDevice(ConstructionKey key, std::unique_ptr<CBasicProfiledata> profile);

    // Finds the page's profile list, gives it the kind and the folders, loads
    // the list and takes its selected profile as the device's, then loads it.
    // BindPageControls runs it; a class that builds its own page calls it.
    void BindProfileList();
    // Finds the lighting page, gives it the kind and the mode list of the
    // preset documents. Runs before BindProfileList, so the loaded profile
    // shows in it.
    void BindLightPage();
    // The light state and the profile's music-lighting record on the
    // lighting page.
    void ShowLightPage();
    // Finds the key-set panel and the macro page and sets them up: the macro
    // page gets the device's folder and loads its list, the key-set panel the
    // device kind, the main window and the macro names, and starts hidden.
    void BindKeyPages();
    // Shows the selected key's assignment in the key-set panel.
    void ShowSelectedKey();
    // Takes `assignments` as the keys' assignments as they are, without
    // storing or writing them (a class that loads its profile itself).
    void SetKeyAssignmentList(std::vector<KeyAssignmentEntry> assignments)
    {
        keyAssignments_ = std::move(assignments);
    }

    // One light mode of a class: its effect and the ticks per step by
    // speed. A steady effect gives the same frame for the same light state
    // (a static colour, off), so the light thread sleeps after running it
    // until something changes.
    struct LightModeRow {
        std::array<uint8_t, 5> thresholds;
        void (CKestrelUSBDevice::*effect)();
        bool steady = false;
    };
    // The class's modes by mode index. The base answers its kind's mode list
    // once the preset documents named one (by the light preset index), else
    // its seven effects in their order.
    virtual std::span<const LightModeRow> LightModes() const;
    // The tick's step of the light modes, under the light lock.
    int StepLightModes(int elapsedTicks);
    // The music-lighting record, with the light lock held.
    const AudioLightInfoRecord& AudioLightRecordLocked() const { return audioLightRecord_; }
    // A mode outside the table: the base plays the LED effect list.
    virtual void LightFallback();
    // The light thread is about to step a mode other than the one it
    // stepped last (light lock held): a class starts its own effect state
    // afresh here.
    virtual void LightModeChangedLocked(uint8_t) {}
    // After a step (light lock held): the mode's frame stays as it is until
    // something wakes the light thread, which may sleep till then.
    virtual bool LightRestingLocked() const { return false; }
    // The wave of the mouse and the mouse pad over their LED columns.
    void EffectGroupWave();
    virtual uint32_t ReadSettingsDelayMs() const { return 50; }
    virtual std::string LightThreadExitLine() const { return "MS灯光线程设定退出"; }
    // The length of one tick of the light thread.
    virtual std::chrono::nanoseconds LightTickLength() const { return LightThread::kTick; }
    virtual std::string NotificationExitLine() const { return "MS 设备同步线程设定退出"; }

    // The link of the command channel: opened, routed through the receiver
    // and answering. What the mouse and keyboard give as IsLinkUp.
    int CommandLinkUp() { return driver_.CommandLinkUp() ? 1 : 0; }
    // Starts (or restarts) a timer of the selector entry.
    void StartEntryTimer(uint32_t id, uint32_t delayMs);
    DevicePageControls& PageControlsMutable() { return page_; }

    // The light preset indexes of the kinds.
    static constexpr int kKeyboardPreset = 0;
    static constexpr int kMousePreset = 1;
    static constexpr int kMousePadPreset = 2;
    static constexpr int kHeadsetPreset = 3;

    // Preset lists, filled by the classes from the preset documents.
    std::vector<std::string> areaLightNames_;
    std::vector<std::string> defaultLightNames_;
    std::vector<int> defaultLightVisible_;
    std::vector<int> defaultLightModes_;
    std::vector<std::string> lightInfoNames_;
    std::vector<std::string> macroNames_;
    std::map<int, std::string> keyNameMap_;

private:
    // The light tick's delay when something is to be sent now, and the
    // spacing of preview repaints through the receiver.
    static constexpr uint32_t kLightTickMs = 5;
    static constexpr uint32_t kReceiverPreviewMs = 500;

    // The record, written under the light lock.
    void KeepAudioLightRecord(const AudioLightInfoRecord& record);
    EntryTimerPlan OnConnectTimer();
    EntryTimerPlan OnLightTimer();
    EntryTimerPlan OnPowerTimer();
    EntryTimerPlan OnLinkWatchTimer(bool entryVisible);
    EntryTimerPlan OnRouteLinkCheck();

    // Wiring.
    int kindRow_ = -1;
    ui::WindowHandle mainWindow_;
    ui::Control* selectorEntry_ = nullptr;
    ui::Control* powerWidget_ = nullptr;
    std::string folderName_;
    std::string profileName_;
    std::string lightConfigName_;
    std::string pageLayout_;
    int pageFlag_ = 0;
    int lightPresetIndex_ = 0;
    uint16_t versionNumber_ = 0;
    // The kind whose mode list the light thread renders: the light preset
    // index once the preset documents gave a list, else -1.
    std::atomic<int> lightModeTable_{-1};
    // The mode the light thread stepped last (light lock).
    int steppedMode_ = -1;
    int pageIndex_ = 1;
    // Link checks made since the last switch to the receiver.
    int routeLinkChecks_ = 0;

    DevicePageControls page_;
    std::unique_ptr<CBasicProfiledata> profile_;
    CDeviceProfileUI* profileList_ = nullptr;
    CLightControlUI* lightPage_ = nullptr;
    CKeySetControlUI* keySetPanel_ = nullptr;
    CMacroControlUI* macroPage_ = nullptr;
    std::vector<KeyAssignmentEntry> keyAssignments_;

    int windowActive_ = 0;
    // The light thread's count of frame changes when the preview last showed
    // the frame through the receiver.
    uint32_t previewedChanges_ = 0;
    int statusPollingSuspended_ = 0;
    std::atomic<int> syncLighting_{0};
    std::array<uint32_t, 3> pickedColour_{};
    int selectedKey_ = -1;
    AudioLightInfoRecord audioLightRecord_;

    // Last: its destructor stops the threads before the page goes.
    DeviceDriver driver_;
};

// A device class as the program makes it: final, and its threads stop
// before any member of the class goes.
template <class Device>
class DeviceObject final : public Device {
public:
    DeviceObject() : Device(CKestrelUSBDevice::ConstructionKey{}) {}
    ~DeviceObject() override { this->StopThreads(); }
};

template <class Device>
Device* MakeDevice()
{
    return new DeviceObject<Device>;
}
