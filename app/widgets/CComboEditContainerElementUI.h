#pragma once

#include "ui/ListContainerElement.h"

// A list row whose content comes from its layout file (kLayout): two
// texts and a delay edit (the macro editor's rows). It tells its window of
// Enter ("return"), releases ("itemclick"), its timers ("timer") and context
// menus ("menu"); Ctrl with a press toggles the row's selection.
class CComboEditContainerElementUI : public ui::ListContainerElement {
public:
    static constexpr const char* kLayout = "XML\\CustomControlXML\\ComboEditElementItem.xml";

    std::string_view GetClass() const override { return "ComboEditContainerElement"; }
    bool IsClass(std::string_view name) const override;
    void DoInit() override;
    bool SetAttribute(std::string_view name, std::string_view value) override;
    void DoEvent(ui::UiEvent& event) override;

    ui::Control* FirstText() const { return text1_; }
    ui::Control* SecondText() const { return text2_; }
    ui::Control* DelayEdit() const { return delay_; }

private:
    // The owning list's handling, or the control's own without one.
    void PassOn(ui::UiEvent& event);

    ui::Control* text1_ = nullptr;
    ui::Control* text2_ = nullptr;
    ui::Control* delay_ = nullptr;
};
