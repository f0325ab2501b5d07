/*
 * Implements the per-window manager. A static registry lists every live instance, and self_ lets
 * loop tasks and timers detect that their manager is gone. Layout is lazy: NeedUpdate marks and
 * invalidates, and Paint runs UpdateLayout. Notifications raise dispatchDepth_, and ScheduleDelete
 * defers deletions until no dispatch is running. Control timers map onto event-loop timers, and
 * calls made off the loop thread are posted to it.
 */
#include "ui/PaintManager.h"

#include "base/Trace.h"
#include "ui/AttributeValue.h"
#include "ui/Canvas.h"
#include "ui/Container.h"
#include "ui/Edit.h"
#include "ui/EventLoop.h"
#include "ui/Option.h"
#include "ui/Platform.h"
#include "ui/ResourceManager.h"
#include "ui/WindowHost.h"
#include "ui/WindowImplBase.h"

#include <algorithm>
#include <mutex>

namespace ui {

namespace {
// A function-local static, filled by constructors in construction order and emptied by
// destructors.
std::vector<PaintManager*>& Live()
{
    static std::vector<PaintManager*> managers;
    return managers;
}
} // namespace

// Posted tasks hold only a weak copy of self_. They act only if it still locks and the pointer
// inside is non-null.
PaintManager::PaintManager() : self_(std::make_shared<PaintManager*>(this)) { Live().push_back(this); }

PaintManager::~PaintManager()
{
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    *self_ = nullptr;
    StopToolTip();
    // root_ is cleared before the delete, so nothing reached during the tree's destruction finds
    // the tree still attached.
    Control* root = root_;
    root_ = nullptr;
    delete root;
    // Deletes controls that ScheduleDelete queued and no flush has reached yet.
    FlushDeletes();
    if (Platform* platform = Platform::Current())
        for (const TimerEntry& timer : timers_)
            platform->Loop().StopTimer(timer.loopTimer);
}

void PaintManager::ForEach(const std::function<void(PaintManager&)>& visit)
{
    // Iterates a copy, so managers created during a visit are not visited in this pass.
    std::vector<PaintManager*> copy = Live();
    for (PaintManager* manager : copy)
        visit(*manager);
}

void PaintManager::Init(WindowImplBase* window, WindowHost* host)
{
    window_ = window;
    host_ = host;
}

WindowHandle PaintManager::GetHandle() const { return window_ ? window_->GetHandle() : WindowHandle{}; }

bool PaintManager::AttachRoot(Control* root)
{
    // Attaching the same root again changes nothing. It reports true only when that root is
    // non-null.
    if (root_ == root)
        return root != nullptr;
    Control* old = root_;
    // Pointers into the old tree are dropped before it is queued for deletion.
    focus_ = hot_ = pushed_ = nullptr;
    StopToolTip();
    root_ = root;
    // The old root is deferred, not deleted, since the caller may still be running inside it.
    if (old)
        ScheduleDelete(old);
    if (!root_)
        return false;
    root_->SetManager(this, nullptr, true);
    NeedUpdate();
    return true;
}

void PaintManager::SetClientSize(Size size)
{
    if (size == clientSize_)
        return;
    clientSize_ = size;
    NeedUpdate();
}

void PaintManager::NeedUpdate()
{
    // While UpdateLayout positions the tree, requests caused by SetPos are ignored, so the layout
    // just done is not marked dirty again.
    if (inLayout_)
        return;
    needUpdate_ = true;
    Invalidate();
}

void PaintManager::UpdateLayout()
{
    if (!needUpdate_ || !root_)
        return;
    inLayout_ = true;
    needUpdate_ = false;
    // The root always fills the client area from the origin.
    root_->SetPos({0, 0, clientSize_.cx, clientSize_.cy});
    inLayout_ = false;
}

void PaintManager::Invalidate() { Invalidate({0, 0, clientSize_.cx, clientSize_.cy}); }

void PaintManager::Invalidate(const Rect& rect)
{
    // Rectangles are clipped to the client area, and empty results are dropped. dirty_ keeps
    // growing as a union until Paint resets it.
    Rect clipped = rect.Intersect({0, 0, clientSize_.cx, clientSize_.cy});
    if (clipped.IsEmpty())
        return;
    dirty_ = dirty_.Union(clipped);
    if (host_)
        host_->Invalidate(clipped);
}

void PaintManager::SetMinInfo(Size size)
{
    minInfo_ = size;
    if (host_)
        host_->WindowAttributesChanged();
}

void PaintManager::SetMaxInfo(Size size)
{
    maxInfo_ = size;
    if (host_)
        host_->WindowAttributesChanged();
}

void PaintManager::SetCaptionRect(const Rect& rect)
{
    caption_ = rect;
    if (host_)
        host_->WindowAttributesChanged();
}

void PaintManager::SetSizeBox(const Rect& rect)
{
    sizeBox_ = rect;
    if (host_)
        host_->WindowAttributesChanged();
}

void PaintManager::SetDefaultTextColor(uint32_t normal, uint32_t disabled)
{
    defaultTextColor_ = normal;
    defaultDisabledColor_ = disabled;
}

bool PaintManager::SetDpi(int dpi)
{
    // 144 is accepted, while 200 returns false and leaves dpi_ untouched. Setting the current
    // value returns true without relayout.
    if (dpi < 48 || dpi > 192)
        return false;
    if (dpi == dpi_)
        return true;
    dpi_ = dpi;
    // The window's minimum and maximum sizes are scaled: the host must learn
    // them again, or a window could be shrunk below what its layout needs.
    if (host_)
        host_->WindowAttributesChanged();
    NeedUpdate();
    return true;
}

// The product is taken in 64 bits and integer division truncates. For example, 10 at 144 DPI gives
// 1440/96 = 15, and 7 at 120 DPI gives 840/96 = 8 from 8.75.
int PaintManager::Scale(int value) const { return ClampCoordinate(static_cast<long long>(value) * dpi_ / 96); }

void PaintManager::SetAllDpi(int dpi)
{
    // Windows scale their size with their contents.
    ForEach([dpi](PaintManager& manager) {
        // Managers with both a window and a host resize through ApplyDpi, while headless ones only
        // change their DPI.
        if (manager.window_ && manager.host_)
            manager.window_->ApplyDpi(dpi);
        else
            manager.SetDpi(dpi);
    });
}

void PaintManager::AddNotifier(NotifyReceiver* receiver)
{
    // Adding a receiver twice has no effect, so each one is notified once per notification.
    if (std::find(notifiers_.begin(), notifiers_.end(), receiver) == notifiers_.end())
        notifiers_.push_back(receiver);
}

void PaintManager::RemoveNotifier(NotifyReceiver* receiver)
{
    notifiers_.erase(std::remove(notifiers_.begin(), notifiers_.end(), receiver), notifiers_.end());
}

void PaintManager::SendNotify(Control* sender, std::string_view type, WParam wParam, LParam lParam)
{
    Notification notification;
    notification.type = std::string(type);
    notification.sender = sender;
    notification.wParam = wParam;
    notification.lParam = lParam;
    notification.pt = lastPointer_;
    SendNotify(notification);
}

void PaintManager::SendNotify(Notification& notification)
{
    // The timestamp is filled only when a platform exists.
    if (Platform* platform = Platform::Current())
        notification.timestamp = platform->Loop().NowMs();
    // Deletions requested by receivers wait until the outermost dispatch ends, so nested
    // SendNotify calls do not flush.
    ++dispatchDepth_;
    // Iterates a copy. A receiver removed during the dispatch fails the find check and is skipped,
    // and one added during it is not called until the next notification.
    std::vector<NotifyReceiver*> receivers = notifiers_;
    for (NotifyReceiver* receiver : receivers)
        if (std::find(notifiers_.begin(), notifiers_.end(), receiver) != notifiers_.end())
            receiver->Notify(notification);
    if (--dispatchDepth_ == 0)
        FlushDeletes();
}

void PaintManager::AddMessageFilter(MessageFilter* filter)
{
    if (std::find(filters_.begin(), filters_.end(), filter) == filters_.end())
        filters_.push_back(filter);
}

void PaintManager::RemoveMessageFilter(MessageFilter* filter)
{
    filters_.erase(std::remove(filters_.begin(), filters_.end(), filter), filters_.end());
}

LResult PaintManager::FilterMessage(MessageId message, WParam wParam, LParam lParam, bool& handled)
{
    // The first filter that sets handled decides the result. If no filter sets it, the result is
    // 0.
    std::vector<MessageFilter*> filters = filters_;
    for (MessageFilter* filter : filters) {
        LResult result = filter->MessageHandler(message, wParam, lParam, handled);
        if (handled)
            return result;
    }
    return 0;
}

bool PaintManager::SetTimer(Control* control, uint32_t id, uint32_t ms)
{
    Platform* platform = Platform::Current();
    if (!platform || !control)
        return false;
    EventLoop& loop = platform->Loop();
    // Off the loop thread the request is posted and true is returned at once. The task sets the
    // timer only if the manager is alive and the control is still in its tree.
    if (!loop.IsLoopThread()) {
        std::weak_ptr<PaintManager*> weak = self_;
        loop.Post([weak, control, id, ms] {
            auto alive = weak.lock();
            if (alive && *alive && (*alive)->IsInTree(control))
                (*alive)->SetTimer(control, id, ms);
        });
        return true;
    }
    // Killing first means a control and id pair has one timer at most, and a new call restarts it
    // with the new period.
    KillTimer(control, id);
    std::weak_ptr<PaintManager*> weak = self_;
    uint64_t loopTimer = loop.StartTimer(ms, [weak, control, id] {
        auto alive = weak.lock();
        if (!alive || !*alive)
            return;
        PaintManager* manager = *alive;
        // Each tick dispatches a Timer event carrying the id in wParam, at the last pointer
        // position. It does nothing once the manager is gone.
        UiEvent event = manager->MakeEvent(EventType::Timer, control, manager->lastPointer_, 0);
        event.wParam = id;
        manager->Dispatch(control, event);
    });
    timers_.push_back({control, id, loopTimer});
    return true;
}

bool PaintManager::KillTimer(Control* control, uint32_t id)
{
    Platform* platform = Platform::Current();
    // An off-thread kill is posted and reports true whether or not such a timer exists.
    if (platform && !platform->Loop().IsLoopThread()) {
        std::weak_ptr<PaintManager*> weak = self_;
        platform->Loop().Post([weak, control, id] {
            auto alive = weak.lock();
            if (alive && *alive)
                (*alive)->KillTimer(control, id);
        });
        return true;
    }
    // Stops the loop timer and removes the first entry matching both control and id, returning
    // false when none exists.
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->control == control && it->id == id) {
            if (platform)
                platform->Loop().StopTimer(it->loopTimer);
            timers_.erase(it);
            return true;
        }
    }
    return false;
}

void PaintManager::KillTimers(Control* control)
{
    Platform* platform = Platform::Current();
    // erase returns the next iterator, so every entry for the control is removed in one pass.
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->control == control) {
            if (platform)
                platform->Loop().StopTimer(it->loopTimer);
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
}

bool PaintManager::HasTimer(Control* control, uint32_t id) const
{
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const TimerEntry& t) { return t.control == control && t.id == id; });
}

void PaintManager::Paint(Canvas& canvas, const Rect& area)
{
    // "windowinit" goes out before the first layout, so handlers can still change the tree before
    // it is positioned.
    if (!painted_) {
        painted_ = true;
        if (root_)
            SendNotify(root_, "windowinit");
    }
    UpdateLayout();
    Rect clip = area.Intersect({0, 0, clientSize_.cx, clientSize_.cy});
    // The dirty area is reset even when nothing is painted.
    dirty_ = {};
    if (!root_ || clip.IsEmpty())
        return;
    canvas.PushClip(clip);
    root_->DoPaint(canvas, clip);
    // The focus ring is drawn after the tree so it sits on top, inside the same clip.
    PaintFocusRing(canvas);
    canvas.PopClip();
}

bool PaintManager::IsInTree(const Control* control) const
{
    if (!root_ || !control)
        return false;
    // A full search of the tree, comparing pointers.
    return root_->FindIf([control](Control* c) { return c == control; }) != nullptr;
}

void PaintManager::ReapControl(Control* control)
{
    if (focus_ == control)
        focus_ = nullptr;
    if (hot_ == control)
        hot_ = nullptr;
    if (pushed_ == control)
        pushed_ = nullptr;
    if (toolTipControl_ == control)
        StopToolTip();
    if (host_ && host_->EditingControl() == control)
        host_->EndTextEdit(false);
    // Unlike ControlHidden, reaping also kills the control's timers and ends a native text edit on
    // it.
    KillTimers(control);
}

void PaintManager::ReapSubtree(Control* control)
{
    // The callback always returns false, so FindIf goes on through every control of the subtree.
    control->FindIf([this](Control* c) {
        ReapControl(c);
        return false;
    });
}

void PaintManager::ControlHidden(Control* control)
{
    // A hidden control keeps its timers but loses focus, hot and capture.
    control->FindIf([this](Control* c) {
        if (focus_ == c)
            SetFocus(nullptr);
        if (hot_ == c)
            hot_ = nullptr;
        if (pushed_ == c)
            pushed_ = nullptr;
        if (toolTipControl_ == c)
            StopToolTip();
        return false;
    });
}

void PaintManager::ScheduleDelete(Control* control)
{
    if (!control)
        return;
    // The subtree is reaped and detached at once, so no input, timer or focus reaches it while it
    // waits for deletion.
    ReapSubtree(control);
    control->SetManager(nullptr, nullptr, false);
    doomed_.push_back(control);
    // Inside a dispatch, the end of SendNotify performs the flush.
    if (dispatchDepth_ > 0)
        return;
    Platform* platform = Platform::Current();
    // Without a platform, which is the headless case, deletion is immediate.
    if (!platform) {
        FlushDeletes();
        return;
    }
    // Outside of an event the caller may still be inside the control's own
    // code (a program call that notified): delete from the loop.
    if (!flushPosted_) {
        flushPosted_ = true;
        std::weak_ptr<PaintManager*> weak = self_;
        platform->Loop().Post([weak] {
            auto alive = weak.lock();
            if (alive && *alive) {
                (*alive)->flushPosted_ = false;
                if ((*alive)->dispatchDepth_ == 0)
                    (*alive)->FlushDeletes();
            }
        });
    }
}

void PaintManager::FlushDeletes()
{
    // Loops because deleting controls may queue more. The swap lets new entries land in a fresh
    // doomed_ while the batch is deleted.
    while (!doomed_.empty()) {
        std::vector<Control*> batch;
        batch.swap(doomed_);
        for (Control* control : batch)
            delete control;
    }
}

bool PaintManager::IsHostEditing(const Edit* edit) const { return host_ && edit && host_->EditingControl() == edit; }

void PaintManager::EditTextChanged(Edit* edit)
{
    // Text changes reach the host only while its native editor is editing this Edit.
    if (IsHostEditing(edit))
        host_->UpdateTextEdit(*edit);
}

} // namespace ui
