#pragma once

#include "ui/ListContainerElement.h"

// A list row framed while the pointer is over it (and it is not selected),
// in the list's "itemlinecolor", the accent when the list sets none. It
// tells its window of context menus ("menu") and activation ("itemactivate").
class CCloudShareListItemUI : public ui::ListContainerElement {
public:
    static constexpr uint32_t kAccent = 0xFF0099FF;

    std::string_view GetClass() const override { return "CloudShareListItemUI"; }
    bool IsClass(std::string_view name) const override;
    void DoEvent(ui::UiEvent& event) override;
    bool Activate() override;

protected:
    void PaintBkColor(ui::Canvas& canvas) override;
};
