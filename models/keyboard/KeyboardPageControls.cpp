/*
 * Finds the keyboard page's controls by name and stores typed pointers to them, building the
 * numbered option names from a prefix and an index. A control found under a name but of another
 * type gives null through the dynamic_cast.
 */
#include "models/keyboard/KeyboardPageControls.h"

#include "ui/Option.h"
#include "ui/Slider.h"

#include <string>

namespace {

template <class T>
T* FindNamed(ui::Control* page, const std::string& name)
{
    return dynamic_cast<T*>(page->FindIf([&name](ui::Control* control) { return control->GetName() == name; }));
}

} // namespace

// The page must not be null: each lookup calls FindIf on it.
void KeyboardPageControls::Find(ui::Control* page)
{
    for (int i = 0; i < kPollingRates; ++i)
        pollingRates[static_cast<size_t>(i)] = FindNamed<ui::Option>(page, "polling_rate_option_" + std::to_string(i));
    for (int i = 0; i < kRepeatDelays; ++i)
        repeatDelays[static_cast<size_t>(i)] = FindNamed<ui::Option>(page, "repeat_delay_check_" + std::to_string(i));
    repeatDelayTime = FindNamed<ui::Control>(page, "repeat_delay_time_label1");
    repeatRate = FindNamed<ui::Slider>(page, "repeat_rate_slider");
    repeatInput = FindNamed<ui::Control>(page, "repeat_input_richedit");
    winLock = FindNamed<ui::Option>(page, "winlockflag_option");
    wFlag = FindNamed<ui::Option>(page, "wflag_option");
    key6Flag = FindNamed<ui::Option>(page, "6flag_option");
    sections = FindNamed<ui::Control>(page, "device_function_switch");
}
