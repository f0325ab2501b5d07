// Input routing of the paint manager: hot tracking, pressed control, focus,
// keys, wheel, tooltips.
#include "ui/Control.h"
#include "ui/Edit.h"
#include "ui/EventLoop.h"
#include "ui/PaintManager.h"
#include "ui/Platform.h"
#include "ui/WindowHost.h"
#include "ui/WindowImplBase.h"

#include <algorithm>

namespace ui {

namespace {
// StartToolTip arms a timer with this delay. Any hot change, press, wheel, pointer leave or loss
// of window focus calls StopToolTip first, so the tooltip shows only after the pointer rests this
// long on one control.
constexpr uint32_t kToolTipDelayMs = 400;
} // namespace

// Deletions asked for while an event is handled wait until it is over.
class PaintManager::DispatchScope {
public:
    // Scopes nest because every handler below opens one, so dispatchDepth_ counts the dispatches
    // on the stack. Only the outermost destructor flushes.
    explicit DispatchScope(PaintManager& manager) : manager_(manager) { ++manager_.dispatchDepth_; }
    ~DispatchScope()
    {
        // Flushing only at depth zero keeps a control that a handler asked to delete in existence
        // until every enclosing dispatch that might still touch it has returned.
        if (--manager_.dispatchDepth_ == 0)
            manager_.FlushDeletes();
    }
    // A copy would decrement the depth a second time for a single increment.
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    PaintManager& manager_;
};

// Fills the fields every event shares. With no platform installed, the timestamp is left as
// UiEvent initialises it.
UiEvent PaintManager::MakeEvent(EventType type, Control* target, Point pt, uint32_t modifiers) const
{
    UiEvent event;
    event.type = type;
    event.sender = target;
    event.pt = pt;
    event.modifiers = modifiers;
    if (Platform* platform = Platform::Current())
        event.timestamp = platform->Loop().NowMs();
    return event;
}

// A null target is a no-op. The scope makes deletions requested by the target's handler wait until
// the handler returns.
void PaintManager::Dispatch(Control* target, UiEvent& event)
{
    if (!target)
        return;
    DispatchScope scope(*this);
    target->DoEvent(event);
}

// The old control hears PointerLeave before the new one hears PointerEnter. The tooltip is stopped
// before either, so the old control's tooltip cannot appear. The cursor becomes the new control's,
// or an empty name when nothing is hot. A tooltip starts only if the new control has a text or a
// title.
void PaintManager::SetHot(Control* control, Point pt, uint32_t modifiers)
{
    if (control == hot_)
        return;
    DispatchScope scope(*this);
    Control* old = hot_;
    hot_ = control;
    StopToolTip();
    if (old) {
        UiEvent leave = MakeEvent(EventType::PointerLeave, old, pt, modifiers);
        Dispatch(old, leave);
    }
    if (hot_) {
        UiEvent enter = MakeEvent(EventType::PointerEnter, hot_, pt, modifiers);
        Dispatch(hot_, enter);
    }
    if (host_)
        host_->SetCursor(hot_ ? hot_->GetCursor() : std::string());
    if (hot_ && (!hot_->GetToolTip().empty() || !hot_->GetToolTipTitle().empty()))
        StartToolTip(hot_, pt);
}

// While a control is pushed, every move goes to it alone and the hot control stays as it is. This
// way a drag keeps its target even after the pointer leaves the control.
void PaintManager::OnPointerMove(Point pt, uint32_t modifiers)
{
    lastPointer_ = pt;
    UpdateLayout();
    DispatchScope scope(*this);
    if (pushed_) {
        UiEvent move = MakeEvent(EventType::PointerMove, pushed_, pt, modifiers);
        Dispatch(pushed_, move);
        return;
    }
    Control* hit = FindControl(pt);
    SetHot(hit, pt, modifiers);
    if (hit) {
        UiEvent move = MakeEvent(EventType::PointerMove, hit, pt, modifiers);
        Dispatch(hit, move);
    }
}

// During a press the hot control is kept, so the pushed control gets no PointerLeave in the middle
// of a drag. No modifiers are known here, hence 0.
void PaintManager::OnPointerLeave()
{
    if (!pushed_)
        SetHot(nullptr, lastPointer_, 0);
    StopToolTip();
}

// Pointer input hides the keyboard focus ring.
void PaintManager::OnButtonDown(Point pt, uint32_t modifiers)
{
    lastPointer_ = pt;
    UpdateLayout();
    StopToolTip();
    ShowFocusRing(false);
    DispatchScope scope(*this);
    Control* hit = FindControl(pt);
    SetHot(hit, pt, modifiers);
    if (!hit)
        return;
    // Set before SetFocus so that the check below can tell whether the focus handlers replaced or
    // cleared it.
    pushed_ = hit;
    SetFocus(hit);
    if (pushed_ != hit)
        return; // gone while the focus moved
    UiEvent down = MakeEvent(EventType::ButtonDown, hit, pt, modifiers);
    Dispatch(hit, down);
}

// Changes neither the hot control nor the focus. It sets pushed_ so that the ButtonUp that follows
// goes to the same control.
void PaintManager::OnDoubleClick(Point pt, uint32_t modifiers)
{
    lastPointer_ = pt;
    UpdateLayout();
    DispatchScope scope(*this);
    Control* hit = FindControl(pt);
    if (!hit)
        return;
    pushed_ = hit;
    UiEvent event = MakeEvent(EventType::DoubleClick, hit, pt, modifiers);
    Dispatch(hit, event);
}

// The pushed control gets the release even if the pointer has left it. pushed_ is cleared before
// dispatch, so the SetHot at the end is no longer held back by a press.
void PaintManager::OnButtonUp(Point pt, uint32_t modifiers)
{
    lastPointer_ = pt;
    DispatchScope scope(*this);
    Control* target = pushed_ ? pushed_ : FindControl(pt);
    pushed_ = nullptr;
    if (!target)
        return;
    UiEvent up = MakeEvent(EventType::ButtonUp, target, pt, modifiers);
    Dispatch(target, up);
    // The pointer may now be over something else.
    SetHot(FindControl(pt), pt, modifiers);
}

// Sets no pushed_, so the moves of a right drag go to whatever is under the pointer.
void PaintManager::OnRightButtonDown(Point pt, uint32_t modifiers)
{
    lastPointer_ = pt;
    UpdateLayout();
    StopToolTip();
    ShowFocusRing(false);
    DispatchScope scope(*this);
    Control* hit = FindControl(pt);
    if (!hit)
        return;
    SetFocus(hit);
    UiEvent down = MakeEvent(EventType::RightButtonDown, hit, pt, modifiers);
    Dispatch(hit, down);
}

void PaintManager::OnRightButtonUp(Point pt, uint32_t modifiers)
{
    lastPointer_ = pt;
    DispatchScope scope(*this);
    Control* hit = FindControl(pt);
    if (!hit)
        return;
    UiEvent up = MakeEvent(EventType::RightButtonUp, hit, pt, modifiers);
    Dispatch(hit, up);
    // Looked up again because the RightButtonUp handler may have changed or removed controls.
    hit = FindControl(pt);
    if (!hit)
        return;
    UiEvent menu = MakeEvent(EventType::ContextMenu, hit, pt, modifiers);
    // Packs the low 16 bits of x and y as y<<16 | x. For example, {10, 20} gives 0x0014000A, and x
    // = -1 gives 0xFFFF in the low word.
    menu.lParam = static_cast<LParam>((static_cast<uint32_t>(pt.y & 0xFFFF) << 16) | static_cast<uint32_t>(pt.x & 0xFFFF));
    Dispatch(hit, menu);
}

void PaintManager::OnWheel(Point pt, int steps, uint32_t modifiers)
{
    lastPointer_ = pt;
    UpdateLayout();
    StopToolTip();
    Control* hit = FindControl(pt);
    if (!hit)
        return;
    UiEvent wheel = MakeEvent(EventType::Wheel, hit, pt, modifiers);
    // The wheel's step count travels in the key field. Its sign gives the direction.
    wheel.key = steps;
    Dispatch(hit, wheel);
}

void PaintManager::OnKeyDown(int key, uint32_t modifiers)
{
    // The window sees keys first (Escape closing a menu, for one).
    bool handled = false;
    FilterMessage(Msg::KeyDown, static_cast<WParam>(key), static_cast<LParam>(modifiers), handled);
    if (handled)
        return;
    // Tab without Ctrl or Alt cycles the focus, backwards with Shift. The focused control never
    // sees that Tab.
    if (key == Key::Tab && !(modifiers & (Modifier::Control | Modifier::Alt))) {
        MoveFocus(!(modifiers & Modifier::Shift));
        return;
    }
    if (focus_) {
        UiEvent event = MakeEvent(EventType::KeyDown, focus_, lastPointer_, modifiers);
        event.key = key;
        Dispatch(focus_, event);
    }
    // Escape answers a dialog with "cancel", whatever has the focus.
    if (key == Key::Escape && window_ && window_->IsModal())
        window_->Close(WindowImplBase::kCancelCode);
}

// With no focused control, key releases and text go nowhere. Empty text is dropped.
void PaintManager::OnKeyUp(int key, uint32_t modifiers)
{
    if (!focus_)
        return;
    UiEvent event = MakeEvent(EventType::KeyUp, focus_, lastPointer_, modifiers);
    event.key = key;
    Dispatch(focus_, event);
}

void PaintManager::OnChar(const std::string& text)
{
    if (!focus_ || text.empty())
        return;
    UiEvent event = MakeEvent(EventType::Char, focus_, lastPointer_, 0);
    event.text = text;
    Dispatch(focus_, event);
}

bool PaintManager::OnPhysicalKey(const PhysicalKey& key)
{
    // The copy keeps the loop valid while watchers are removed. The find skips any watcher removed
    // earlier in this loop. The first watcher that returns true stops the rest.
    DispatchScope scope(*this);
    // A watcher may remove itself (or another) while it handles the key.
    const std::vector<KeyWatcher*> watchers = keyWatchers_;
    for (KeyWatcher* watcher : watchers)
        if (std::find(keyWatchers_.begin(), keyWatchers_.end(), watcher) != keyWatchers_.end() &&
            watcher->OnPhysicalKey(key))
            return true;
    return false;
}

void PaintManager::OnPhysicalButton(const PhysicalButton& button)
{
    DispatchScope scope(*this);
    const std::vector<KeyWatcher*> watchers = keyWatchers_;
    // Unlike keys, every remaining watcher hears each button. None can consume it.
    for (KeyWatcher* watcher : watchers)
        if (std::find(keyWatchers_.begin(), keyWatchers_.end(), watcher) != keyWatchers_.end())
            watcher->OnPhysicalButton(button);
}

void PaintManager::AddKeyWatcher(KeyWatcher* watcher)
{
    // Null and duplicates are ignored, so a watcher added twice still hears each key once.
    if (watcher && std::find(keyWatchers_.begin(), keyWatchers_.end(), watcher) == keyWatchers_.end())
        keyWatchers_.push_back(watcher);
}

void PaintManager::RemoveKeyWatcher(KeyWatcher* watcher)
{
    // Removes every occurrence. An absent watcher is a no-op.
    std::erase(keyWatchers_, watcher);
}

void PaintManager::OnWindowFocus(bool focused)
{
    // Only losing the window focus matters here: it hides a pending or shown tooltip.
    if (!focused)
        StopToolTip();
}

// Sends the full sequence. The move comes first, so the hot change and PointerEnter precede the
// press.
void PaintManager::Click(Point pt)
{
    OnPointerMove(pt);
    OnButtonDown(pt);
    OnButtonUp(pt);
}

// Layout is updated first so that the rectangle is current. The click lands at its centre, so rc
// {10, 20, 110, 60} clicks (60, 40). That point is hit-tested, so the control on top there
// receives the click.
bool PaintManager::ClickControl(Control* control)
{
    UpdateLayout();
    if (!control || !control->IsVisible())
        return false;
    const Rect& rc = control->GetPos();
    Click({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    return true;
}

void PaintManager::SetFocus(Control* control)
{
    if (control == focus_)
        return;
    DispatchScope scope(*this);
    // The ring lies outside the control: its area is repainted too.
    if (focusRingShown_)
        InvalidateFocusRing();
    Control* old = focus_;
    // Cleared before KillFocus, so the old control's handler already sees no focus. The manager is
    // then left with no focus if the new control is null, hidden or disabled.
    focus_ = nullptr;
    if (old) {
        // The native editor hands its text back before the edit hears it lost the focus.
        if (host_ && host_->EditingControl() == old)
            host_->EndTextEdit(true);
        UiEvent kill = MakeEvent(EventType::KillFocus, old, lastPointer_, 0);
        Dispatch(old, kill);
    }
    if (!control || !control->IsVisible() || !control->IsEnabled())
        return;
    focus_ = control;
    UiEvent set = MakeEvent(EventType::SetFocus, control, lastPointer_, 0);
    Dispatch(control, set);
    // The SetFocus handler may itself move the focus, so this checks again. Only an Edit that is
    // not read-only gets the native editor.
    if (focus_ == control && host_)
        if (auto* edit = dynamic_cast<Edit*>(control); edit && !edit->IsReadOnly())
            host_->BeginTextEdit(*edit);
}

void PaintManager::StartToolTip(Control* control, Point pt)
{
    Platform* platform = Platform::Current();
    if (!platform || !host_)
        return;
    toolTipControl_ = control;
    // The timer holds a weak reference to self_, so a firing after the manager is gone, or after
    // *self_ is nulled, does nothing.
    std::weak_ptr<PaintManager*> weak = self_;
    toolTipTimer_ = platform->Loop().StartTimer(kToolTipDelayMs, [weak, pt] {
        auto alive = weak.lock();
        if (!alive || !*alive)
            return;
        PaintManager* manager = *alive;
        // The timer is stopped at its first firing, so the tooltip is shown once. toolTipControl_
        // is read at firing time, so a StopToolTip that ran in between cancels it.
        Platform::Current()->Loop().StopTimer(manager->toolTipTimer_);
        manager->toolTipTimer_ = 0;
        if (manager->toolTipControl_ && manager->host_) {
            manager->host_->ShowToolTip(manager->toolTipControl_->GetToolTipTitle(),
                                        manager->toolTipControl_->GetToolTip(), pt);
            manager->toolTipShown_ = true;
        }
    });
}

void PaintManager::StopToolTip()
{
    // Can be called repeatedly. It hides the tooltip only if one was shown, then forgets the
    // control.
    if (toolTipTimer_) {
        if (Platform* platform = Platform::Current())
            platform->Loop().StopTimer(toolTipTimer_);
        toolTipTimer_ = 0;
    }
    if (toolTipShown_ && host_)
        host_->HideToolTip();
    toolTipShown_ = false;
    toolTipControl_ = nullptr;
}

} // namespace ui
