/*
 * Fills MousePageControls by looking up each control on the page by its exact name, keeping it
 * only when it has the expected type. A control that is missing or of another type leaves a null
 * pointer. Calling Find again reassigns every field and clears settingsOptions first, so no
 * pointer from an earlier page remains.
 */
#include "models/mouse/MousePageControls.h"

#include "ui/CheckBox.h"
#include "ui/Container.h"
#include "ui/Edit.h"
#include "ui/Option.h"
#include "ui/Slider.h"
#include "ui/TabLayout.h"

#include <string>

namespace {

// The dynamic_cast turns a control found under the right name but of another type into null.
template <class T>
T* FindNamed(ui::Control* page, const std::string& name)
{
    return dynamic_cast<T*>(page->FindIf([&name](ui::Control* control) { return control->GetName() == name; }));
}

} // namespace

void MousePageControls::Find(ui::Control* page)
{
    // Stage i is looked up by the suffix i, from 0 to 4, so array index and control name always
    // agree.
    for (int i = 0; i < kStages; ++i) {
        const std::string n = std::to_string(i);
        Stage& stage = stages[static_cast<size_t>(i)];
        stage.layout = FindNamed<ui::Control>(page, "DPI_layout_" + n);
        stage.enable = FindNamed<ui::CheckBox>(page, "DPI_enable_check_" + n);
        stage.select = FindNamed<ui::CheckBox>(page, "DPI_select_check_" + n);
        stage.slider = FindNamed<ui::Slider>(page, "DPI_slider_" + n);
        stage.edit = FindNamed<ui::Edit>(page, "DPI_edit_" + n);
        stage.colour = FindNamed<ui::Control>(page, "DPI_color_option_" + n);
    }
    for (int i = 0; i < kReportRates; ++i)
        reportRates[static_cast<size_t>(i)] = FindNamed<ui::Option>(page, "polling_rate_option_" + std::to_string(i));
    pointerSpeed = FindNamed<ui::Slider>(page, "pointer_speed_slider");
    pointerPrecision = FindNamed<ui::CheckBox>(page, "pointer_precision_check");
    scrollPage = FindNamed<ui::CheckBox>(page, "scrolls_page_check");
    scrollSpeed = FindNamed<ui::Slider>(page, "scroll_speed_slider");
    doubleClick = FindNamed<ui::Slider>(page, "double_click_slider");
    settingsTabs = FindNamed<ui::TabLayout>(page, "mouse_device_seting_layout");
    settingsOptions.clear();
    // Only direct children of "mouse_option_layout" that cast to an option and report class
    // "OptionUI" are kept, in child order. Other children are skipped without a gap, so an index
    // in settingsOptions need not equal the child's index.
    if (auto* options = FindNamed<ui::Container>(page, "mouse_option_layout"))
        for (int i = 0; i < options->GetCount(); ++i)
            if (auto* option = dynamic_cast<ui::Option*>(options->GetItemAt(i)); option && option->IsClass("OptionUI"))
                settingsOptions.push_back(option);
}
