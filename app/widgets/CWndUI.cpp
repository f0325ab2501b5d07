/*
 * Moves a registered toolkit window onto the control's rectangle on screen, and matches its
 * visibility to the control's. This runs after attaching a window and after each position or
 * visibility change.
 */
#include "app/widgets/CWndUI.h"

#include "ui/PaintManager.h"
#include "ui/WindowImplBase.h"
#include "ui/WindowRegistry.h"

void CWndUI::Attach(ui::WindowHandle window)
{
    window_ = window;
    Follow();
}

void CWndUI::SetPos(const ui::Rect& rect)
{
    Control::SetPos(rect);
    Follow();
}

void CWndUI::SetVisible(bool visible)
{
    Control::SetVisible(visible);
    Follow();
}

void CWndUI::SetInternVisible(bool visible)
{
    Control::SetInternVisible(visible);
    Follow();
}

void CWndUI::Follow()
{
    ui::WindowImplBase* kept = ui::WindowRegistry::Instance().Find(window_);
    ui::WindowImplBase* paint = manager_ ? manager_->GetWindow() : nullptr;
    // A handle the registry does not know, or a control not yet in a painted window, is left
    // alone.
    if (!kept || !paint)
        return;
    // Every toolkit window is a top-level one: the rectangle goes to the screen.
    const ui::Point origin = paint->ClientToScreen({pos_.left, pos_.top});
    // For example, a control at (10,20) sized 100×30, in a client area whose origin is at
    // (200,300) on screen, gives (210,320,310,350).
    kept->MoveWindow({origin.x, origin.y, origin.x + pos_.Width(), origin.y + pos_.Height()});
    kept->ShowWindow(IsVisible(), false);
}
