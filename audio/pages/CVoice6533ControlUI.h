#pragma once

#include "ui/HorizontalLayout.h"

#include <array>
#include <string>

namespace ui {
class Combo;
class Control;
class Edit;
class Option;
class Slider;
} // namespace ui

// The headset's voice page: twelve equaliser presets and the user's own
// curve (option 13, with its area of named curves), the ten band sliders in
// whole dB, and the microphone and side-tone switches and levels. A thin
// view: it shows what the headset gives it and reports what is chosen; a
// control the layout lacks makes its setters do nothing and its getters
// answer -1 (sliders) or empty text.
class CVoice6533ControlUI : public ui::HorizontalLayout {
public:
    static constexpr int kOptions = 13;
    static constexpr int kBands = 10;
    static constexpr int kMaxCurves = 20;

    std::string_view GetClass() const override;
    bool IsClass(std::string_view name) const override;

    void EnableCustomArea(bool on);
    // Selects only option n (1 to 13) without notification; any other n
    // selects none and records none.
    void ShowEqPreset(int n);
    int Preset() const { return preset_; }

    void SetBandSlider(int band, int value);
    int GetBandSlider(int band) const;
    void SetMicSwitch(bool on);
    void SetMonitorSwitch(bool on);
    bool IsMicSwitchOn() const;
    bool IsMonitorSwitchOn() const;
    void SetMicSlider(int value);
    int GetMicSlider() const;
    void SetMonitorSlider(int value);
    int GetMonitorSlider() const;
    // Enables or disables a switch with its slider (a card without them).
    void EnableMicControls(bool on);
    void EnableMonitorControls(bool on);
    // Shows or hides the notice that the equaliser and voice settings are
    // kept in the profile only.
    void ShowNotAppliedNotice(bool show);

    void SetCurveName(const std::string& text);
    std::string GetCurveName() const;
    // Appends a curve name, shown as it is (not a text id).
    void AddCurveName(const std::string& name);
    int SelectedCurve() const;
    int CurveCount() const;
    std::string CurveNameAt(int index) const;
    // Selects curve `index` without notification and empties the name edit.
    void SelectCurve(int index);
    void RemoveCurve(int index);
    void RemoveAllCurves();

private:
    struct Controls {
        std::array<ui::Option*, kOptions> options{};
        ui::Control* customArea = nullptr;
        std::array<ui::Slider*, kBands> bands{};
        ui::Combo* curves = nullptr;
        ui::Edit* curveName = nullptr;
        ui::Option* mic = nullptr;
        ui::Slider* micLevel = nullptr;
        ui::Option* monitor = nullptr;
        ui::Slider* monitorLevel = nullptr;
        ui::Control* notice = nullptr;
    };
    const Controls& Find() const;

    mutable bool found_ = false;
    mutable Controls controls_;
    int preset_ = 0;
};
