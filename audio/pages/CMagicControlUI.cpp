/*
 * Drives the voice-changer page through controls found by name in its layout. Every public method
 * first calls FindControls, which looks up the switch, the preset layout, the notice and the four
 * preset options once. It caches them as pointers that are null when a name is missing or has
 * another type. The setters then skip any null control.
 */
#include "audio/pages/CMagicControlUI.h"

#include "ui/Option.h"

std::string_view CMagicControlUI::GetClass() const
{
    return "MagicControlUI";
}

bool CMagicControlUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "MagicControl") || ui::HorizontalLayout::IsClass(name);
}

void CMagicControlUI::FindControls() const
{
    // The lookup runs only once, so a control added to the layout later under one of these names
    // is never picked up.
    if (found_)
        return;
    found_ = true;
    // The lookup goes through a non-const pointer so that const getters such as IsChangerOn can
    // fill the mutable cache.
    auto* self = const_cast<CMagicControlUI*>(this);
    const auto named = [self](const std::string& name) {
        return self->FindIf([&](ui::Control* control) { return control->GetName() == name; });
    };
    enable_ = dynamic_cast<ui::Option*>(named("magic_enable_option"));
    presetLayout_ = named("magic_option_layout");
    notice_ = named("magic_not_applied_notice");
    // "magic_option_1" to "magic_option_4" fill slots 0 to 3.
    for (int n = 1; n <= kPresets; ++n)
        presets_[static_cast<size_t>(n - 1)] = dynamic_cast<ui::Option*>(named("magic_option_" + std::to_string(n)));
}

void CMagicControlUI::SetChangerSwitch(bool on)
{
    FindControls();
    if (enable_)
        enable_->Selected(on, false);
    // The presets follow `on` even when the switch itself is missing.
    EnablePresets(on);
}

bool CMagicControlUI::IsChangerOn() const
{
    FindControls();
    return enable_ && enable_->IsSelected();
}

void CMagicControlUI::EnablePresets(bool on)
{
    FindControls();
    if (presetLayout_)
        presetLayout_->SetEnabled(on);
}

void CMagicControlUI::ShowPreset(int n)
{
    FindControls();
    for (ui::Option* option : presets_)
        if (option)
            option->Selected(false, false);
    // For example, n = 5 or n = 0 leaves preset_ at 0 and every preset cleared.
    preset_ = n >= 1 && n <= kPresets ? n : 0;
    if (preset_ != 0)
        if (ui::Option* option = presets_[static_cast<size_t>(preset_ - 1)])
            option->Selected(true, false);
}

void CMagicControlUI::ShowNotAppliedNotice(bool show)
{
    FindControls();
    if (notice_)
        notice_->SetVisible(show);
}
