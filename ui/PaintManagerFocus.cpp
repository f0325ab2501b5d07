// Keyboard focus order of the paint manager and its focus ring.
#include "ui/Canvas.h"
#include "ui/Control.h"
#include "ui/PaintManager.h"

#include <algorithm>

namespace ui {

namespace {
// How far the ring lies outside the focused control, at 96 DPI.
constexpr int kFocusRingOutset = 3;
} // namespace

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
    InvalidateFocusRing();
    SetFocus(order[next]);
    ShowFocusRing(true);
    InvalidateFocusRing();
    return focus_ == order[next];
}

void PaintManager::ShowFocusRing(bool shown)
{
    if (focusRingShown_ == shown)
        return;
    focusRingShown_ = shown;
    InvalidateFocusRing();
}

void PaintManager::InvalidateFocusRing()
{
    const int gap = Scale(kFocusRingOutset);
    if (focus_)
        Invalidate(focus_->GetPos().Deflate({-gap, -gap, -gap, -gap}));
}

void PaintManager::PaintFocusRing(Canvas& canvas)
{
    if (!IsFocusRingShown() || !focus_->IsVisible())
        return;
    // Just outside the control, a pixel from its edge, so it shows on
    // controls filled with the accent too; clipped by the parents (with room
    // for the ring around tight ones), as the control is.
    const int gap = Scale(kFocusRingOutset);
    const Rect ring = focus_->GetPos().Deflate({-gap, -gap, -gap, -gap});
    Rect visible = ring;
    for (Control* parent = focus_->GetParent(); parent; parent = parent->GetParent())
        visible = visible.Intersect(parent->GetPos().Deflate({-gap, -gap, -gap, -gap}));
    visible = visible.Intersect({0, 0, clientSize_.cx, clientSize_.cy});
    if (visible.IsEmpty())
        return;
    const Size round = focus_->GetBorderRound();
    canvas.PushClip(visible);
    canvas.DrawRoundRect(ring, {Scale(std::max(round.cx, 4) + kFocusRingOutset), Scale(std::max(round.cy, 4) + kFocusRingOutset)},
                         Scale(2), focusRingColour_);
    canvas.PopClip();
}

} // namespace ui
