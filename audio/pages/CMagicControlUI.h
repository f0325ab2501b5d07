#pragma once

#include "ui/HorizontalLayout.h"

#include <array>

namespace ui {
class Control;
class Option;
} // namespace ui

// The headset's voice-changer page: an on/off switch and four voice presets,
// which are usable only while the switch is on. A thin view: it shows what
// the headset gives it and reports what is chosen; a control the layout
// lacks makes its setters do nothing.
class CMagicControlUI : public ui::HorizontalLayout {
public:
    static constexpr int kPresets = 4;

    std::string_view GetClass() const override;
    bool IsClass(std::string_view name) const override;

    // Selects or clears the switch without notification, then enables or
    // disables the presets to match.
    void SetChangerSwitch(bool on);
    bool IsChangerOn() const;
    void EnablePresets(bool on);
    // Selects only preset n (1 to 4) without notification; 0 or any other n
    // selects none and records none.
    void ShowPreset(int n);
    int Preset() const { return preset_; }
    // Shows or hides the notice that the voice changer is kept in the
    // profile only.
    void ShowNotAppliedNotice(bool show);

private:
    void FindControls() const;

    mutable bool found_ = false;
    mutable ui::Option* enable_ = nullptr;
    mutable ui::Control* presetLayout_ = nullptr;
    mutable ui::Control* notice_ = nullptr;
    mutable std::array<ui::Option*, kPresets> presets_{};
    int preset_ = 0;
};
