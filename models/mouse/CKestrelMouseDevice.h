#pragma once

#include "lighting/DpiColourTarget.h"
#include "models/CKestrelUSBDevice.h"
#include "models/mouse/MouseDeviceInfo.h"
#include "models/mouse/MousePageControls.h"
#include "models/mouse/MouseSettingsRecord.h"
#include "profiles/ProfileRecords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class CMouseProfiledata;
class CShootControlUI;
class LedPreviewControl;

// The mouse (kinds 2 on its cable and 6 through its wireless receiver): its
// device information, key table and page-button map, the per-profile
// settings record with lighting, report rate and five DPI stages, the macro
// and recoil pattern downloads, its light modes (wave, ripple and reactive
// beside the base effects), its notifications and its page.
//
// Every device sequence runs on the UI thread and returns 0 without sending
// anything while the command channel is closed or, through the receiver,
// while the mouse does not answer the link check.
class CKestrelMouseDevice : public CKestrelUSBDevice, public DpiColourTarget {
public:
    static constexpr int kPageButtons = 11;
    static constexpr int kNoDeviceKey = 170;
    static constexpr int kLeds = 15;
    static constexpr size_t kKeyTableLength = 512;
    static constexpr size_t kStatusLength = 6;
    static constexpr int kReportRates = 5;
    // The modes the mouse's light thread draws itself.
    static constexpr int kModeWave = 0;
    static constexpr int kModeRipple = 5;
    static constexpr int kModeReactive = 6;

    explicit CKestrelMouseDevice(ConstructionKey key);

    CMouseProfiledata& MouseProfile();
    const CMouseProfiledata& MouseProfile() const;

    // The device operations of the mouse.
    void BindPageControls() override;
    int ApplyLightSettings() override;
    void ConnectDevice() override;
    void ReadDeviceSettings() override;
    void ReadPowerStatus() override;
    int IsLinkUp() override { return CommandLinkUp(); }
    int LoadProfile() override;
    // The chosen button is marked on the picture too.
    void SelectKey(int index) override;
    void ShowSettings() override;
    void ReloadProfile() override;
    std::vector<int> GetMacroRecords() override;
    int WriteKeyAssignments(int bank, const std::vector<KeyAssignmentEntry>& assignments) override;
    int WriteKeyLights(int bank) override;
    // 0 when written; a positive count when the image is larger than the
    // macro memory (events too many, plus one); 0 with nothing sent when the
    // channel is closed, the list cannot be read or no macro is used.
    int WriteMacros(const std::vector<int>& usedMacros) override;
    int WriteProfileRecord(int profile, int firstByte, int flag, int width, int height) override;
    void SendLightFrame() override;
    void ReloadTexts() override;
    void OnDeviceNotification(uint16_t code, bool viaReceiver) override;

    // The two halves of ConnectDevice and ReadDeviceSettings.
    int ReadInfoAndKeys();
    int ReadCurrentSettings();
    // The four recoil pattern files as the recoil memory's image.
    int WriteShootPatterns();

    // The downloads of a profile as steps that each exchange a bounded
    // number of reports, run one at a time from the UI thread's loop: the
    // macros the buttons use (the image in parts between its BeginTransfer
    // and EndTransfer), then the key table; and the recoil patterns. Each
    // step answers a protocol result; a step that fails ends the run.
    using Step = std::function<int()>;
    std::vector<Step> DownloadSteps();
    // The macro image's steps alone; `prepared` is what WriteMacros would
    // answer before sending anything (0, the events too many plus one, or
    // -1), and there are steps only when it is 0 and a macro is used.
    std::vector<Step> MacroSteps(const std::vector<int>& usedMacros, int& prepared);
    std::vector<Step> ShootPatternSteps();
    // A download's answer as WriteMacros gives it, from the protocol result
    // of its steps: 0 written, -1 no answer, else the device's failure.
    static int DownloadResult(int protocolResult);

    // The recoil page ("ShootControlItem"); nullptr when the page has none.
    CShootControlUI* ShootPage() const { return shootPage_; }
    // A recoil download that did not reach the mouse is made when it next
    // connects.
    void SetShootDownloadPending(bool pending) { shootDownloadPending_ = pending; }
    bool ShootDownloadPending() const { return shootDownloadPending_; }

    // What each button does, in its tooltip and in "device_setkeyinfo_list",
    // and the light mode in the logo's tooltip.
    void RefreshKeyTooltips() override;
    void SetKeyTooltip(int index, const std::string& functionText);

    // DPI stages.
    void SelectDpiStage(int stage);
    std::vector<DpiStageRecord> GetDpiStages() const { return dpiStages_; }
    void SetDpiStages(const std::vector<DpiStageRecord>& stages);
    void SetDpiStageEnabled(int stage, bool enabled);
    bool IsDpiStageEnabled(int stage) const;
    bool IsDpiStageSelected(int stage) const;
    void SetDpiValue(int stage, int steps);
    int GetDpiSliderValue(int stage) const;
    int GetDpiEditValue(int stage) const;
    uint32_t GetDpiColour(int stage) const override;
    void SetDpiColour(int stage, uint32_t colour);
    // Marks the stage whose colour the palette is choosing (-1: none).
    void ChooseDpiColourStage(int stage);
    // The DPI the page shows for a value in steps, and back.
    int DpiFromSteps(int steps) const;
    int StepsFromText(std::string_view text) const;

    // Report rate and the system pointer settings.
    void SelectReportRate(int index);
    std::array<uint32_t, 3> GetSystemSettings() const;
    void SetSystemSettings(const std::array<uint32_t, 3>& triple);
    int GetPointerSpeed() const;
    bool GetPointerPrecision() const;
    void SetScroll(bool page, int speed);
    bool GetScrollPage() const;
    int GetScrollSpeed() const;
    int GetDoubleClickValue() const;
    int GetDoubleClickMaximum() const;
    void ShowSettingsTab(int index);

    // The user's changes on the page, as the main window hands them over:
    // each is shown and stored in the profile document; the main window then
    // saves the profile and writes the settings record.
    void ChangeDpiStageEnabled(int stage);
    void ChangeDpiStageSelected(int stage);
    void ChangeDpiValue(int stage, int steps);
    void ChangeDpiColour(int stage, uint32_t colour) override;
    void ChangeReportRate(int index);
    void ChangeSystemSettings();

    // Caches.
    const MouseDeviceInfo& DeviceInfo() const { return info_; }
    const std::array<uint8_t, kKeyTableLength>& KeyTableImage() const { return keyTable_; }
    const std::vector<int>& PageButtonMap() const { return pageButtonMap_; }
    int CurrentProfileIndex() const { return currentProfile_; }
    // The last settings record read, byte 0 replaced by the profile index.
    const std::array<uint8_t, MouseSettingsRecord::kReadLength>& SettingsCopy() const { return settingsCopy_; }
    int CurrentDpiStage() const { return settingsCopy_[12]; }
    const std::array<uint8_t, kStatusLength>& PowerStatus() const { return powerStatus_; }
    // The keys' assignments replaced as they are, neither stored nor written.
    void SetAssignments(std::vector<KeyAssignmentEntry> assignments) { SetKeyAssignmentList(std::move(assignments)); }
    MouseSystemRecord SystemRecord() const { return system_; }

protected:
    std::span<const LightModeRow> LightModes() const override;

private:
    void RebuildPageButtonMap();
    // Reads the device information again and builds the macro memory's
    // image: 0 (an empty image for no macros), the events too many plus one,
    // or a failure below 0.
    int MacroImage(const std::vector<int>& usedMacros, std::vector<uint8_t>& image);
    // Empty when the patterns do not fit the image's 16-bit length.
    std::vector<uint8_t> ShootImage() const;
    MouseSettingsRecord::Source RecordSource(int firstByte, int flag, int width, int height);
    // The current DPI stage the page shows: the device's once read, else the profile's.
    int ShownStage() const;
    // Steps in the device's range; a value beyond it is traced.
    static int InRange(int value, int low, int high, const char* what);

    // Light effects of the mouse.
    void EffectRipple();
    void EffectReactive();
    void StartReactive();
    void ResetMouseEffects();

    MouseDeviceInfo info_;
    std::array<uint8_t, kKeyTableLength> keyTable_{};
    bool keyTableRead_ = false;
    std::vector<int> pageButtonMap_;
    std::array<uint8_t, MouseSettingsRecord::kReadLength> settingsCopy_{};
    bool settingsRead_ = false;
    int currentProfile_ = 0;
    std::vector<DpiStageRecord> dpiStages_;
    MouseSystemRecord system_;
    std::array<uint8_t, kStatusLength> powerStatus_{};

    void BindShootPage();
    void RefreshLogoTooltip();
    // Row `index` of "device_setkeyinfo_list", appended (hidden and
    // disabled) while the list is shorter.
    ui::Control* KeyInfoRow(int index);

    MousePageControls controls_;
    CShootControlUI* shootPage_ = nullptr;
    bool shootDownloadPending_ = false;
    std::vector<LedPreviewControl*> secondPreview_;
    ui::Control* secondPreviewContainer_ = nullptr;

    // Light thread data, under the driver's light lock.
    enum class Fade : uint8_t { Idle, Rising, Falling };
    struct ReactiveLed {
        Fade fade = Fade::Idle;
        uint8_t level = 0;
        uint8_t colourIndex = 0;
    };
    std::array<ReactiveLed, kLeds> reactive_{};
    std::array<uint8_t, 7> rippleColour_{};
    uint32_t randomState_ = 0x2545F491u;
};
