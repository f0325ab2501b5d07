/*
 * Gives the device base its shared behaviour: opening and switching channels, the selector entry's
 * timer duties, binding and showing the page's profile list and lighting page, the file paths, and
 * do-nothing defaults that device classes override. Each timer duty answers an EntryTimerPlan
 * naming the timers the entry arms next and whether it goes online, so the timers chain themselves
 * instead of running on a fixed period. Connecting loads the profile, shows the settings and then
 * starts the light thread. Frame changes from the light thread reach the UI thread as posted
 * messages that end in OnLightFrameChanged. The music-lighting record is shared with the light
 * thread and written only under the driver's light lock.
 */
#include "models/CKestrelUSBDevice.h"

#include "base/AppFolders.h"
#include "base/Trace.h"
#include "lighting/CLightControlUI.h"
#include "lighting/LightPresetDocument.h"
#include "lighting/LightRecordLimits.h"
#include "models/PowerStatusDisplay.h"
#include "profiles/CDeviceProfileUI.h"
#include "profiles/PlainFileName.h"
#include "ui/PaintManager.h"
#include "ui/WindowRegistry.h"

#include <algorithm>

namespace {

// The device event that asks the host to read the device's settings again; the base handler
// ignores every other code.
constexpr uint16_t kSettingsChangedOnDevice = 0x401;
// The first check runs at once and each failed one waits 50 ms, so 25 checks give the receiver's
// link about 1.2 s to come up before the power status is read anyway.
constexpr int kReceiverLinkTries = 25;
constexpr uint32_t kReceiverLinkPauseMs = 50;

} // namespace

// The base and the mouse pad use a plain CBasicProfiledata; classes with their own profile type go
// through the protected constructor.
CKestrelUSBDevice::CKestrelUSBDevice(ConstructionKey key)
    : CKestrelUSBDevice(key, std::make_unique<CBasicProfiledata>())
{
}

CKestrelUSBDevice::CKestrelUSBDevice(ConstructionKey, std::unique_ptr<CBasicProfiledata> profile)
    : profile_(std::move(profile))
{
    profile_->SetDeviceIndex(0);
    // On the light thread, which starts after the set-up calls and stops
    // before this object goes. The window handle is checked by the
    // registry, so a change told after the window went posts into nothing.
    driver_.SetFrameListener([this] {
        // The listener reads mainWindow_ and kindRow_ through this when it runs, so values set
        // later by SetMainWindow and SetKindRow are the ones it posts.
        return ui::PostMessage(mainWindow_, ui::Msg::LightFrameChanged, static_cast<ui::WParam>(kindRow_), 0);
    });
}

CKestrelUSBDevice::~CKestrelUSBDevice() = default;

std::string_view CKestrelUSBDevice::GetClass() const
{
    return "KestrelUSBDevice";
}

bool CKestrelUSBDevice::IsClass(std::string_view name) const
{
    // Answers to its own class name and to every name the horizontal layout answers, so lookups by
    // the layout class still find it.
    return ui::MatchesClass(name, "KestrelUSBDevice") || ui::HorizontalLayout::IsClass(name);
}

void CKestrelUSBDevice::Notify(ui::Notification& notification)
{
    LoopDispatch(notification);
}

void CKestrelUSBDevice::SetKeyButtonCount(int count)
{
    // Negative counts are clamped to 0 before the size_t cast, so -1 gives no buttons rather than
    // a huge count.
    page_.SetKeyButtonCount(static_cast<size_t>(std::max(count, 0)));
}

void CKestrelUSBDevice::SetLedCount(int count)
{
    // The driver's frame and the light control list always get the same clamped size.
    const size_t leds = static_cast<size_t>(std::max(count, 0));
    driver_.SetLedCount(leds);
    page_.SetLightControlCount(leds);
}

void CKestrelUSBDevice::SetFolderName(std::string name)
{
    folderName_ = std::move(name);
    // The defaults path is built from the folder name, so it has to be set again whenever the name
    // changes.
    profile_->SetDefaultsPath(DefaultProfilePath());
}

void CKestrelUSBDevice::SetStatusPollingSuspended(int flag)
{
    // Without a power widget the flag is dropped and StatusPollingSuspended stays 0.
    if (powerWidget_)
        statusPollingSuspended_ = flag;
}

// Channels.

bool CKestrelUSBDevice::OpenCommandInterface(const DeviceIdentity& entry)
{
    if (!driver_.OpenCommandInterface(entry))
        return false;
    // Only a successful open refreshes the version; a failed one keeps the previous value.
    versionNumber_ = driver_.CommandVersionNumber();
    return true;
}

EntryTimerPlan CKestrelUSBDevice::SwitchRoute(const DeviceIdentity& entry)
{
    if (driver_.SwitchCommandInterface(entry))
        versionNumber_ = driver_.CommandVersionNumber();
    EntryTimerPlan plan;
    if (DeviceChannels::IsReceiverKind(entry.kind)) {
        // The link checks run as timer steps, so the window never waits on them.
        if (pageFlag_) {
            // A new switch starts the count again, so it gets the full 25 tries.
            routeLinkChecks_ = 0;
            const EntryTimerPlan first = OnRouteLinkCheck();
            // Only the first check's retry timer is taken from its plan; the entry's online state
            // is left to the link watch.
            plan.timers = first.timers;
        }
        plan.timers.push_back({EntryTimer::kLinkWatch, 2000});
    } else {
        // A direct route is taken as online at once and connects after 500 ms.
        plan.timers.push_back({EntryTimer::kConnect, 500});
        plan.online = true;
        if (pageFlag_)
            ReadPowerStatus();
    }
    return plan;
}

bool CKestrelUSBDevice::OpenNotificationInterface(const DeviceIdentity& entry)
{
    // The thread only reads; what an event asks for runs on the UI thread.
    // The window handle is checked by the registry, so a thread that outlives
    // the window posts into nothing.
    return driver_.OpenNotificationInterface(
        entry,
        [window = mainWindow_, row = kindRow_, route = DeviceChannels::IsReceiverKind(entry.kind) ? kReceiverEvent : 0](
            uint16_t code) {
            // The window, row and receiver flag were copied when the listener opened, so a later
            // SetKindRow reaches it only after a reopen. Example: code 0x401 through the receiver
            // posts lParam 0x10401.
            ui::PostMessage(window, ui::Msg::DeviceNotification, static_cast<ui::WParam>(row), code | route);
        },
        NotificationExitLine());
}

bool CKestrelUSBDevice::ReopenNotificationInterface(const DeviceIdentity& entry)
{
    CloseNotificationInterface(entry.kind);
    return OpenNotificationInterface(entry);
}

void CKestrelUSBDevice::OnDeviceNotification(uint16_t code, bool)
{
    if (code == kSettingsChangedOnDevice) {
        Trace("接收到自动添加设备的同步信息要求");
        // The read runs later as the entry's timer, after the class's delay (50 ms in the base); a
        // second event before it fires restarts the same timer.
        StartEntryTimer(EntryTimer::kReadSettings, ReadSettingsDelayMs());
    }
}

void CKestrelUSBDevice::StartEntryTimer(uint32_t id, uint32_t delayMs)
{
    // Without an entry or its manager the timer is not started and nothing reports it.
    if (selectorEntry_ && selectorEntry_->GetManager())
        selectorEntry_->GetManager()->SetTimer(selectorEntry_, id, delayMs);
}

// The selector entry's timers.

EntryTimerPlan CKestrelUSBDevice::RunEntryTimer(uint32_t id, bool entryVisible)
{
    // The duties without a plan of their own, and unknown ids, answer a plan with no timers.
    switch (id) {
    case EntryTimer::kConnect:
        return OnConnectTimer();
    case EntryTimer::kLightTick:
        return OnLightTimer();
    case EntryTimer::kReadSettings:
        ReadDeviceSettings();
        return {};
    case EntryTimer::kDevice1003:
        OnTimer1003();
        return {};
    case EntryTimer::kDevice1004:
        OnTimer1004();
        return {};
    case EntryTimer::kPowerStatus:
        return OnPowerTimer();
    case EntryTimer::kLinkWatch:
        return OnLinkWatchTimer(entryVisible);
    case EntryTimer::kRouteLinkCheck:
        return OnRouteLinkCheck();
    default:
        return {};
    }
}

EntryTimerPlan CKestrelUSBDevice::OnConnectTimer()
{
    EntryTimerPlan plan;
    // Through the receiver a link that is down reports the entry offline and retries in 3000 ms
    // without connecting.
    const bool viaReceiver = driver_.IsCommandOpen() && driver_.ViaReceiver();
    if (viaReceiver) {
        if (!IsLinkUp()) {
            plan.online = false;
            plan.timers.push_back({EntryTimer::kConnect, 3000});
            return plan;
        }
        plan.online = true;
    }
    ConnectDevice();
    // After connecting: the light tick at 5 ms, the power poll at 50 ms when the page flag is set
    // and the channel is open, and the link watch at 2000 ms on the receiver route.
    plan.timers.push_back({EntryTimer::kLightTick, kLightTickMs});
    if (pageFlag_ && driver_.IsCommandOpen())
        plan.timers.push_back({EntryTimer::kPowerStatus, 50});
    if (viaReceiver)
        plan.timers.push_back({EntryTimer::kLinkWatch, 2000});
    return plan;
}

EntryTimerPlan CKestrelUSBDevice::OnLightTimer()
{
    EntryTimerPlan plan;
    if (driver_.IsCommandOpen() && driver_.ViaReceiver()) {
        // Only the preview shows the frame: when it changed, at most every
        // 500 ms while it keeps changing.
        const uint32_t changes = driver_.FrameChanges();
        // The send happens only when the light thread's change counter moved since the last
        // preview; while host lighting is on the tick comes back every 500 ms, so a stream of
        // changes reaches the preview at most twice a second.
        if (changes == previewedChanges_)
            return plan;
        previewedChanges_ = changes;
        SendLightFrame();
        if (driver_.HostLighting() != 0)
            plan.timers.push_back({EntryTimer::kLightTick, kReceiverPreviewMs});
        return plan;
    }
    SendLightFrame();
    // Closed, released or not loaded: nothing is shown until a frame change
    // or the switch brings the tick back.
    if (driver_.IsCommandOpen() && driver_.HostLighting() != 0 && driver_.FrameShowsState() && StreamsLightFrames())
        plan.timers.push_back({EntryTimer::kLightTick, std::max(driver_.NextSendDueMs(), kLightTickMs)});
    return plan;
}

EntryTimerPlan CKestrelUSBDevice::OnLightFrameChanged(bool tickPending)
{
    driver_.TakeFrameChange();
    // Through the receiver the pending tick shows the change in its time.
    if (tickPending && driver_.IsCommandOpen() && driver_.ViaReceiver())
        return {};
    return OnLightTimer();
}

EntryTimerPlan CKestrelUSBDevice::OnPowerTimer()
{
    ReadPowerStatus();
    EntryTimerPlan plan;
    // The poll repeats every 5000 ms only while the page flag is set; otherwise this read is the
    // last.
    if (pageFlag_)
        plan.timers.push_back({EntryTimer::kPowerStatus, 5000});
    return plan;
}

EntryTimerPlan CKestrelUSBDevice::OnRouteLinkCheck()
{
    EntryTimerPlan plan;
    // Once the route is no longer the receiver the checks stop without reading anything.
    if (!driver_.IsCommandOpen() || !driver_.ViaReceiver())
        return plan;
    if (!IsLinkUp()) {
        Trace("获取2.4G模式失败");
        if (++routeLinkChecks_ < kReceiverLinkTries) {
            plan.timers.push_back({EntryTimer::kRouteLinkCheck, kReceiverLinkPauseMs});
            return plan;
        }
    }
    // Reached when the link is up or after the last failed try, so the power status is read either
    // way.
    ReadPowerStatus();
    return plan;
}

EntryTimerPlan CKestrelUSBDevice::OnLinkWatchTimer(bool entryVisible)
{
    EntryTimerPlan plan;
    if (!driver_.IsCommandOpen() || !driver_.ViaReceiver())
        return plan;
    // Only changes are reported: online when the link is up and the entry hidden, offline when it
    // is down and shown; the watch always re-arms at 3000 ms.
    const bool up = IsLinkUp() != 0;
    if (up && !entryVisible) {
        plan.online = true;
        if (pageFlag_)
            ReadPowerStatus();
    } else if (!up && entryVisible) {
        plan.online = false;
    }
    plan.timers.push_back({EntryTimer::kLinkWatch, 3000});
    return plan;
}

// Page.

void CKestrelUSBDevice::BindPageControls()
{
    page_.Bind(this);
    // The lighting page is bound first, so ShowLightPage inside BindProfileList finds it and shows
    // the loaded profile.
    BindLightPage();
    BindProfileList();
    BindKeyPages();
}

void CKestrelUSBDevice::BindLightPage()
{
    // Stays nullptr when the control is missing or of another type; every later use checks for
    // that.
    lightPage_ = dynamic_cast<CLightControlUI*>(
        FindIf([](ui::Control* control) { return control->GetName() == "LightControlItem"; }));
    if (!lightPage_)
        return;
    lightPage_->SetDeviceKind(Kind());
    LoadPresetDocuments();
    lightPage_->InitModes(defaultLightNames_, defaultLightVisible_, LightRecordLimits::kMaxBrightness,
                          LightRecordLimits::kMaxSpeed);
}

void CKestrelUSBDevice::ShowLightPage()
{
    if (!lightPage_)
        return;
    lightPage_->ShowLightInfo(LightState());
    // Only the keyboard's music mode shows this section.
    const AudioLightInfoRecord record = profile_->GetAudioLightInfo();
    // The record read from the profile is kept for the light thread as well as shown.
    KeepAudioLightRecord(record);
    lightPage_->ShowAudioLightInfo(record);
}

void CKestrelUSBDevice::BindProfileList()
{
    profileList_ = dynamic_cast<CDeviceProfileUI*>(
        FindIf([](ui::Control* control) { return control->GetName() == "DeviceProfileItem"; }));
    if (!profileList_)
        return;
    profileList_->SetDeviceKind(Kind());
    profileList_->SetPaths(UserFolder(), DefaultProfilePath());
    profileList_->InitList();
    profileList_->SelectTab(1);
    // The list's selected UUID becomes the profile name, which ProfilePath turns into the file's
    // path.
    SetProfileName(profileList_->GetCurrentUuid());
    LoadProfile();
    ShowLightPage();
}

void CKestrelUSBDevice::ShowPage(int page)
{
    pageIndex_ = page;
    page_.ShowPage(this, page, Kind());
}

void CKestrelUSBDevice::ReloadTexts()
{
    NeedUpdate();
    Invalidate();
}

int CKestrelUSBDevice::GetPage() const
{
    return pageIndex_;
}

// Files.

std::string CKestrelUSBDevice::DefaultProfilePath() const
{
    // The name is appended directly with no separator; folder name "K1" gives the data folder
    // followed by "K1.Json".
    return DefaultDataFolder() + folderName_ + ".Json";
}

std::string CKestrelUSBDevice::UserFolder() const
{
    return DeviceDataFolder(folderName_);
}

std::string CKestrelUSBDevice::ProfilePath() const
{
    return UserFolder() + profileName_ + ".Json";
}

std::string CKestrelUSBDevice::LightConfigPath() const
{
    return UserFolder() + lightConfigName_ + ".config";
}

// The rest of the base behaviour: the device classes give their own.

void CKestrelUSBDevice::ConnectDevice()
{
    // Loading the profile sets the light state before the light thread starts, so its first frame
    // is the user's lighting.
    LoadProfile();
    ShowSettings();
    StartLightThread();
}

// In the base these duties do nothing; device classes override them.
void CKestrelUSBDevice::ReadDeviceSettings() {}
void CKestrelUSBDevice::OnTimer1003() {}
void CKestrelUSBDevice::OnTimer1004() {}
void CKestrelUSBDevice::ReadPowerStatus() {}

void CKestrelUSBDevice::PublishPowerStatus(const uint8_t* record, size_t length)
{
    if (auto* display = dynamic_cast<PowerStatusDisplay*>(powerWidget_))
        display->SetPower(record, length);
}

int CKestrelUSBDevice::IsLinkUp()
{
    // The base always reports the link up, so without an override the receiver timers never wait
    // for it.
    return 1;
}

int CKestrelUSBDevice::LoadProfile()
{
    // When the name is not plain, 0 is returned and the key assignments and light settings stay as
    // they were.
    if (!OpenProfileFiles())
        return 0;
    keyAssignments_ = profile_->GetKeyList();
    ApplyLightSettings();
    return 1;
}

void CKestrelUSBDevice::ShowSettings()
{
    LoadPresetDocuments();
    ShowLightPage();
    ShowSelectedKey();
    RefreshKeyTooltips();
}

void CKestrelUSBDevice::ReloadProfile() {}

std::vector<int> CKestrelUSBDevice::GetMacroRecords()
{
    return {};
}

int CKestrelUSBDevice::WriteKeyAssignments(int, const std::vector<KeyAssignmentEntry>&)
{
    return 0;
}

int CKestrelUSBDevice::WriteKeyLights(int)
{
    return 0;
}

int CKestrelUSBDevice::WriteMacros(const std::vector<int>&)
{
    return 0;
}

int CKestrelUSBDevice::WriteProfileRecord(int, int, int, int, int)
{
    return 0;
}

void CKestrelUSBDevice::LoadPresetDocuments()
{
    LightPresetModes modes =
        LightPresetDocument::Read(DefaultDataFolder() + LightPresetDocument::kFileName, lightPresetIndex_);
    defaultLightNames_ = std::move(modes.names);
    defaultLightVisible_ = std::move(modes.visible);
    defaultLightModes_ = std::move(modes.codes);
    areaLightNames_ = std::move(modes.areaNames);
    lightInfoNames_ = LightPresetDocument::CustomEffectNames(LightConfigPath(), lightPresetIndex_);
    // -1 sends the light thread to the base's own seven effects when the document gave no names
    // for this kind.
    lightModeTable_ = defaultLightNames_.empty() ? -1 : lightPresetIndex_;
}

void CKestrelUSBDevice::SetKeyNameMap(std::map<int, std::string> names)
{
    keyNameMap_ = std::move(names);
}

int CKestrelUSBDevice::OpenProfileFiles()
{
    // The name comes from the list file: only a plain name may pick a file.
    if (!IsPlainFileName(profileName_))
        return 0;
    // The profile object is pointed at both current files before it loads, so it reads what the
    // current names select.
    profile_->SetProfilePath(ProfilePath());
    profile_->SetLightConfigPath(LightConfigPath());
    profile_->LoadProfile(profile_->GetProfilePath());
    return 1;
}

std::string CKestrelUSBDevice::GetProfileName() const
{
    return profileName_;
}

void CKestrelUSBDevice::SaveProfile()
{
    profile_->Save();
}

void CKestrelUSBDevice::SetLightPresetIndex(int index)
{
    lightPresetIndex_ = index;
}

int CKestrelUSBDevice::GetLightPresetIndex() const
{
    return lightPresetIndex_;
}

void CKestrelUSBDevice::SetAudioLightRecord(uint32_t first, uint32_t second, uint32_t third)
{
    // Little-endian split: first 0x11223344 gives bytes 44 33 22 11, second fills bytes 4 to 7 the
    // same way, and only the low byte of third becomes byte 8.
    const uint8_t bytes[9] = {static_cast<uint8_t>(first),       static_cast<uint8_t>(first >> 8),
                              static_cast<uint8_t>(first >> 16), static_cast<uint8_t>(first >> 24),
                              static_cast<uint8_t>(second),      static_cast<uint8_t>(second >> 8),
                              static_cast<uint8_t>(second >> 16), static_cast<uint8_t>(second >> 24),
                              static_cast<uint8_t>(third)};
    KeepAudioLightRecord({bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8]});
}

void CKestrelUSBDevice::KeepAudioLightRecord(const AudioLightInfoRecord& record)
{
    // The light thread's music effects read it.
    std::lock_guard guard(driver_.LightLock());
    // The light thread steps its effects under this same lock, so a step never sees a half-written
    // record.
    audioLightRecord_ = record;
}

AudioLightInfoRecord CKestrelUSBDevice::GetAudioLightRecord()
{
    return audioLightRecord_;
}

void CKestrelUSBDevice::StoreAudioLightRecord(const AudioLightInfoRecord& record)
{
    KeepAudioLightRecord(record);
    // The record is kept before it is written and shown, so the light thread uses it even when the
    // page has no lighting page.
    profile_->SetAudioLightInfo(record);
    if (lightPage_)
        lightPage_->ShowAudioLightInfo(record);
}


// The base ignores music levels and external values.
void CKestrelUSBDevice::SetMusicLevels(const int*, int) {}
void CKestrelUSBDevice::SetExternalValues(const int*, int) {}
