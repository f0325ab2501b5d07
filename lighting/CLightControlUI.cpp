#include "lighting/CLightControlUI.h"

#include "lighting/ColourText.h"
#include "lighting/LightPreviewUI.h"
#include "ui/CheckBox.h"
#include "ui/ColorPalette.h"
#include "ui/Combo.h"
#include "ui/ListLabelElement.h"
#include "ui/Slider.h"
#include "ui/TabLayout.h"

#include <algorithm>

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

uint32_t OpaqueColour(int red, int green, int blue)
{
    return kOpaqueBlack | (static_cast<uint32_t>(red & 0xFF) << 16) | (static_cast<uint32_t>(green & 0xFF) << 8) |
           static_cast<uint32_t>(blue & 0xFF);
}

void SelectWithoutNotice(ui::Combo* combo, int index)
{
    if (combo && !combo->SelectItem(index, false, false))
        combo->SelectItem(-1, false, false);
}

void SetSliderValue(ui::Slider* slider, int value)
{
    if (slider)
        slider->SetValue(std::clamp(value, slider->GetMinValue(), std::max(slider->GetMinValue(), slider->GetMaxValue())));
}

int SliderValue(const ui::Slider* slider)
{
    if (!slider)
        return 0;
    return std::clamp(slider->GetValue(), slider->GetMinValue(), std::max(slider->GetMinValue(), slider->GetMaxValue()));
}

} // namespace

std::string_view CLightControlUI::GetClass() const
{
    return "LightControlUI";
}

bool CLightControlUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "LightControl") || ui::HorizontalLayout::IsClass(name);
}

void CLightControlUI::SetScreenSize(int width, int height)
{
    screenWidth_ = width;
    screenHeight_ = height;
}

ui::Control* CLightControlUI::Find(std::string_view name)
{
    return FindIf([name](ui::Control* control) { return control->GetName() == name; });
}

void CLightControlUI::FindControls()
{
    if (found_)
        return;
    found_ = true;
    modeCombo_ = dynamic_cast<ui::Combo*>(Find("light_combo_modeSelect"));
    brightSlider_ = dynamic_cast<ui::Slider*>(Find("deng_light_slider"));
    speedSlider_ = dynamic_cast<ui::Slider*>(Find("deng_speed_slider"));
    edits_ = {Find("deng_edit_R"), Find("deng_edit_G"), Find("deng_edit_B")};
    palette_ = dynamic_cast<ui::ColorPalette*>(Find("deng_Color_Pallet"));
    colourDisplay_ = Find("deng_colordp_btn");
    sevenCheck_ = dynamic_cast<ui::CheckBox*>(Find("deng_7color_check"));
    leftOption_ = dynamic_cast<ui::Option*>(Find("deng_FXL_check"));
    rightOption_ = dynamic_cast<ui::Option*>(Find("deng_FXR_check"));
    subModeCombo_ = dynamic_cast<ui::Combo*>(Find("light_combo_ZZCCmodeSelect"));
    customCombo_ = dynamic_cast<ui::Combo*>(Find("light_combo_custommodeSelect"));
    audioModeCombo_ = dynamic_cast<ui::Combo*>(Find("light_combo_audiomodeSelect"));
    sameModeButton_ = Find("deng_same_mode");
    colourTabs_ = dynamic_cast<ui::TabLayout*>(Find("light_color_tablayout"));
    preview_ = dynamic_cast<LightPreviewUI*>(Find("light_effect_preview"));
    effectLayout_ = Find("lighteffect_layout");
    brightLayout_ = Find("deng_light_layout");
    speedLayout_ = Find("deng_speed_layout");
    directionLayout_ = Find("deng_fx_layout");
    colourLayout_ = Find("deng_color_layout");
    paletteLayout_ = Find("colorpallet_layout");
    rgbLayout_ = Find("deng_rgb_layout");
    colourSection_ = Find("light_color_layout");
    subModeLayout_ = Find("light_combo_ZZCCmodeSelectLayout");
    customLayout_ = Find("lightcustom_layout");
    audioModeLayout_ = Find("light_combo_AudiomodeSelectLayout");
    audioColourLayout_ = Find("light_audiocolor_layout");
    audioPaletteLayout_ = Find("audiocolorpallet_layout");
}

void CLightControlUI::InitModes(const std::vector<std::string>& names, const std::vector<int>& visibleFlags,
                                int maxBrightness, int maxSpeed)
{
    FindControls();
    if (modeCombo_) {
        while (modeCombo_->GetCount() > 0)
            modeCombo_->Remove(modeCombo_->GetItemAt(modeCombo_->GetCount() - 1));
        for (size_t i = 0; i < names.size(); ++i) {
            auto* item = new ui::ListLabelElement;
            item->SetFixedHeight(kModeItemHeight);
            item->SetResourceText(true);
            item->SetText(names[i]);
            item->SetUserData(names[i]);
            item->SetVisible(i >= visibleFlags.size() || visibleFlags[i] != 0);
            modeCombo_->Add(item);
        }
    }
    if (brightSlider_)
        brightSlider_->SetMaxValue(maxBrightness);
    if (speedSlider_)
        speedSlider_->SetMaxValue(maxSpeed);
}

int CLightControlUI::GetModeCount()
{
    FindControls();
    return modeCombo_ ? modeCombo_->GetCount() : 0;
}

std::vector<std::pair<int, std::string>> CLightControlUI::OfferedModes()
{
    FindControls();
    std::vector<std::pair<int, std::string>> modes;
    for (int i = 0; modeCombo_ && i < modeCombo_->GetCount(); ++i)
        if (const ui::Control* item = modeCombo_->GetItemAt(i); item && item->IsOwnVisible())
            modes.emplace_back(i, item->GetUserData());
    return modes;
}

void CLightControlUI::ShowColourInEdits(const LightInfoRecord& record)
{
    SetColorText(0, ColourText::Format(record.red));
    SetColorText(1, ColourText::Format(record.green));
    SetColorText(2, ColourText::Format(record.blue));
}

void CLightControlUI::ShowLightInfo(const LightInfoRecord& record)
{
    SetMode(record.mode);
    SetBrightness(record.brightness);
    SetSpeed(record.speed);
    ShowColourInEdits(record);
    SetPaletteColor(OpaqueColour(record.red, record.green, record.blue));
    SetSevenColor(record.multiColor != 0);
    SetSubMode(record.subMode);
    // The keyboard's colour-set list shows the record's group too.
    SetCustomGroup(record.customGroup);
    SetDirection(record.direction);
    ApplyModeLayout(deviceKind_, record.mode);
}

void CLightControlUI::SetMode(int mode)
{
    FindControls();
    SelectWithoutNotice(modeCombo_, mode);
    ApplyModeLayout(deviceKind_, mode);
}

int CLightControlUI::GetMode()
{
    FindControls();
    return modeCombo_ ? modeCombo_->GetCurSel() : -1;
}

void CLightControlUI::SetBrightness(int value)
{
    FindControls();
    SetSliderValue(brightSlider_, value);
}

int CLightControlUI::GetBrightness()
{
    FindControls();
    return SliderValue(brightSlider_);
}

void CLightControlUI::SetSpeed(int value)
{
    FindControls();
    SetSliderValue(speedSlider_, value);
}

int CLightControlUI::GetSpeed()
{
    FindControls();
    return SliderValue(speedSlider_);
}

void CLightControlUI::SetColorText(int channel, const std::string& text)
{
    FindControls();
    if (channel >= 0 && channel < 3 && edits_[static_cast<size_t>(channel)])
        edits_[static_cast<size_t>(channel)]->SetText(text);
}

std::string CLightControlUI::GetColorText(int channel)
{
    FindControls();
    if (channel < 0 || channel >= 3 || !edits_[static_cast<size_t>(channel)])
        return {};
    return edits_[static_cast<size_t>(channel)]->GetText();
}

void CLightControlUI::SetSubMode(int index)
{
    FindControls();
    SelectWithoutNotice(subModeCombo_, index);
}

int CLightControlUI::GetSubMode()
{
    FindControls();
    return subModeCombo_ ? subModeCombo_->GetCurSel() : -1;
}

void CLightControlUI::SetCustomGroup(int index)
{
    FindControls();
    SelectWithoutNotice(customCombo_, index);
}

int CLightControlUI::GetCustomGroup()
{
    FindControls();
    return customCombo_ ? customCombo_->GetCurSel() : -1;
}

void CLightControlUI::SetPaletteColor(uint32_t argb)
{
    FindControls();
    if (palette_)
        palette_->SetSelectColor(argb);
    SetColorDisplay(argb);
}

uint32_t CLightControlUI::GetPaletteColor()
{
    FindControls();
    return palette_ ? palette_->GetSelectColor() : kOpaqueBlack;
}

uint32_t CLightControlUI::GetPresetColor(int n)
{
    const ui::Control* swatch = Find("color_option_" + std::to_string(n));
    return swatch ? swatch->GetBkColor() : 0;
}

void CLightControlUI::SetColorDisplay(uint32_t argb)
{
    FindControls();
    if (colourDisplay_)
        colourDisplay_->SetBkColor(argb);
}

void CLightControlUI::SetSevenColor(bool on)
{
    FindControls();
    if (sevenCheck_)
        sevenCheck_->SetCheck(on, false);
}

bool CLightControlUI::GetSevenColor()
{
    FindControls();
    return sevenCheck_ && sevenCheck_->IsChecked();
}

void CLightControlUI::SetDirection(int direction)
{
    FindControls();
    if (leftOption_)
        leftOption_->Selected(direction != 0, false);
    if (rightOption_)
        rightOption_->Selected(direction == 0, false);
}

void CLightControlUI::ShowSameMode(bool show)
{
    FindControls();
    if (sameModeButton_)
        sameModeButton_->SetVisible(sameModeAvailable_ && show);
}

void CLightControlUI::SetSameModeAvailable(bool available)
{
    sameModeAvailable_ = available;
    ApplyModeLayout(deviceKind_, GetMode());
}

void CLightControlUI::ShowFrame(std::span<const LedColour> frame, bool repaint)
{
    FindControls();
    if (preview_ && preview_->IsVisible())
        preview_->ShowFrame(frame, repaint);
}

// Mode layout.

void CLightControlUI::SetSectionEnabled(ui::Control* section, bool enabled)
{
    if (section)
        sectionEnabled_[section] = enabled;
}

void CLightControlUI::RefreshEnabled()
{
    // Depth first, each control enabled when its own section state (if it
    // is a section) and every section above it allow.
    struct Walker {
        const std::map<const ui::Control*, bool>& sections;
        void Visit(ui::Control* control, bool allowed) const
        {
            const auto own = sections.find(control);
            const bool enabled = allowed && (own == sections.end() || own->second);
            control->SetEnabled(enabled);
            // A combo's rows are its own business.
            auto* container = dynamic_cast<ui::Container*>(control);
            if (!container || dynamic_cast<ui::Combo*>(control))
                return;
            for (int i = 0; i < container->GetCount(); ++i)
                Visit(container->GetItemAt(i), enabled);
        }
    };
    const Walker walker{sectionEnabled_};
    for (int i = 0; i < GetCount(); ++i)
        walker.Visit(GetItemAt(i), true);
}

void CLightControlUI::ApplyCell(ui::Control* section, LightModeLayout::Cell cell)
{
    if (cell != LightModeLayout::Cell::Keep)
        SetSectionEnabled(section, cell == LightModeLayout::Cell::On);
}

void CLightControlUI::SetDirectionTexts(const LightModeLayout::DirectionTexts& texts)
{
    if (leftOption_)
        leftOption_->SetText(texts.left);
    if (rightOption_)
        rightOption_->SetText(texts.right);
}

void CLightControlUI::ApplyModeLayout(int kind, int mode)
{
    using LightModeLayout::Table;
    FindControls();
    const Table table = LightModeLayout::TableOf(kind);
    const LightModeLayout::Row* row = LightModeLayout::RowFor(table, mode);
    if (!row)
        return;
    SetSectionEnabled(effectLayout_, true);
    const auto setVisible = [](ui::Control* control, bool visible) {
        if (control)
            control->SetVisible(visible);
    };
    if (table == Table::Keyboard) {
        SetSectionEnabled(rgbLayout_, true);
        SetSectionEnabled(directionLayout_, true);
        SetSectionEnabled(colourSection_, true);
        setVisible(customLayout_, false);
        setVisible(subModeLayout_, false);
        setVisible(audioModeLayout_, false);
        setVisible(sameModeButton_, false);
        setVisible(speedLayout_, true);
        SetDirectionTexts(LightModeLayout::kLeftRightTexts);
        if (colourTabs_)
            colourTabs_->SelectItem(0, false);
    } else if (table == Table::Mouse || table == Table::Pad) {
        ShowSameMode(false);
        SetSectionEnabled(directionLayout_, true);
    }

    ApplyCell(sevenCheck_, row->seven);
    ApplyCell(colourLayout_, row->colour);
    ApplyCell(paletteLayout_, row->colour);
    ApplyCell(directionLayout_, row->direction);
    ApplyCell(brightLayout_, row->bright);
    ApplyCell(speedLayout_, row->speed);

    const LightModeLayout::Row::Also& also = row->also;
    if (also.speedHidden)
        setVisible(speedLayout_, false);
    if (also.sameMode)
        ShowSameMode(true);
    if (also.colourSectionOff)
        SetSectionEnabled(colourSection_, false);
    if (also.rgbOff)
        SetSectionEnabled(rgbLayout_, false);
    if (also.showSubMode)
        setVisible(subModeLayout_, true);
    if (also.showCustomGroup)
        setVisible(customLayout_, true);
    if (also.showAudioMode)
        setVisible(audioModeLayout_, true);
    if (also.colourPage >= 0 && colourTabs_)
        colourTabs_->SelectItem(also.colourPage, false);
    if (also.texts)
        SetDirectionTexts(*also.texts);
    RefreshEnabled();
}
