/*
 * Binds the voice page to controls found by name. Find resolves them once into controls_, and
 * every method goes through it first. A null pointer, from a missing name or a failed
 * dynamic_cast, makes setters do nothing and getters answer -1, false, empty text or 0. Slider
 * values are clamped to each slider's own range, and options change without notification. The
 * user's curve names live only as rows of the curve combo.
 */
#include "audio/pages/CVoice6533ControlUI.h"

#include "ui/Combo.h"
#include "ui/Edit.h"
#include "ui/ListLabelElement.h"
#include "ui/Option.h"
#include "ui/Slider.h"

#include <algorithm>

namespace {

// The fixed height of each row that AddCurveName adds to the curve combo.
constexpr int kCurveRowHeight = 30;

void SetSlider(ui::Slider* slider, int value)
{
    // The upper bound is at least the minimum, so std::clamp always gets lo <= hi. With min 0 and
    // max 10, a value of 15 becomes 10 and -3 becomes 0.
    if (slider)
        slider->SetValue(std::clamp(value, slider->GetMinValue(), std::max(slider->GetMinValue(), slider->GetMaxValue())));
}

int SliderValue(const ui::Slider* slider)
{
    return slider ? slider->GetValue() : -1;
}

// Selecting with false as the second argument changes the option without notifying its listeners.
void Select(ui::Option* option, bool on)
{
    if (option)
        option->Selected(on, false);
}

} // namespace

std::string_view CVoice6533ControlUI::GetClass() const
{
    return "Voice6533ControlUI";
}

bool CVoice6533ControlUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "Voice6533Control") || ui::HorizontalLayout::IsClass(name);
}

const CVoice6533ControlUI::Controls& CVoice6533ControlUI::Find() const
{
    if (found_)
        return controls_;
    found_ = true;
    auto* self = const_cast<CVoice6533ControlUI*>(this);
    const auto named = [self](const std::string& name) {
        return self->FindIf([&](ui::Control* control) { return control->GetName() == name; });
    };
    // Options "6533_eq_option_1" to "_13" fill slots 0 to 12, while band sliders use their 0-based
    // index in the name ("..._slider_0" to "..._slider_9").
    for (int n = 1; n <= kOptions; ++n)
        controls_.options[static_cast<size_t>(n - 1)] =
            dynamic_cast<ui::Option*>(named("6533_eq_option_" + std::to_string(n)));
    controls_.customArea = named("custom_eq_option_layout");
    for (int band = 0; band < kBands; ++band)
        controls_.bands[static_cast<size_t>(band)] =
            dynamic_cast<ui::Slider*>(named("6533_eq_hz_slider_" + std::to_string(band)));
    controls_.curves = dynamic_cast<ui::Combo*>(named("custom_eq_name_combo"));
    controls_.curveName = dynamic_cast<ui::Edit*>(named("custom_eq_name_edit"));
    controls_.mic = dynamic_cast<ui::Option*>(named("6533_MicIn_option"));
    controls_.micLevel = dynamic_cast<ui::Slider*>(named("6533_MicIn_slider"));
    controls_.monitor = dynamic_cast<ui::Option*>(named("6533_MicMoniter_option"));
    controls_.monitorLevel = dynamic_cast<ui::Slider*>(named("6533_MicMoniter_slider"));
    controls_.notice = named("6533_not_applied_notice");
    return controls_;
}

void CVoice6533ControlUI::EnableCustomArea(bool on)
{
    if (ui::Control* area = Find().customArea)
        area->SetEnabled(on);
}

void CVoice6533ControlUI::ShowEqPreset(int n)
{
    for (ui::Option* option : Find().options)
        Select(option, false);
    // For example, n = 14 clears every option and records 0.
    preset_ = n >= 1 && n <= kOptions ? n : 0;
    if (preset_ != 0)
        Select(controls_.options[static_cast<size_t>(preset_ - 1)], true);
}

void CVoice6533ControlUI::SetBandSlider(int band, int value)
{
    // A band outside 0 to 9 is ignored.
    if (band >= 0 && band < kBands)
        SetSlider(Find().bands[static_cast<size_t>(band)], value);
}

int CVoice6533ControlUI::GetBandSlider(int band) const
{
    // A bad band index and a missing slider both answer -1.
    return band >= 0 && band < kBands ? SliderValue(Find().bands[static_cast<size_t>(band)]) : -1;
}

void CVoice6533ControlUI::SetMicSwitch(bool on)
{
    Select(Find().mic, on);
}

void CVoice6533ControlUI::SetMonitorSwitch(bool on)
{
    Select(Find().monitor, on);
}

bool CVoice6533ControlUI::IsMicSwitchOn() const
{
    // Find() runs before controls_.mic is read, so the cache is filled even on the first call.
    return Find().mic && controls_.mic->IsSelected();
}

bool CVoice6533ControlUI::IsMonitorSwitchOn() const
{
    return Find().monitor && controls_.monitor->IsSelected();
}

void CVoice6533ControlUI::SetMicSlider(int value)
{
    SetSlider(Find().micLevel, value);
}

int CVoice6533ControlUI::GetMicSlider() const
{
    return SliderValue(Find().micLevel);
}

void CVoice6533ControlUI::SetMonitorSlider(int value)
{
    SetSlider(Find().monitorLevel, value);
}

int CVoice6533ControlUI::GetMonitorSlider() const
{
    return SliderValue(Find().monitorLevel);
}

void CVoice6533ControlUI::EnableMicControls(bool on)
{
    // Both pointers are cast to ui::Control* because an Option* and a Slider* cannot share one
    // braced list.
    for (ui::Control* control : {static_cast<ui::Control*>(Find().mic), static_cast<ui::Control*>(controls_.micLevel)})
        if (control)
            control->SetEnabled(on);
}

void CVoice6533ControlUI::EnableMonitorControls(bool on)
{
    for (ui::Control* control :
         {static_cast<ui::Control*>(Find().monitor), static_cast<ui::Control*>(controls_.monitorLevel)})
        if (control)
            control->SetEnabled(on);
}

void CVoice6533ControlUI::ShowNotAppliedNotice(bool show)
{
    if (ui::Control* notice = Find().notice)
        notice->SetVisible(show);
}

void CVoice6533ControlUI::SetCurveName(const std::string& text)
{
    if (ui::Edit* edit = Find().curveName)
        edit->SetText(text);
}

std::string CVoice6533ControlUI::GetCurveName() const
{
    return Find().curveName ? controls_.curveName->GetText() : std::string();
}

void CVoice6533ControlUI::AddCurveName(const std::string& name)
{
    if (!Find().curves)
        return;
    // The new row is handed to the combo with Add and is not freed here.
    auto* row = new ui::ListLabelElement;
    row->SetFixedHeight(kCurveRowHeight);
    row->SetText(name);
    // The row's user data holds the same name as its text.
    row->SetUserData(name);
    controls_.curves->Add(row);
}

int CVoice6533ControlUI::SelectedCurve() const
{
    return Find().curves ? controls_.curves->GetCurSel() : -1;
}

int CVoice6533ControlUI::CurveCount() const
{
    return Find().curves ? controls_.curves->GetCount() : 0;
}

std::string CVoice6533ControlUI::CurveNameAt(int index) const
{
    // The index is checked against the count first, so GetItemAt only ever sees a valid index.
    if (!Find().curves || index < 0 || index >= controls_.curves->GetCount())
        return {};
    return controls_.curves->GetItemAt(index)->GetText();
}

void CVoice6533ControlUI::SelectCurve(int index)
{
    // When SelectItem reports failure for `index`, the combo is set to no selection (-1).
    if (Find().curves && !controls_.curves->SelectItem(index, false, false))
        controls_.curves->SelectItem(-1, false, false);
    // The name edit is emptied even when there is no combo.
    SetCurveName({});
}

void CVoice6533ControlUI::RemoveCurve(int index)
{
    // An out-of-range index leaves the list unchanged.
    if (Find().curves && index >= 0 && index < controls_.curves->GetCount())
        controls_.curves->RemoveAt(index);
}

void CVoice6533ControlUI::RemoveAllCurves()
{
    if (Find().curves)
        controls_.curves->RemoveAll();
}
