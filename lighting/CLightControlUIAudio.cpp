#include "lighting/CLightControlUI.h"

#include "base/Trace.h"
#include "lighting/ColourText.h"
#include "ui/CheckBox.h"
#include "ui/ColorPalette.h"
#include "ui/Combo.h"

// The keyboard's music-lighting colour section: the page keeps the record it
// shows. Every control of the section belongs to the layout; one missing is
// a fault of the skin, traced, and the operation stops.

namespace {

// audioMode 3 takes no colour.
constexpr uint8_t kModeWithoutColour = 3;

uint32_t OpaqueColour(uint8_t red, uint8_t green, uint8_t blue)
{
    return 0xFF000000u | (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
}

} // namespace

void CLightControlUI::ShowAudioLightInfo(const AudioLightInfoRecord& record)
{
    FindControls();
    audioRecord_ = record;
    auto* background = dynamic_cast<ui::Option*>(Find("audio_BkColor_check"));
    auto* foreground = dynamic_cast<ui::Option*>(Find("audio_FgColor_check"));
    auto* seven = dynamic_cast<ui::CheckBox*>(Find("deng_7audiocolor_check"));
    auto* palette = dynamic_cast<ui::ColorPalette*>(Find("deng_audioColor_Pallet"));
    ui::Control* display = Find("deng_audiocolordp_btn");
    const std::array<ui::Control*, 3> edits{Find("deng_audioedit_R"), Find("deng_audioedit_G"),
                                            Find("deng_audioedit_B")};
    if (!audioModeCombo_ || !background || !foreground || !seven || !palette || !display || !edits[0] ||
        !edits[1] || !edits[2] || !audioColourLayout_ || !audioPaletteLayout_) {
        Trace(" SetAudioLightInfo control is NULL");
        return;
    }
    if (!audioModeCombo_->SelectItem(record.audioMode, false, false))
        audioModeCombo_->SelectItem(-1, false, false);
    uint8_t red = record.backgroundRed, green = record.backgroundGreen, blue = record.backgroundBlue;
    if (record.colourType == 1) {
        red = record.foregroundRed;
        green = record.foregroundGreen;
        blue = record.foregroundBlue;
        background->Selected(false, false);
        foreground->Selected(true, false);
        seven->SetCheck(record.sevenColour != 0, false);
    } else if (record.colourType == 0) {
        background->Selected(true, false);
        foreground->Selected(false, false);
    }
    edits[0]->SetText(ColourText::Format(red));
    edits[1]->SetText(ColourText::Format(green));
    edits[2]->SetText(ColourText::Format(blue));
    palette->SetSelectColor(OpaqueColour(red, green, blue));
    display->SetBkColor(OpaqueColour(red, green, blue));
    const bool coloured = record.audioMode != kModeWithoutColour;
    SetSectionEnabled(audioColourLayout_, coloured);
    SetSectionEnabled(audioPaletteLayout_, coloured);
    RefreshEnabled();
}

AudioLightInfoRecord CLightControlUI::ReadAudioLightInfo(bool takeDisplayColour)
{
    FindControls();
    auto* background = dynamic_cast<ui::Option*>(Find("audio_BkColor_check"));
    auto* foreground = dynamic_cast<ui::Option*>(Find("audio_FgColor_check"));
    auto* seven = dynamic_cast<ui::CheckBox*>(Find("deng_7audiocolor_check"));
    const ui::Control* display = Find("deng_audiocolordp_btn");
    if (!audioModeCombo_ || !background || !foreground || !seven || !display) {
        Trace("GetAudioLightInfo control is NULL");
        return audioRecord_;
    }
    const int mode = audioModeCombo_->GetCurSel();
    if (mode >= 0)
        audioRecord_.audioMode = static_cast<uint8_t>(mode);
    audioRecord_.sevenColour = seven->IsChecked() ? 1 : 0;
    const bool toBackground = background->IsSelected() && (audioRecord_.colourType == 1 || !foreground->IsSelected());
    audioRecord_.colourType = toBackground ? 0 : 1;
    if (takeDisplayColour) {
        const uint32_t colour = display->GetBkColor();
        const auto red = static_cast<uint8_t>(colour >> 16);
        const auto green = static_cast<uint8_t>(colour >> 8);
        const auto blue = static_cast<uint8_t>(colour);
        if (audioRecord_.colourType == 1) {
            audioRecord_.foregroundRed = red;
            audioRecord_.foregroundGreen = green;
            audioRecord_.foregroundBlue = blue;
        } else {
            audioRecord_.backgroundRed = red;
            audioRecord_.backgroundGreen = green;
            audioRecord_.backgroundBlue = blue;
        }
    }
    return audioRecord_;
}

uint32_t CLightControlUI::GetAudioPresetColor(int n)
{
    const ui::Control* swatch = Find("audiocolor_option_" + std::to_string(n));
    return swatch ? swatch->GetBkColor() : 0;
}

uint32_t CLightControlUI::GetAudioPaletteColor()
{
    const auto* palette = dynamic_cast<const ui::ColorPalette*>(Find("deng_audioColor_Pallet"));
    if (!palette) {
        Trace("GetLightAudioColor control is NULL");
        return 0xFF000000u;
    }
    return palette->GetSelectColor();
}

std::string CLightControlUI::GetAudioColorText(int channel)
{
    static constexpr std::array<std::string_view, 3> kEdits{"deng_audioedit_R", "deng_audioedit_G",
                                                             "deng_audioedit_B"};
    if (channel < 0 || channel >= 3)
        return {};
    const ui::Control* edit = Find(kEdits[static_cast<size_t>(channel)]);
    if (!edit) {
        Trace("GetLightAudioColor control is NULL");
        return {};
    }
    return edit->GetText();
}
