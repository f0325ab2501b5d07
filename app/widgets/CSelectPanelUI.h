#pragma once

#include "ui/VerticalLayout.h"

// The container of a device picture ("SelectPanel"): a drag over it draws a
// selection rectangle; on release every "DeviceKeyButton" directly inside it
// that the rectangle touches becomes selected and the others not, and the
// panel sends "click_select_end". A press and release without a move
// changes nothing. A press on one of its keys starts a drag as well: the
// keys hand their pointer input on (TrackPointer), so a drag may start on a
// key, as it does over a keyboard's picture where keys cover the panel.
class CSelectPanelUI : public ui::VerticalLayout {
public:
    std::string_view GetClass() const override;
    bool IsClass(std::string_view name) const override;
    void DoEvent(ui::UiEvent& event) override;
    void DoPaint(ui::Canvas& canvas, const ui::Rect& dirty) override;
    // The press, move and release part of the panel's event handling.
    void TrackPointer(const ui::UiEvent& event);

    const ui::Rect& Selection() const { return selection_; }
    bool IsSelecting() const { return selecting_; }

private:
    ui::Point anchor_;
    ui::Rect selection_;
    bool pressed_ = false;
    bool selecting_ = false;
};
