// Keyboard focus order of the paint manager and its focus ring.
#include "ui/Canvas.h"
#include "ui/Control.h"
#include "ui/PaintManager.h"

#include <algorithm>

namespace ui {

std::vector<Control*> PaintManager::FocusOrder() const
{
    std::vector<Control*> order;
    if (!root_)
        return order;
    // Depth first is layout order: children in the order the layout places them.
    root_->FindIf([&order](Control* control) {
        if (control->TakesKeyboardFocus() && control->IsKeyboardEnabled() && control->IsMouseEnabled() &&
            control->IsVisible() && control->IsEnabled() && !control->GetPos().IsEmpty())
            order.push_back(control);
        return false;
    });
    return order;
}

bool PaintManager::MoveFocus(bool forward)
{
    UpdateLayout();
    const std::vector<Control*> order = FocusOrder();
    if (order.empty())
        return false;
    const auto at = std::find(order.begin(), order.end(), focus_);
    const size_t count = order.size();
    size_t next = 0;
    if (at == order.end())
        next = forward ? 0 : count - 1;
    else
        next = (static_cast<size_t>(at - order.begin()) + (forward ? 1 : count - 1)) % count;
    if (focus_)
        Invalidate(focus_->GetPos());
    SetFocus(order[next]);
    ShowFocusRing(true);
    if (focus_)
        Invalidate(focus_->GetPos());
    return focus_ == order[next];
}

void PaintManager::ShowFocusRing(bool shown)
{
    if (focusRingShown_ == shown)
        return;
    focusRingShown_ = shown;
    if (focus_)
        Invalidate(focus_->GetPos());
}

void PaintManager::PaintFocusRing(Canvas& canvas)
{
    if (!IsFocusRingShown() || !focus_->IsVisible())
        return;
    // Drawn inside the control and clipped by its parents, as the control is.
    Rect visible = focus_->GetPos();
    for (Control* parent = focus_->GetParent(); parent; parent = parent->GetParent())
        visible = visible.Intersect(parent->GetPos());
    if (visible.IsEmpty())
        return;
    const Size round = focus_->GetBorderRound();
    canvas.PushClip(visible);
    canvas.DrawRoundRect(focus_->GetPos(), {Scale(std::max(round.cx, 4)), Scale(std::max(round.cy, 4))}, Scale(2),
                         focusRingColour_);
    canvas.PopClip();
}

} // namespace ui
