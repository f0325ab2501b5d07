#pragma once

#include <array>
#include <vector>

namespace ui {
class CheckBox;
class Control;
class Edit;
class Option;
class Slider;
class TabLayout;
} // namespace ui

// The named controls of the mouse's page the mouse drives, looked up once
// when the page is bound; a control the page lacks stays null and is left
// out.
struct MousePageControls {
    static constexpr int kStages = 5;
    static constexpr int kReportRates = 5;

    struct Stage {
        ui::Control* layout = nullptr;      // "DPI_layout_" + i
        ui::CheckBox* enable = nullptr;     // "DPI_enable_check_" + i
        ui::CheckBox* select = nullptr;     // "DPI_select_check_" + i
        ui::Slider* slider = nullptr;       // "DPI_slider_" + i
        ui::Edit* edit = nullptr;           // "DPI_edit_" + i
        ui::Control* colour = nullptr;      // "DPI_color_option_" + i
    };

    std::array<Stage, kStages> stages{};
    std::array<ui::Option*, kReportRates> reportRates{}; // "polling_rate_option_" + i
    ui::Slider* pointerSpeed = nullptr;                   // "pointer_speed_slider"
    ui::CheckBox* pointerPrecision = nullptr;             // "pointer_precision_check"
    ui::CheckBox* scrollPage = nullptr;                   // "scrolls_page_check"
    ui::Slider* scrollSpeed = nullptr;                    // "scroll_speed_slider"
    ui::Slider* doubleClick = nullptr;                    // "double_click_slider"
    ui::TabLayout* settingsTabs = nullptr;                // "mouse_device_seting_layout"
    std::vector<ui::Option*> settingsOptions;             // the options of "mouse_option_layout"

    void Find(ui::Control* page);
};
