/*
 * Moves a music-lighting record between the keyboard's controls and the device. ShowAudioLightInfo
 * copies a record into audioRecord_ and onto the controls. ReadAudioLightInfo overwrites
 * audioRecord_'s fields from the controls and returns it, so it builds on whatever was last shown.
 * HandleMusicNotification, tried first by HandleNotification, reads the page, changes one field or
 * colour, and hands the result to StoreAudioRecord. The colour type decides whether red, green and
 * blue go to the foreground or the background triple.
 */
#include "lighting/CLightControlUI.h"

#include "base/Trace.h"
#include "lighting/ColourText.h"
#include "lighting/LightTarget.h"
#include "ui/CheckBox.h"
#include "ui/ColorPalette.h"
#include "ui/Combo.h"
#include "ui/Option.h"
#include "ui/PaintManager.h"

#include <charconv>

// The keyboard's music-lighting colour section: the page keeps the record it
// shows. Every control of the section belongs to the layout; one missing is
// a fault of the skin, traced, and the operation stops.

namespace {

// audioMode 3 takes no colour.
constexpr uint8_t kModeWithoutColour = 3;

// Packs the bytes as ARGB with full alpha: red 255, green 128, blue 0 gives 0xFFFF8000.
uint32_t OpaqueColour(uint8_t red, uint8_t green, uint8_t blue)
{
    return 0xFF000000u | (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
}

constexpr std::array<std::string_view, 3> kAudioEdits{"deng_audioedit_R", "deng_audioedit_G", "deng_audioedit_B"};
constexpr std::string_view kAudioPresetPrefix = "audiocolor_option_";

// The swatch number after the prefix: "audiocolor_option_7" gives 7, while "audiocolor_option_" or
// "audiocolor_option_3x" give -1. A negative number such as "-2" also comes back below 0 and is
// refused by the caller.
int AudioPresetNumber(std::string_view name)
{
    if (!name.starts_with(kAudioPresetPrefix))
        return -1;
    const std::string_view digits = name.substr(kAudioPresetPrefix.size());
    int n = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // Trailing characters after the digits make the whole name count as no swatch.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return -1;
    return n;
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
    // Every control is checked before any is touched, so a missing one leaves the section
    // unchanged, although audioRecord_ already holds the new record.
    if (!audioModeCombo_ || !background || !foreground || !seven || !palette || !display || !edits[0] ||
        !edits[1] || !edits[2] || !audioColourLayout_ || !audioPaletteLayout_) {
        Trace(" SetAudioLightInfo control is NULL");
        return;
    }
    // A mode without an item clears the selection instead of leaving the old one.
    if (!audioModeCombo_->SelectItem(record.audioMode, false, false))
        audioModeCombo_->SelectItem(-1, false, false);
    uint8_t red = record.backgroundRed, green = record.backgroundGreen, blue = record.backgroundBlue;
    // Type 1 shows the foreground and its seven-colour state, and type 0 shows the background. Any
    // other type leaves both options and the check as they were but still shows the background
    // colour.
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
    // Mode 3 greys both colour sections; RefreshEnabled then recomputes each control from every
    // section around it.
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
    // With nothing selected (-1) the stored mode stays.
    const int mode = audioModeCombo_->GetCurSel();
    if (mode >= 0)
        audioRecord_.audioMode = static_cast<uint8_t>(mode);
    audioRecord_.sevenColour = seven->IsChecked() ? 1 : 0;
    // If only one option is selected, it decides. If both report selected, the type flips: a
    // foreground record (1) becomes background (0), and a background one becomes foreground. If
    // neither is selected, the result is foreground.
    const bool toBackground = background->IsSelected() && (audioRecord_.colourType == 1 || !foreground->IsSelected());
    audioRecord_.colourType = toBackground ? 0 : 1;
    // The display colour, without its alpha, goes to the triple of the type just decided, so a
    // switch writes to the new side. The option handler passes false so that switching does not
    // copy the old colour across.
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

// A missing swatch answers 0 (transparent black) without a trace.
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
    // A channel outside 0 to 2 gives an empty string, untraced.
    if (channel < 0 || channel >= 3)
        return {};
    const ui::Control* edit = Find(kEdits[static_cast<size_t>(channel)]);
    if (!edit) {
        Trace("GetLightAudioColor control is NULL");
        return {};
    }
    return edit->GetText();
}

// The alpha byte is dropped; any type other than 1 writes the background.
void CLightControlUI::SetEditedAudioColour(AudioLightInfoRecord& record, uint32_t argb)
{
    const auto red = static_cast<uint8_t>(argb >> 16);
    const auto green = static_cast<uint8_t>(argb >> 8);
    const auto blue = static_cast<uint8_t>(argb);
    if (record.colourType == 1) {
        record.foregroundRed = red;
        record.foregroundGreen = green;
        record.foregroundBlue = blue;
    } else {
        record.backgroundRed = red;
        record.backgroundGreen = green;
        record.backgroundBlue = blue;
    }
}

// The record is stored first, so the profile save and the apply both work on it.
void CLightControlUI::StoreAudioRecord(LightTarget& device, const AudioLightInfoRecord& record)
{
    device.StoreAudioLightRecord(record);
    device.SaveProfile();
    device.ApplyLightSettings();
}

bool CLightControlUI::HandleMusicNotification(LightTarget& device, const ui::Notification& notification)
{
    const std::string& name = notification.sender->GetName();
    const std::string& type = notification.type;
    // The mode combo and the seven-colour check change nothing in the record themselves; reading
    // the page back takes their new state.
    if (type == "itemselect" && name == "light_combo_audiomodeSelect") {
        StoreAudioRecord(device, ReadAudioLightInfo(true));
        return true;
    }
    if (type == "selectchanged" && name == "deng_7audiocolor_check") {
        StoreAudioRecord(device, ReadAudioLightInfo(true));
        return true;
    }
    if (type == "selectchanged" && (name == "audio_BkColor_check" || name == "audio_FgColor_check")) {
        // The option that became selected says which colour is edited; the
        // other one's change comes with it.
        const auto* option = dynamic_cast<const ui::Option*>(notification.sender);
        if (option && option->IsSelected())
            StoreAudioRecord(device, ReadAudioLightInfo(false));
        return true;
    }
    // ReadAudioLightInfo(true) first copies the display colour, then the palette's colour replaces
    // it. A foreground colour picked this way turns seven-colour off.
    if (type == "colorchanged" && name == "deng_audioColor_Pallet") {
        AudioLightInfoRecord record = ReadAudioLightInfo(true);
        SetEditedAudioColour(record, GetAudioPaletteColor());
        if (record.colourType == 1)
            record.sevenColour = 0;
        StoreAudioRecord(device, record);
        return true;
    }
    // The background is cleared to black whichever colour is being edited.
    if (type == "click" && name == "Close_bkColor_btn") {
        AudioLightInfoRecord record = ReadAudioLightInfo(true);
        record.backgroundRed = record.backgroundGreen = record.backgroundBlue = 0;
        StoreAudioRecord(device, record);
        return true;
    }
    // A click that is no music swatch returns false, so HandleNotification can try its own
    // "color_option_" swatches and other buttons.
    if (type == "click") {
        const int n = AudioPresetNumber(name);
        if (n < 0)
            return false;
        AudioLightInfoRecord record = ReadAudioLightInfo(true);
        SetEditedAudioColour(record, GetAudioPresetColor(n));
        if (record.colourType == 1)
            record.sevenColour = 0;
        StoreAudioRecord(device, record);
        return true;
    }
    if (type == "killfocus" || type == "return") {
        for (size_t channel = 0; channel < kAudioEdits.size(); ++channel) {
            if (name != kAudioEdits[channel])
                continue;
            // Return only drops the focus; the edit's "killfocus" that follows stores the value
            // once.
            if (type == "return") {
                if (ui::PaintManager* manager = notification.sender->GetManager())
                    manager->SetFocus(nullptr);
                return true;
            }
            AudioLightInfoRecord record = ReadAudioLightInfo(false);
            // Held to 0 to 255 at both ends; no number reads 0. The page
            // shows the value used when the record comes back.
            const uint8_t value = ColourText::Parse(GetAudioColorText(static_cast<int>(channel)));
            // Indexed by colour type (1 foreground, anything else background) and then channel, so
            // channel 2 on a foreground record sets foregroundBlue.
            uint8_t* const components[2][3] = {
                {&record.backgroundRed, &record.backgroundGreen, &record.backgroundBlue},
                {&record.foregroundRed, &record.foregroundGreen, &record.foregroundBlue}};
            *components[record.colourType == 1 ? 1 : 0][channel] = value;
            // Any typed value turns seven-colour off, even when the background is being edited.
            record.sevenColour = 0;
            StoreAudioRecord(device, record);
            return true;
        }
    }
    return false;
}
