/*
 * Turns a press, moves and a release into a rectangle selection over the panel. The press records
 * the anchor, and each move rebuilds a normalized rectangle and asks for an update. The release
 * sets each direct CDeviceKeyButtonUI child's selection by overlap and then notifies. While a
 * selection is in progress, painting lays a translucent fill and a two-pixel frame over the
 * children.
 */
#include "app/widgets/CSelectPanelUI.h"

#include "app/widgets/CDeviceKeyButtonUI.h"
#include "ui/Canvas.h"
#include "ui/UiEvent.h"

#include <algorithm>

namespace {

constexpr uint32_t kSelectionFill = 0x460099FF;
constexpr uint32_t kSelectionFrame = 0xFF0099FF;
constexpr int kFrameWidth = 2;

bool Intersect(const ui::Rect& a, const ui::Rect& b)
{
    // The overlap must be strict: rectangles that only share an edge (a.right 10, b.left 10) do
    // not intersect.
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

} // namespace

std::string_view CSelectPanelUI::GetClass() const
{
    return "SelectPanel";
}

bool CSelectPanelUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "SelectPanel") || ui::VerticalLayout::IsClass(name);
}

void CSelectPanelUI::DoEvent(ui::UiEvent& event)
{
    // The layout handles the event first, so children see it before the selection tracking runs.
    ui::VerticalLayout::DoEvent(event);
    TrackPointer(event);
}

void CSelectPanelUI::TrackPointer(const ui::UiEvent& event)
{
    switch (event.type) {
    case ui::EventType::ButtonDown:
        if (IsEnabled()) {
            pressed_ = true;
            anchor_ = event.pt;
        }
        break;
    case ui::EventType::PointerMove:
        // Selecting starts only with the first move after an enabled press.
        if (pressed_)
            selecting_ = true;
        if (selecting_) {
            // For example, anchor (50,40) and pointer (20,60) give the rectangle (20,40,50,60).
            selection_ = {std::min(anchor_.x, event.pt.x), std::min(anchor_.y, event.pt.y),
                          std::max(anchor_.x, event.pt.x), std::max(anchor_.y, event.pt.y)};
            NeedUpdate();
        }
        break;
    case ui::EventType::ButtonUp:
        // A release always ends the press, even one without a drag.
        pressed_ = false;
        if (selecting_) {
            selecting_ = false;
            for (int i = 0; i < GetCount(); ++i)
                if (auto* key = dynamic_cast<CDeviceKeyButtonUI*>(GetItemAt(i)))
                    key->SetSelected(Intersect(key->GetPos(), selection_));
            NeedUpdate();
            Notify("click_select_end");
        }
        break;
    default:
        break;
    }
}

void CSelectPanelUI::DoPaint(ui::Canvas& canvas, const ui::Rect& dirty)
{
    ui::VerticalLayout::DoPaint(canvas, dirty);
    if (!selecting_)
        return;
    canvas.FillRect(selection_, kSelectionFill);
    canvas.DrawRect(selection_, kFrameWidth, kSelectionFrame);
}
