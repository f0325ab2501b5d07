#pragma once

#include <array>

namespace ui {
class Control;
class Option;
class Slider;
} // namespace ui

// The named controls of the keyboard's settings the keyboard drives, looked
// up once when the page is bound; a control the page lacks stays null and is
// left out.
struct KeyboardPageControls {
    static constexpr int kPollingRates = 4;
    static constexpr int kRepeatDelays = 4;

    std::array<ui::Option*, kPollingRates> pollingRates{}; // "polling_rate_option_" + i
    std::array<ui::Option*, kRepeatDelays> repeatDelays{}; // "repeat_delay_check_" + i
    ui::Control* repeatDelayTime = nullptr;                 // "repeat_delay_time_label1"
    ui::Slider* repeatRate = nullptr;                       // "repeat_rate_slider"
    ui::Control* repeatInput = nullptr;                     // "repeat_input_richedit", the test field
    ui::Option* winLock = nullptr;                          // "winlockflag_option"
    ui::Option* wFlag = nullptr;                            // "wflag_option"
    ui::Option* key6Flag = nullptr;                         // "6flag_option"
    // "device_function_switch": the picture and every section, enabled once
    // the keyboard's information has been read.
    ui::Control* sections = nullptr;

    void Find(ui::Control* page);
};
