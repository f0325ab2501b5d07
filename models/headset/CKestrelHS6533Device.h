#pragma once

#include "audio/AudioSdkBridge.h"
#include "models/CKestrelUSBDevice.h"
#include "models/LedRingEffect.h"
#include "profiles/CHs6533Profiledata.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CMagicControlUI;
class CVoice6533ControlUI;

namespace ui {
class Option;
} // namespace ui

// The USB headset (kind 7): 13 LEDs on its ear cups driven by short output
// reports on its one HID interface (no vendor command channel, no battery),
// and the audio settings of its sound chip (microphone, side-tone,
// equaliser, voice changer) kept in its profile.
//
// Its HID interface is its command interface (the light reports) and its
// notification interface (a consumer-control collection) at once.
//
// The audio settings reach the chip through the audio bridge, whose library
// the HID interface's path chooses each time the headset connects (the
// sound card may come after the HID interface). Every audio operation runs
// on the UI thread, reads what it needs from the voice pages and ends by
// storing the audio settings in the profile, unless said otherwise; without
// a library (or a chip that refuses), the presets, curves and voice changer
// are still kept in the profile and the volumes and mutes store nothing.
class CKestrelHS6533Device : public CKestrelUSBDevice {
public:
    static constexpr int kLeds = 13;
    static constexpr int kBands = CHs6533Profiledata::kBandCount;
    static constexpr int kCustomEq = CHs6533Profiledata::kCustomEqType;
    // The modes the headset's light thread draws itself.
    static constexpr int kModeWave = 0;
    static constexpr int kModeRing = 6;
    static constexpr int kModePairRing = 7;

    explicit CKestrelHS6533Device(ConstructionKey key);

    std::string_view GetClass() const override { return "KestrelHS6533Device"; }
    bool IsClass(std::string_view name) const override;

    CHs6533Profiledata& HeadsetProfile();

    void BindPageControls() override;
    void ConnectDevice() override;
    void ShowSettings() override;
    // The headset keeps no settings of its own to read.
    void ReadDeviceSettings() override {}
    int LoadProfile() override;
    void ReloadProfile() override;
    // The twelve light reports of the current frame, all of them even when
    // one fails; the LED pictures show the frame.
    void SendLightFrame() override;

    // The audio settings as loaded or last changed, the ten equaliser gains
    // in dB the page and the chip have, the custom curves' names.
    const HeadsetSystemRecord& AudioState() const { return audio_; }
    const std::array<int, kBands>& Gains() const { return gains_; }
    const std::vector<std::string>& CurveNames() const { return curveNames_; }
    // The gains of the twelve presets (1 to 12), band 1 first.
    static const std::array<int, kBands>& PresetGains(int eqType);

    CVoice6533ControlUI* VoicePage() const { return voicePage_; }
    CMagicControlUI* MagicPage() const { return magicPage_; }
    // Null before the headset first connected.
    AudioSdkBridge* Bridge() const { return bridge_.get(); }

    // The audio operations.
    // The voice changer follows the page's switch; switching it on also
    // turns the microphone echo off.
    void SetVoiceChanger();
    void SelectVoicePreset(int n);
    // A preset 1 to 12 goes to the page, the chip and the profile; 13 turns
    // to the selected custom curve; anything else does nothing.
    void ApplyEqPreset(int n);
    // The page's band slider to the chip; under a preset the page turns to
    // the custom option with no curve selected. The settings are not stored.
    void SetEqBand(int band);
    // The selected custom curve to the page and the chip.
    void ApplyCustomEq();
    // The page's level (held to 0-100) to the chip; stored only when the
    // chip took it.
    void SetMicVolume();
    void SetMonitorVolume();
    // The page's switch as the user left it (on: not muted) to the chip;
    // stored only when the chip took it.
    void ToggleMicMute();
    void ToggleMonitorMute();
    // The surround page's switch to the chip; not kept in the profile.
    void SetSurround();
    // Stores the sliders as a new curve under the name edit's text, or into
    // the selected curve when the edit is empty: 1 saved, 0 the name is in
    // use (compared without regard to case), -1 nothing to do or 20 curves.
    int SaveCustomEq();
    // Deletes the selected curve with its values; the first remaining curve
    // is selected, or preset 1 when none remains.
    void DeleteCustomEq();

protected:
    std::span<const LightModeRow> LightModes() const override;
    void LightModeChangedLocked(uint8_t mode) override;
    std::string NotificationExitLine() const override { return "HD设备同步线程设定退出"; }

    // The audio settings of the loaded profile into the object: the record,
    // the gains (the chosen curve's for type 13, else the preset's), the names.
    void LoadAudioState();

private:
    void EffectWave();
    // Chooses the bridge for the interface's path and reads what the chip has.
    void ConnectAudio();
    void ShowAudioSettings();
    // Stores the audio settings in the profile and saves it.
    void StoreAudioState();
    void ShowGains();
    void WriteGainsToChip();
    int WriteVolume(const char* scalar, const char* level, int32_t channel, int value);
    void EffectRing();
    void EffectPairRing();

    HeadsetSystemRecord audio_;
    std::array<int, kBands> gains_{};
    std::vector<std::string> curveNames_;
    CVoice6533ControlUI* voicePage_ = nullptr;
    CMagicControlUI* magicPage_ = nullptr;
    ui::Option* surroundSwitch_ = nullptr;
    ui::Control* surroundNotice_ = nullptr;
    std::unique_ptr<AudioSdkBridge> bridge_;
    // What the chip offers, as found at the last connect.
    AudioSdkBridge::ChipState chip_;
    bool equaliserApplied_ = false;
    bool surroundApplied_ = false;
    bool surroundOn_ = false;
    // Light thread data, under the driver's light lock.
    LedRingEffect rings_;
};
