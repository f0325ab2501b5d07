#pragma once

#include "ui/WindowImplBase.h"

#include <array>
#include <cstdint>
#include <json/value.h>
#include <string>

namespace ui {
class ColorPalette;
class Control;
class Option;
} // namespace ui

// The colour palette dialog: the colour wheel, twenty preset swatches,
// twenty collected swatches that keep the colours the user picked, red,
// green and blue edits and a preview. The swatches live in the colour option
// file ("color_option_info.config" in the user's data folder, its shipped
// copy in the default folder). Run modally by PickColour(); the result is 1
// when accepted (the colour in GetSelectedColor()), 0 when closed, 2 when
// "okbtn" was pressed in a layout without a palette.
class CColorSelectWnd : public ui::WindowImplBase {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 572;
    static constexpr int kSwatches = 20;
    static constexpr int kDefaultDpi = 96;
    static constexpr int kAccepted = 1;
    static constexpr int kNoPalette = 2;

    CColorSelectWnd();

    std::string GetSkinFile() override { return "PalletDialog.xml"; }
    std::string GetWindowClassName() const override { return "ColorSelectWnd"; }
    void InitWindow() override;
    void Notify(ui::Notification& notification) override;
    ui::LResult HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam) override;

    // The colour option file and its shipped copy; by default in the
    // user's data folder and the default data folder.
    void SetOptionFiles(std::string userFile, std::string shippedFile);

    // One of 48, 72, 96, 120, 144, 168, 192; any other value gives 96.
    void SetDpi(int dpi);
    int GetDpi() const { return dpi_; }
    void SetSelectedColor(uint32_t argb);
    uint32_t GetSelectedColor() const { return colour_; }
    void ShowSevenColorOption(bool show);
    void SetSevenColorState(bool on);
    bool GetSevenColorState() const { return sevenColour_; }
    int SelectedPreset() const { return selectedPreset_; }
    int SelectedCollected() const { return selectedCollected_; }

    void LoadPresetColors();
    void SavePresetColors();
    void LoadCollectedColors();
    void SaveCollectedColors();

private:
    // The colour option file as it stands, or the shipped copy when the
    // user's does not parse (it is left alone until a swatch changes).
    Json::Value ReadOptions() const;
    // The document a save starts from: the user's when it is an object,
    // else the shipped copy, else a fresh one.
    Json::Value OptionsToSave() const;
    void WriteOptions(const Json::Value& document);
    void OpenOptionFile();

    void CommitColor();
    void OnSwatchSelected(ui::Option& swatch);
    void ShowComponents(uint32_t argb);
    void TakeEdits();
    void SetPaletteColour(uint32_t argb);
    void SetPreviewImage(bool sevenColour);
    ui::Control* Find(const std::string& name) const;

    ui::ColorPalette* palette_ = nullptr;
    std::array<ui::Control*, 6> windowButtons_{};
    int dpi_ = kDefaultDpi;
    uint32_t colour_ = 0xFFFFFFFF;
    int selectedPreset_ = 4;
    int selectedCollected_ = 0;
    bool sevenColour_ = false;
    std::string userFile_;
    std::string shippedFile_;
};

// Shows the dialog modally over `owner` at `dpi` with `colour`, the
// colour-cycle option hidden; true with the chosen colour in `colour` when
// it was accepted. `openDialog` holds the dialog's handle while it is open.
// During a scripted run the dialog is shown as to a user, so the script
// clicks and types in it.
bool PickColour(ui::WindowHandle owner, int dpi, uint32_t& colour, ui::WindowHandle* openDialog = nullptr);
