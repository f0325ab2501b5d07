#pragma once

#include "device/light/AudioLightInfoRecord.h"
#include "device/light/LedColour.h"
#include "device/light/LightInfoRecord.h"
#include "lighting/LightModeLayout.h"
#include "ui/HorizontalLayout.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

class LightPreviewUI;
class LightTarget;

namespace ui {
class CheckBox;
class ColorPalette;
class Combo;
class Option;
class Slider;
class TabLayout;
struct Notification;
} // namespace ui

// The lighting page of a device ("LightControlItem", inner layout
// "XML\CustomControlXML\LightControl.xml"): the mode list, brightness,
// speed, direction, the colour (wheel, red, green and blue edits, preset
// swatches, seven-colour switch), the keyboard's secondary, custom-group and
// music-mode lists, the synchronise button and the music-lighting colour
// section; plus a row of LED dots showing the running effect.
//
// The device's light state and its profile are the model: the page shows a
// record, reads its controls back, and on each edit stores the changed
// state on the device it is handed (the current device). Which controls a
// mode uses follows the mode layout table of the device kind.
//
// Controls are found by name inside the page on first use; a missing
// control leaves its part out (getters answer -1, 0, "" or opaque black).
// The page enables and disables its sections as a whole: a control is usable
// only while every section around it is. UI thread only.
class CLightControlUI : public ui::HorizontalLayout {
public:
    static constexpr int kModeItemHeight = 30;

    std::string_view GetClass() const override;
    bool IsClass(std::string_view name) const override;

    void SetDeviceKind(int kind) { deviceKind_ = kind; }
    int GetDeviceKind() const { return deviceKind_; }
    // The screen size the main window recorded, for the settings record.
    void SetScreenSize(int width, int height);

    // Rebuilds the mode list (names are language text ids) and sets the
    // sliders' maxima.
    void InitModes(const std::vector<std::string>& names, const std::vector<int>& visibleFlags, int maxBrightness,
                   int maxSpeed);
    int GetModeCount();
    // The modes the list offers (its shown items): mode number and text id.
    std::vector<std::pair<int, std::string>> OfferedModes();
    // Shows a whole light record, then the controls its mode uses.
    void ShowLightInfo(const LightInfoRecord& record);

    // The setters notify nobody. A mode without an item selects none.
    void SetMode(int mode);
    int GetMode();
    // Held within the slider's range.
    void SetBrightness(int value);
    int GetBrightness();
    void SetSpeed(int value);
    int GetSpeed();
    // channel 0 red, 1 green, 2 blue.
    void SetColorText(int channel, const std::string& text);
    std::string GetColorText(int channel);
    void SetSubMode(int index);
    int GetSubMode();
    void SetCustomGroup(int index);
    int GetCustomGroup();
    // Also shows the colour in the colour display.
    void SetPaletteColor(uint32_t argb);
    uint32_t GetPaletteColor();
    uint32_t GetPresetColor(int n);
    void SetColorDisplay(uint32_t argb);
    void SetSevenColor(bool on);
    bool GetSevenColor();
    // direction != 0 selects the left option, 0 the right one.
    void SetDirection(int direction);
    // The synchronise button shows only while other devices are there too.
    void ShowSameMode(bool show);
    void SetSameModeAvailable(bool available);
    bool IsSameModeAvailable() const { return sameModeAvailable_; }
    // Enables and shows the controls `mode` uses in the table of `kind`.
    void ApplyModeLayout(int kind, int mode);

    // The music-lighting section (keyboard).
    void ShowAudioLightInfo(const AudioLightInfoRecord& record);
    AudioLightInfoRecord ReadAudioLightInfo(bool takeDisplayColour);
    uint32_t GetAudioPresetColor(int n);
    uint32_t GetAudioPaletteColor();
    std::string GetAudioColorText(int channel);

    // The device's frame in the LED dots (repainted only when asked).
    void ShowFrame(std::span<const LedColour> frame, bool repaint);

    // A notification of one of the page's editing controls, for `device`
    // (the current device): the record changes, the page follows, the
    // device stores and applies it. False when it is none of the page's.
    bool HandleNotification(LightTarget& device, const ui::Notification& notification);
    // SetLightState, SaveProfile, ApplyLightSettings and WriteProfileRecord
    // with the record, its steps held within their tables.
    void StoreAndApplyLight(LightTarget& device, const LightInfoRecord& record);
    // A whole record chosen outside the page (the shell's device interface):
    // as after an edit of the mode, the device leaves synchronised lighting,
    // the page shows the record and the device stores, applies and writes it.
    void TakeLightRecord(LightTarget& device, const LightInfoRecord& record);

    // A game asks for light mode `mode` with effect selector `effect`
    // (0 also remembers `ownMode`, the device's mode before any game's
    // lighting, as the mode to return to). A selector above 2, or a mode
    // outside the device's list, shows nothing.
    enum class GameLighting { Ignored, Shown, ShownAndSaved };
    GameLighting ShowGameLighting(LightTarget& device, int64_t effect, int64_t mode, uint8_t ownMode);
    // The game's lighting ends: with a mode saved since the last restore the
    // device returns to it, else to `modeBefore`, the mode it showed before
    // the game's first message; either is stored again.
    void RestoreGameLighting(LightTarget& device, bool modeSaved, uint8_t modeBefore);

private:
    void FindControls();
    ui::Control* Find(std::string_view name);
    // Sections: each keeps its own enabled state; a control is enabled when
    // every section around it is.
    void SetSectionEnabled(ui::Control* section, bool enabled);
    void RefreshEnabled();
    void ApplyCell(ui::Control* section, LightModeLayout::Cell cell);
    void SetDirectionTexts(const LightModeLayout::DirectionTexts& texts);
    void ShowColourInEdits(const LightInfoRecord& record);

    // Reactions (CLightControlUIReactions.cpp).
    void OnModeChosen(LightTarget& device);
    void OnStepChanged(LightTarget& device, bool brightness);
    void OnSubModeChosen(LightTarget& device);
    void OnCustomGroupChosen(LightTarget& device);
    void OnSevenColour(LightTarget& device);
    void OnDirection(LightTarget& device, int direction);
    void OnPaletteColour(LightTarget& device);
    void OnPresetColour(LightTarget& device, int n);
    void OnColourEdited(LightTarget& device, int channel);
    // Stores a new colour as the palette, the swatches and the edits do:
    // the page follows between applying and writing the settings record.
    void StoreColour(LightTarget& device, LightInfoRecord record, bool showInEdits, bool moveWheel);
    void WriteSettings(LightTarget& device);

    // The music section's rows (CLightControlUIAudio.cpp): the page is read
    // into the record, the record changed and stored through the device,
    // which shows it again, saves the profile and applies it.
    bool HandleMusicNotification(LightTarget& device, const ui::Notification& notification);
    void StoreAudioRecord(LightTarget& device, const AudioLightInfoRecord& record);
    // The colour being edited (foreground or background) becomes `argb`.
    static void SetEditedAudioColour(AudioLightInfoRecord& record, uint32_t argb);

    int deviceKind_ = 0;
    bool sameModeAvailable_ = false;
    AudioLightInfoRecord audioRecord_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;

    bool found_ = false;
    ui::Combo* modeCombo_ = nullptr;
    ui::Slider* brightSlider_ = nullptr;
    ui::Slider* speedSlider_ = nullptr;
    std::array<ui::Control*, 3> edits_{};
    ui::ColorPalette* palette_ = nullptr;
    ui::Control* colourDisplay_ = nullptr;
    ui::CheckBox* sevenCheck_ = nullptr;
    ui::Option* leftOption_ = nullptr;
    ui::Option* rightOption_ = nullptr;
    ui::Combo* subModeCombo_ = nullptr;
    ui::Combo* customCombo_ = nullptr;
    ui::Combo* audioModeCombo_ = nullptr;
    ui::Control* sameModeButton_ = nullptr;
    ui::TabLayout* colourTabs_ = nullptr;
    LightPreviewUI* preview_ = nullptr;
    // The sections the mode layout switches.
    ui::Control* effectLayout_ = nullptr;
    ui::Control* brightLayout_ = nullptr;
    ui::Control* speedLayout_ = nullptr;
    ui::Control* directionLayout_ = nullptr;
    ui::Control* colourLayout_ = nullptr;
    ui::Control* paletteLayout_ = nullptr;
    ui::Control* rgbLayout_ = nullptr;
    ui::Control* colourSection_ = nullptr;
    ui::Control* subModeLayout_ = nullptr;
    ui::Control* customLayout_ = nullptr;
    ui::Control* audioModeLayout_ = nullptr;
    ui::Control* audioColourLayout_ = nullptr;
    ui::Control* audioPaletteLayout_ = nullptr;
    std::map<const ui::Control*, bool> sectionEnabled_;
};
