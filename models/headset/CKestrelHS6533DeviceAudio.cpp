// The headset's audio settings: reading the chip at connect, showing the
// voice pages, and the operations behind their controls.
#include "models/headset/CKestrelHS6533Device.h"

#include "audio/AudioLibraryRegistry.h"
#include "audio/pages/CMagicControlUI.h"
#include "audio/pages/CVoice6533ControlUI.h"
#include "ui/Option.h"

#include <algorithm>
#include <cctype>

namespace {

using Endpoint = AudioSdkBridge::Endpoint;
using Parameter = AudioSdkBridge::Parameter;

// Gains in dB of presets 1 to 12, with row n - 1 for preset n and band 1 first; they are read
// through PresetGains, which keeps the index in range.
constexpr std::array<std::array<int, CKestrelHS6533Device::kBands>, 12> kPresetGains{{
    {7, 11, 2, -3, -1, 4, 9, 12, 9, 5},
    {7, 11, 6, -3, -11, -1, 6, 13, 6, 13},
    {10, 4, 0, -3, -4, -3, -2, -1, 0, 0},
    {2, 1, -2, -3, -5, -7, 0, 4, 9, 8},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {7, 14, -13, -6, -1, 8, 13, 7, 2, 6},
    {14, 10, 4, 0, -4, -3, -1, 1, 2, 3},
    {2, 1, -2, -3, -5, -1, 7, 11, 15, 13},
    {8, 2, -4, -8, 1, 3, 8, 11, 14, 16},
    {-3, 4, 10, 0, -11, 3, 9, 13, 6, 0},
    {18, 14, 8, 2, -3, -6, -1, 2, 5, 6},
    {2, 1, -2, -4, -8, 4, 12, 16, 18, 15},
}};

// Voice changer presets are 1 to 4 on the page and 0 to 3 on the chip.
constexpr int kVoicePresets = 4;
// Volumes run from 0 to 100 on the page; WriteVolume divides by this for the chip's scalar, so 75
// becomes 0.75.
constexpr int kMaxVolume = 100;

// Chip parameter for a 0-based band: band 0 is "EQ_Slider1" and band 9 is "EQ_Slider10".
std::string Band(int band)
{
    return "EQ_Slider" + std::to_string(band + 1);
}

// Lengths are compared first, then each byte through unsigned char so tolower never sees a
// negative value; "Rock" matches "rock".
bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// Out-of-range types are clamped: 0 gives preset 1's row and 13 gives preset 12's.
const std::array<int, CKestrelHS6533Device::kBands>& CKestrelHS6533Device::PresetGains(int eqType)
{
    return kPresetGains[static_cast<size_t>(std::clamp(eqType, 1, 12) - 1)];
}

// The base controls are bound first. A headset control that is missing or of another class leaves
// its pointer null, and the operations below check for that.
void CKestrelHS6533Device::BindPageControls()
{
    CKestrelUSBDevice::BindPageControls();
    const auto named = [this](std::string_view name) {
        return FindIf([name](ui::Control* control) { return control->GetName() == name; });
    };
    voicePage_ = dynamic_cast<CVoice6533ControlUI*>(named("Voice6533ControlItem"));
    magicPage_ = dynamic_cast<CMagicControlUI*>(named("MagicControlItem"));
    surroundSwitch_ = dynamic_cast<ui::Option*>(named("XearSurrHP_Enable"));
    surroundNotice_ = named("surround_not_applied_notice");
}

void CKestrelHS6533Device::ConnectAudio()
{
    std::shared_ptr<AudioConfigLibrary> library = AudioLibraryRegistry::LibraryFor(Identity().devicePath);
    // The bridge is replaced and started only when the path's library differs from the current
    // one; a reconnect through the same library keeps the running bridge.
    if (!bridge_ || bridge_->Library() != library.get()) {
        bridge_ = std::make_unique<AudioSdkBridge>(std::move(library));
        bridge_->Start();
    }
    // Endpoints, features and chip state are read again on every connect, whether or not the
    // bridge was kept.
    bridge_->ChooseEndpoints();
    bridge_->InitialiseFeatures();
    chip_ = bridge_->ReadState();
    equaliserApplied_ = chip_.equaliser;
    // A surround value the chip did not report counts as off and not applied, which shows the
    // surround notice.
    surroundApplied_ = chip_.surround.has_value();
    surroundOn_ = chip_.surround.value_or(false);

    // What the chip has becomes what the profile keeps.
    HeadsetSystemRecord audio = audio_;
    // Only values the chip reported override the profile's. The profile is saved only when
    // something differs, so an unchanged connect writes nothing.
    if (chip_.micOn)
        audio.micInSelect = *chip_.micOn ? 1 : 0;
    if (chip_.micVolume)
        audio.micInValue = *chip_.micVolume;
    if (chip_.monitorOn)
        audio.micMonitorSelect = *chip_.monitorOn ? 1 : 0;
    if (chip_.monitorVolume)
        audio.micMonitorValue = *chip_.monitorVolume;
    if (chip_.voiceChanger)
        audio.magicEnable = *chip_.voiceChanger ? 1 : 0;
    if (chip_.voicePreset)
        audio.magicType = *chip_.voicePreset;
    if (!(audio == audio_)) {
        audio_ = audio;
        StoreAudioState();
    }
}

// Stores the settings record only; curve names and gain values are stored by the curve operations.
void CKestrelHS6533Device::StoreAudioState()
{
    HeadsetProfile().SetSystemSettings(audio_);
    SaveProfile();
}

void CKestrelHS6533Device::ShowSettings()
{
    CKestrelUSBDevice::ShowSettings();
    ShowAudioSettings();
}

void CKestrelHS6533Device::ShowAudioSettings()
{
    // With no bridge, the headset has not connected yet: the notices stay hidden and the mic and
    // monitor controls stay enabled.
    const bool connected = bridge_ != nullptr;
    if (magicPage_) {
        magicPage_->SetChangerSwitch(audio_.magicEnable != 0);
        magicPage_->ShowPreset(audio_.magicType);
        magicPage_->ShowNotAppliedNotice(connected && !bridge_->VoiceChangerAvailable());
    }
    if (surroundSwitch_)
        surroundSwitch_->Selected(surroundOn_, false);
    if (surroundNotice_)
        surroundNotice_->SetVisible(connected && !surroundApplied_);
    if (!voicePage_)
        return;
    voicePage_->SetMicSwitch(audio_.micInSelect != 0);
    voicePage_->SetMicSlider(audio_.micInValue);
    voicePage_->SetMonitorSwitch(audio_.micMonitorSelect != 0);
    voicePage_->SetMonitorSlider(audio_.micMonitorValue);
    voicePage_->EnableMicControls(!connected || chip_.micOn || chip_.micVolume);
    voicePage_->EnableMonitorControls(!connected || chip_.sideTone);
    voicePage_->ShowNotAppliedNotice(connected && !equaliserApplied_);
    voicePage_->ShowEqPreset(audio_.eqType);
    // The list is rebuilt from curveNames_ so that page positions equal profile curve indices,
    // which the curve operations rely on.
    voicePage_->RemoveAllCurves();
    for (const std::string& name : curveNames_)
        voicePage_->AddCurveName(name);
    voicePage_->SelectCurve(audio_.customEqIndex);
    voicePage_->EnableCustomArea(audio_.eqType == kCustomEq);
    ShowGains();
}

void CKestrelHS6533Device::ShowGains()
{
    if (voicePage_)
        for (int band = 0; band < kBands; ++band)
            voicePage_->SetBandSlider(band, gains_[static_cast<size_t>(band)]);
}

void CKestrelHS6533Device::WriteGainsToChip()
{
    if (!bridge_)
        return;
    bridge_->WriteInt(Endpoint::Playback, "Enable_EQ_GFX", 1);
    for (int band = 0; band < kBands; ++band)
        bridge_->WriteInt(Endpoint::Playback, Band(band), gains_[static_cast<size_t>(band)]);
}

void CKestrelHS6533Device::SetVoiceChanger()
{
    // A missing voice changer page counts as off. The echo is turned off only when switching on.
    // The profile is stored even without a bridge.
    const bool on = magicPage_ && magicPage_->IsChangerOn();
    audio_.magicEnable = on ? 1 : 0;
    if (magicPage_)
        magicPage_->EnablePresets(on);
    if (bridge_) {
        bridge_->WriteInt(Endpoint::Recording, "Enable_MAGICVOICE", audio_.magicEnable);
        if (on)
            bridge_->WriteInt(Endpoint::Recording, "Enable_MICECHO", 0);
    }
    StoreAudioState();
}

void CKestrelHS6533Device::SelectVoicePreset(int n)
{
    // Out-of-range numbers change nothing; preset 3 goes to the chip as 2.
    if (n < 1 || n > kVoicePresets)
        return;
    if (bridge_)
        bridge_->WriteInt(Endpoint::Recording, "MagicVoice_Selection", n - 1);
    audio_.magicType = n;
    if (magicPage_)
        magicPage_->ShowPreset(n);
    StoreAudioState();
}

void CKestrelHS6533Device::ApplyEqPreset(int n)
{
    if (n < 1 || n > kCustomEq)
        return;
    // If there is no valid curve selection, ApplyCustomEq returns early and the gains stay as they
    // were, but the custom type is still stored.
    if (n == kCustomEq) {
        audio_.eqType = kCustomEq;
        if (voicePage_) {
            voicePage_->ShowEqPreset(kCustomEq);
            voicePage_->EnableCustomArea(true);
        }
        ApplyCustomEq();
        StoreAudioState();
        return;
    }
    gains_ = PresetGains(n);
    ShowGains();
    WriteGainsToChip();
    audio_.eqType = n;
    if (voicePage_) {
        voicePage_->ShowEqPreset(n);
        voicePage_->EnableCustomArea(false);
    }
    HeadsetProfile().SetSystemSettings(audio_);
    // The preset's gains also become the profile's values for that type, so LoadAudioState's
    // GetEqValues returns the same gains.
    HeadsetProfile().SetEqValues(n, std::vector<int>(gains_.begin(), gains_.end()));
    SaveProfile();
}

void CKestrelHS6533Device::SetEqBand(int band)
{
    if (band < 0 || band >= kBands || !voicePage_)
        return;
    // Moving a slider under a preset switches to an unnamed custom curve (index -1). The type and
    // index reach the profile with the next store, and the gains only when a curve is saved.
    if (audio_.eqType != kCustomEq) {
        audio_.eqType = kCustomEq;
        audio_.customEqIndex = -1;
        voicePage_->ShowEqPreset(kCustomEq);
        voicePage_->SelectCurve(-1);
        voicePage_->EnableCustomArea(true);
    }
    const int value = voicePage_->GetBandSlider(band);
    gains_[static_cast<size_t>(band)] = value;
    if (bridge_)
        bridge_->WriteInt(Endpoint::Playback, Band(band), value);
}

void CKestrelHS6533Device::ApplyCustomEq()
{
    const int selected = voicePage_ ? voicePage_->SelectedCurve() : -1;
    // Fewer stored values than bands leave the remaining bands at 0; extra values are ignored.
    if (selected < 0 || static_cast<size_t>(selected) >= curveNames_.size())
        return;
    const std::vector<int> values = HeadsetProfile().GetCustomEqValues(selected);
    gains_.fill(0);
    std::copy_n(values.begin(), std::min(values.size(), gains_.size()), gains_.begin());
    ShowGains();
    WriteGainsToChip();
    audio_.customEqIndex = selected;
    StoreAudioState();
}

// Returns the bridge's result, with 0 meaning the chip took the value; on success the level
// parameter is read back. The mic uses channel -1 and the monitor uses channel 0.
int CKestrelHS6533Device::WriteVolume(const char* scalar, const char* level, int32_t channel, int value)
{
    if (!bridge_)
        return AudioSdkBridge::kNotAvailable;
    const int result = bridge_->WriteFloat(Endpoint::Recording, scalar, static_cast<float>(value) / kMaxVolume,
                                           Parameter::Channel(channel));
    if (result == 0)
        bridge_->ReadNumber(Endpoint::Recording, level, Parameter::Channel(channel));
    return result;
}

void CKestrelHS6533Device::SetMicVolume()
{
    if (!voicePage_ || voicePage_->GetMicSlider() < 0)
        return;
    // A value above 100 is sent as 100. Unless the write returns 0, the profile keeps its old
    // level.
    const int value = std::clamp(voicePage_->GetMicSlider(), 0, kMaxVolume);
    if (WriteVolume("VolumeScalarControl", "VolumeControl", -1, value) != 0)
        return;
    audio_.micInValue = value;
    StoreAudioState();
}

void CKestrelHS6533Device::SetMonitorVolume()
{
    if (!voicePage_ || voicePage_->GetMonitorSlider() < 0)
        return;
    const int value = std::clamp(voicePage_->GetMonitorSlider(), 0, kMaxVolume);
    if (WriteVolume("AAVolumeScalarControl", "AAVolumeControl", 0, value) != 0)
        return;
    audio_.micMonitorValue = value;
    StoreAudioState();
}

void CKestrelHS6533Device::ToggleMicMute()
{
    if (!voicePage_)
        return;
    // The switch as the user left it says what is wanted.
    const bool on = voicePage_->IsMicSwitchOn();
    // Mute is the switch inverted, so a switch left off writes 1. If the write is refused, the
    // switch and audio_ disagree until the page is shown again.
    if (!bridge_ || bridge_->WriteInt(Endpoint::Recording, "MuteControl", on ? 0 : 1) != 0)
        return;
    audio_.micInSelect = on ? 1 : 0;
    StoreAudioState();
}

void CKestrelHS6533Device::ToggleMonitorMute()
{
    if (!voicePage_)
        return;
    const bool on = voicePage_->IsMonitorSwitchOn();
    if (!bridge_ || bridge_->WriteInt(Endpoint::Recording, "AAMuteControl", on ? 0 : 1) != 0)
        return;
    audio_.micMonitorSelect = on ? 1 : 0;
    StoreAudioState();
}

void CKestrelHS6533Device::SetSurround()
{
    if (!surroundSwitch_)
        return;
    // surroundOn_ follows only a write the chip took; it is not stored, so each connect reads it
    // from the chip again.
    const bool on = surroundSwitch_->IsSelected();
    if (bridge_ &&
        bridge_->WriteInt(Endpoint::Playback, "VirtualSurroundEffectControl", on ? 1 : 0, Parameter::Surround()) == 0)
        surroundOn_ = on;
}

int CKestrelHS6533Device::SaveCustomEq()
{
    if (!voicePage_)
        return -1;
    const std::string name = voicePage_->GetCurveName();
    CHs6533Profiledata& profile = HeadsetProfile();
    int index = voicePage_->SelectedCurve();
    // An empty name overwrites the selected curve's values and leaves the names as they are.
    if (name.empty()) {
        if (index < 0)
            return -1;
    } else {
        // A new name needs room below the page's limit and no case-insensitive match. It is
        // appended to the page and to curveNames_ alike, so with three curves the new one gets
        // index 3.
        if (voicePage_->CurveCount() >= CVoice6533ControlUI::kMaxCurves)
            return -1;
        for (int i = 0; i < voicePage_->CurveCount(); ++i)
            if (SameNameIgnoringCase(voicePage_->CurveNameAt(i), name))
                return 0;
        voicePage_->AddCurveName(name);
        curveNames_.push_back(name);
        index = voicePage_->CurveCount() - 1;
        voicePage_->SelectCurve(index);
    }
    // The sliders are what gets saved, and they also become the current gains.
    for (int band = 0; band < kBands; ++band)
        gains_[static_cast<size_t>(band)] = voicePage_->GetBandSlider(band);
    audio_.customEqIndex = index;
    profile.SetSystemSettings(audio_);
    profile.SetCustomEqValues(index, std::vector<int>(gains_.begin(), gains_.end()));
    if (!name.empty())
        profile.SetCustomEqNames(curveNames_);
    SaveProfile();
    return 1;
}

void CKestrelHS6533Device::DeleteCustomEq()
{
    const int selected = voicePage_ ? voicePage_->SelectedCurve() : -1;
    if (selected < 0)
        return;
    CHs6533Profiledata& profile = HeadsetProfile();
    voicePage_->RemoveCurve(selected);
    // The curve's values go with its name, so the later curves keep theirs.
    profile.RemoveCustomEqValues(selected);
    // Names are taken back from the page so that they match its order after the removal.
    curveNames_.clear();
    for (int i = 0; i < voicePage_->CurveCount(); ++i)
        curveNames_.push_back(voicePage_->CurveNameAt(i));
    std::vector<int> gains;
    // If curves remain, the first is selected and loaded; otherwise the page falls back to preset
    // 1 with the custom area disabled.
    if (!curveNames_.empty()) {
        audio_.customEqIndex = 0;
        voicePage_->SelectCurve(0);
        profile.SetSystemSettings(audio_);
        gains = profile.GetCustomEqValues(0);
    } else {
        voicePage_->ShowEqPreset(1);
        audio_.eqType = 1;
        audio_.customEqIndex = -1;
        profile.SetSystemSettings(audio_);
        gains.assign(PresetGains(1).begin(), PresetGains(1).end());
        voicePage_->EnableCustomArea(false);
    }
    // A short value list leaves the remaining bands at 0.
    gains_.fill(0);
    std::copy_n(gains.begin(), std::min(gains.size(), gains_.size()), gains_.begin());
    ShowGains();
    profile.SetCustomEqNames(curveNames_);
    SaveProfile();
}
