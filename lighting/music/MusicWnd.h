#pragma once

#include "lighting/music/MusicStyle.h"
#include "ui/WindowImplBase.h"

#include <array>

namespace ui {
class Option;
class Slider;
} // namespace ui

// The music window: four named colour groups, one chosen by its option, its
// red, green and blue levels (0 to 9) on three sliders and the groups' names
// in four edits. It edits a working copy of the style; "okbtn" ends it with
// 1 (accepted), "closebtn" or Escape with 0.
class MusicWnd : public ui::WindowImplBase {
public:
    static constexpr int kWidth = 369;
    static constexpr int kHeight = 276;
    static constexpr int kAccepted = 1;

    std::string GetSkinFile() override { return "music.xml"; }
    std::string GetWindowClassName() const override { return "MusicWnd"; }
    void InitWindow() override;
    void Notify(ui::Notification& notification) override;
    ui::LResult HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam) override;

    // One of 48, 72, 96, 120, 144, 168, 192; any other value gives 96.
    void SetDpi(int dpi);
    // Takes the style and shows it.
    void SetStyle(const MusicStyle& style);
    const MusicStyle& GetStyle() const { return style_; }
    // The first selected of the four options, 0 when none is.
    int GetSelectedGroup() const;
    // The sliders show the levels of `group`.
    void ShowGroupLevels(int group);

private:
    // False (traced) when the layout lacks an option or a slider.
    bool FindControls();
    void OnLevelChanged(int channel);
    void OnNameLeft(int group);
    void ShowLevelValue(int channel);

    MusicStyle style_;
    std::array<ui::Option*, MusicStyle::kGroups> options_{};
    std::array<ui::Slider*, 3> sliders_{};
    std::array<ui::Control*, MusicStyle::kGroups> edits_{};
};

// Shows the music window modally over `owner` at `dpi` with `style`; true
// with the edited style in `style` when it was accepted. `openWindow` holds
// the window's handle while it is open.
bool EditMusicStyle(ui::WindowHandle owner, int dpi, MusicStyle& style, ui::WindowHandle* openWindow = nullptr);
