#pragma once

#include "models/CKestrelUSBDevice.h"
#include "models/keyboard/KeyboardKeyMaps.h"
#include "models/keyboard/KeyboardMusicEffects.h"
#include "models/keyboard/KeyboardPageControls.h"
#include "models/keyboard/KeyboardPatterns.h"
#include "models/keyboard/KeyboardSettingsRecord.h"
#include "models/mouse/MouseDeviceInfo.h"
#include "profiles/ProfileRecords.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

class CKeyboardProfiledata;

// The keyboard (kinds 1 on its cable and 9 through its wireless receiver):
// its key table and key map with the page-key and LED maps built from them,
// the 26-byte settings record with lighting, lock and rollover flags and
// polling rate, the per-key colour banks of the custom light mode, the macro
// download, the frames the host streams in the music modes, its light modes
// and its notifications.
//
// Every device sequence runs on the UI thread and returns 0 without sending
// anything while the command channel is closed or, through the receiver,
// while the keyboard does not answer the link check.
class CKestrelKeyboardDevice : public CKestrelUSBDevice {
public:
    static constexpr int kPageKeys = KeyboardKeyMaps::kPageKeys;
    static constexpr int kLeds = 170;
    static constexpr size_t kImageLength = KeyboardKeyMaps::kImageLength;
    static constexpr int kMacroCapacity = 7168;
    static constexpr int kColourBanks = 10;
    static constexpr unsigned kBankSize = 512;
    // Light modes the class itself gives meaning to.
    static constexpr int kModeWave = 1;
    static constexpr int kModeBreathing = 5;
    static constexpr int kModeStatic = 6;
    static constexpr int kModeReactive = 7;
    static constexpr int kModeKeyGlow = 16;
    static constexpr int kModeCustom = 20;

    explicit CKestrelKeyboardDevice(ConstructionKey key);

    std::string_view GetClass() const override;
    bool IsClass(std::string_view name) const override;

    CKeyboardProfiledata& KeyboardProfile();
    const CKeyboardProfiledata& KeyboardProfile() const;

    // The device operations of the keyboard.
    void BindPageControls() override;
    void ShowSettings() override;
    int ApplyLightSettings() override;
    void ConnectDevice() override;
    void ReadDeviceSettings() override;
    int IsLinkUp() override { return CommandLinkUp(); }
    int LoadProfile() override;
    void ReloadProfile() override;
    std::vector<int> GetMacroRecords() override;
    int WriteKeyAssignments(int bank, const std::vector<KeyAssignmentEntry>& assignments) override;
    int WriteKeyLights(int bank) override;
    // 0 when written (or nothing to write); the events too many plus one when
    // the image does not fit the 7168 bytes; below 0 when it failed, also
    // when keys play macros but none of them has a device key to play it.
    int WriteMacros(const std::vector<int>& usedMacros) override;
    int WriteProfileRecord(int profile, int firstByte, int flag, int width, int height) override;
    void SendLightFrame() override;
    bool StreamsLightFrames() const override;
    void OnDeviceNotification(uint16_t code, bool viaReceiver) override;
    void ReloadTexts() override;
    // Each key's tooltip: its own name as the title, "Key_Set" and what it
    // does now as the text; the key-set mark shows on every key whose
    // assignment is not its factory one.
    void RefreshKeyTooltips() override;
    void SetKeyTooltip(int index, const std::string& functionText);

    // The halves of ConnectDevice and ReadDeviceSettings.
    int ReadInfoAndKeys();
    int ReadCurrentSettings();

    // The custom light mode: reads the ten colour banks into the profile's
    // custom groups (a bank that cannot be read is skipped) and saves once.
    int ReadKeyColourBanks();
    // The picked colour on one LED (page key) or several (only in mode 20),
    // then the group's colours stored and its bank written. Nothing happens
    // without a custom group 0 to 9.
    int SetCustomKeyColour(int led);
    int SetCustomKeyColours(const std::vector<int>& leds);
    // Takes the current group's colours from the profile for mode 20 and
    // writes its bank: after a group choice, a profile switch, a connect.
    int ShowCustomGroup();
    // The lighting page chose custom group `group` (before the light state
    // takes it): its colours are shown and its bank written.
    void ShowCustomLightGroup(int group) override;
    // The current group's colours written into its bank.
    int WriteCustomGroupBank();
    // The custom group in use: the light state's, -1 when it is none of the ten.
    int CustomGroup() const;
    std::vector<CustomLightColor> CustomColours() const;

    // The keyboard's settings on its page. An option index outside 0 to 3
    // counts as 0; each getter answers what the page shows.
    void SelectPollingRate(int index);
    int GetPollingRate() const;
    void SetWinLock(bool on);
    bool GetWinLock() const;
    void SetWFlag(bool on);
    bool GetWFlag() const;
    void SetKey6Flag(bool on);
    bool GetKey6Flag() const;
    void SetRepeatRate(int value);
    int GetRepeatRate() const;
    // Also shows the delay, (index + 1) × 250 ms, beside the options.
    void SelectRepeatDelay(int index);
    int GetRepeatDelay() const;
    void ClearRepeatInput();
    void ShowRepeatInputHint();
    // The test field shows the hint while it is empty and not typed in: a
    // focus clears the hint, leaving it empty brings the hint back.
    void RepeatInputFocusChanged(bool focused);
    // The page's settings as the profile's system record (the polling rate,
    // flags, repeat rate and delay the page shows).
    KeyboardSystemRecord PageSystemRecord();
    // The user changed a setting on the page: the page's record goes into
    // the profile document; the main window then saves the profile and
    // writes the settings record.
    void ChangeSystemSettings();
    // "reset_repeat_btn": the repeat rate and delay of the shipped profile,
    // shown and stored as a change.
    void ResetRepeat();

    // "custom_off_color_btn" (on) and "custom_bright_color_btn" (off): while
    // on, keys clicked in the custom mode are switched off (black) instead of
    // taking the lighting page's colour.
    void SetCustomOffColour(bool on) { customOffColour_ = on; }
    bool CustomOffColour() const { return customOffColour_; }

    // Music lighting. The main window hands over band levels (light mode 29)
    // and another program's colour values (mode 30); the first `count`
    // values are kept (at most 25, or 6), the rest are 0. In mode 29 a fresh
    // level set wakes the light thread, which runs the music effect at once;
    // the effect's own every-second-tick run comes only when no set came for
    // two ticks. The key effect reset also starts the music state afresh.
    void SetMusicLevels(const int* levels, int count) override;
    void SetExternalValues(const int* values, int count) override;
    void ResetKeyEffects() override;
    // On the light thread: mode 29's effect (the profile's music mode) and
    // mode 30's colour.
    void RunMusicEffect();
    void RunExternalColour();
    // A ripple from `led` when `flag` is 1 (music mode 2).
    void StartRipple(int led, int flag);
    // A copy of the music state, taken under the light lock.
    KeyboardMusicEffects MusicState() const;

    // Caches.
    const MouseDeviceInfo& DeviceInfo() const { return info_; }
    const KeyboardKeyMaps& KeyMaps() const { return maps_; }
    int CurrentProfileIndex() const { return currentProfile_; }
    // The last settings record read, byte 0 replaced by the profile index.
    const KeyboardSettingsRecord::Record& SettingsCopy() const { return settingsCopy_; }
    bool ResyncRequested() const { return resyncRequested_; }
    // The buffer the last light frame was encoded into for the device.
    const std::vector<LedColour>& DeviceFrame() const { return deviceFrame_; }

protected:
    std::span<const LightModeRow> LightModes() const override;
    // The ripple and the trigger with nothing moving sleep until a key press.
    bool LightRestingLocked() const override;

private:
    int KeyCount() const;
    bool CommandReady();
    // Group `group`'s colours from the profile into the custom mode's
    // list; false without a group of the ten.
    bool LoadCustomGroup(int group);
    int WriteGroupBank(int group);
    // The bank buffer of a list of page-key colours: each at 3 × its LED position.
    std::array<uint8_t, kImageLength> BankImage(const std::vector<CustomLightColor>& colours) const;
    int StoreCustomColours(std::vector<CustomLightColor> colours);
    int MacroImage(const std::vector<int>& usedMacros, std::vector<uint8_t>& image);
    // The page's sections enabled once the keyboard has been read.
    void ShowConnected();
    // Each page key's table bytes as WriteKeyAssignments writes them.
    KeyboardKeyMaps::KeyBytes WrittenKeyBytes();
    // Whether a page key plays a macro of the list (with a device key or not).
    bool KeysPlayMacros();
    int ReactiveKey(uint16_t deviceKey, bool pressed);
    // A light mode about to run: a mode other than the one applied last (and
    // the custom mode every time) starts the key effects and the music state
    // afresh, once.
    void StartLightMode(uint8_t mode);
    void ResyncDevice();

    // Light effects of the keyboard.
    void EffectColumnWave();
    void EffectKeyboardBreathing();
    void EffectRingStatic();
    void EffectCustomColours();
    // The pressed keys light up and fade; key glow keeps the others dimly lit.
    void EffectReactive();
    void EffectKeyGlow();
    void DrawPressedKeys(uint8_t backgroundShift);
    // The patterns of the modes KeyboardPatterns draws.
    void EffectPattern();

    MouseDeviceInfo info_;
    KeyboardKeyMaps::Image keyTable_{};
    KeyboardKeyMaps::Image keyMap_{};
    bool keyTableRead_ = false;
    KeyboardKeyMaps maps_;
    KeyboardSettingsRecord::Record settingsCopy_{};
    int currentProfile_ = 0;
    bool resyncRequested_ = false;
    std::vector<LedColour> deviceFrame_;
    KeyboardPageControls controls_;
    bool customOffColour_ = false;
    bool repeatHintShown_ = false; // the test field holds the hint, not typed text
    // The light mode last applied or read from the keyboard; none at first.
    std::atomic<int> appliedMode_{-1};

    // Under the driver's light lock: the current group's colours (mode 20).
    std::vector<CustomLightColor> customColours_;
    // Under the driver's light lock: the animated patterns' own state.
    KeyboardPatterns patterns_;
    // Under the driver's light lock: the music modes' levels, colour values
    // and effect state. Ripple keys take random colours, differently each run.
    KeyboardMusicEffects music_{static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
};
