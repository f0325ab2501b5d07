/*
 * Runs a skinned window's life on the installed platform. CreateWith registers the object for a
 * handle, makes the native host and sends Msg::Create, whose default handling (OnCreate) builds
 * the skin layout into the paint manager and then calls InitWindow. Every later message passes
 * through DispatchMessage, which offers it to the paint manager's filters before HandleMessage.
 * Close posts Msg::Close, which leads to DestroyWindow: that unregisters the handle, stops the
 * timers, drops the host, ends a running ShowModal with the close code and calls OnFinalMessage
 * last. Timers and posted messages reach the window only by looking its handle up in the registry,
 * so they are dropped once it is unregistered.
 */
#include "ui/WindowImplBase.h"

#include "base/Trace.h"
#include "ui/Control.h"
#include "ui/EventLoop.h"
#include "ui/LayoutBuilder.h"
#include "ui/Platform.h"
#include "ui/ResourceManager.h"
#include "ui/WindowRegistry.h"

namespace ui {

WindowImplBase::WindowImplBase() = default;

WindowImplBase::~WindowImplBase()
{
    // Unregistering means queued timer ticks and posted messages look the handle up, find nothing
    // and are dropped instead of reaching a deleted object.
    if (handle_) {
        // Deleted without being destroyed first: no final message then.
        WindowHandle handle = handle_;
        handle_ = {};
        WindowRegistry::Instance().Unregister(handle);
        for (auto& [id, timer] : timers_)
            if (Platform* platform = Platform::Current())
                platform->Loop().StopTimer(timer);
    }
    // Detaches the paint manager from this object and from the host before the host is released.
    manager_.Init(nullptr, nullptr);
    host_.reset();
}

WindowHandle WindowImplBase::Create(WindowHandle owner, const std::string& title, uint32_t style, uint32_t exStyle,
                                    int x, int y, int width, int height)
{
    WindowCreateInfo info;
    info.owner = owner;
    info.title = title;
    info.style = style;
    info.exStyle = exStyle;
    // Width and height become the right and bottom edges: x 10 with width 300 gives left 10 and
    // right 310.
    info.rect = {x, y, x + width, y + height};
    return CreateWith(info);
}

WindowHandle WindowImplBase::CreatePopup(WindowHandle owner, const Rect& screenRect)
{
    WindowCreateInfo info;
    info.owner = owner;
    info.style = WindowStyle::Popup;
    // Popups are owned tool windows kept above others; the popup flag goes to the host along with
    // the rest of info.
    info.exStyle = WindowExStyle::ToolWindow | WindowExStyle::TopMost;
    info.rect = screenRect;
    info.popup = true;
    return CreateWith(info);
}

WindowHandle WindowImplBase::CreateWith(const WindowCreateInfo& info)
{
    Platform* platform = Platform::Current();
    // Without a platform, or when this object already has a window, a null handle is returned and
    // the existing window is left as it is.
    if (!platform || handle_) {
        Trace("window %s: cannot be created", GetWindowClassName().c_str());
        return {};
    }
    owner_ = info.owner;
    title_ = info.title;
    destroyed_ = false;
    // Registered before the host is made and Msg::Create is sent, because DispatchMessage drops
    // every message while handle_ is null.
    handle_ = WindowRegistry::Instance().Register(this);
    host_ = platform->CreateWindowHost(*this, info);
    manager_.Init(this, host_.get());
    manager_.SetClientSize({info.rect.Width(), info.rect.Height()});
    DispatchMessage(Msg::Create, 0, 0);
    // A Create handler may have destroyed the window, which clears handle_; then nothing is shown
    // and a null handle is returned.
    if (!handle_)
        return {};
    if (info.style & WindowStyle::Visible)
        ShowWindow(true, !(info.exStyle & WindowExStyle::NoActivate));
    return handle_;
}

LResult WindowImplBase::OnCreate()
{
    // The window becomes the tag factory, notification receiver and message filter before the
    // layout is built, so the builder and the first messages already reach it.
    manager_.SetFactoryCallback(this);
    manager_.AddNotifier(this);
    manager_.AddMessageFilter(this);
    const std::string skin = GetSkinFile();
    if (!skin.empty()) {
        LayoutBuilder builder;
        Control* root = builder.Build(skin, &manager_, this);
        if (!root)
            Trace("window %s: layout %s built nothing", GetWindowClassName().c_str(), skin.c_str());
        // Creation goes on even when the build gives no root; whatever came back is attached.
        manager_.AttachRoot(root);
        const Size size = manager_.GetInitSize();
        // The layout's initial size applies only when both sides are positive, and goes through
        // the paint manager's Scale first.
        if (size.cx > 0 && size.cy > 0)
            ResizeClient(manager_.Scale(size.cx), manager_.Scale(size.cy));
    }
    InitWindow();
    return 0;
}

LResult WindowImplBase::OnSysCommand(WParam command)
{
    if (!host_)
        return 0;
    // The low four bits are masked off, so commands differing only there are handled alike.
    switch (command & 0xFFF0) {
    case SysCommand::Minimize:
        host_->Minimize();
        break;
    case SysCommand::Maximize:
        host_->Maximize();
        break;
    case SysCommand::Restore:
        // Restoring a hidden window shows and activates it first.
        if (!host_->IsVisible())
            host_->Show(true, true);
        host_->Restore();
        break;
    case SysCommand::Close:
        Close(0);
        break;
    default:
        break;
    }
    return 0;
}

LResult WindowImplBase::HandleMessage(MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case Msg::Create:
        return OnCreate();
    case Msg::Close:
        // Kept for DestroyWindow, which hands it to a waiting ShowModal.
        closeCode_ = static_cast<int>(wParam);
        DestroyWindow();
        return 0;
    case Msg::SysCommand:
        return OnSysCommand(wParam);
    case Msg::DpiChanged: {
        // Only the low 16 bits of wParam carry the DPI; a non-null lParam points to a rectangle
        // the window moves to.
        manager_.SetDpi(static_cast<int>(wParam & 0xFFFF));
        if (const auto* suggested = reinterpret_cast<const Rect*>(lParam))
            MoveWindow(*suggested);
        return 0;
    }
    default:
        return 0;
    }
}

LResult WindowImplBase::DispatchMessage(MessageId message, WParam wParam, LParam lParam)
{
    if (!handle_)
        return 0;
    bool handled = false;
    // A filter that sets handled decides the result and HandleMessage is not called.
    LResult result = manager_.FilterMessage(message, wParam, lParam, handled);
    if (handled)
        return result;
    return HandleMessage(message, wParam, lParam);
}

void WindowImplBase::ShowWindow(bool show, bool activate)
{
    if (host_)
        host_->Show(show, activate);
}

int WindowImplBase::ShowModal()
{
    Platform* platform = Platform::Current();
    if (!platform || !handle_)
        return -1;
    // Shared with the loop's predicate, so the predicate and the return below can still read it
    // after this window has been deleted in OnFinalMessage.
    auto modal = std::make_shared<ModalState>();
    modal_ = modal;
    // Copied to a local because members may not be read after the loop.
    const WindowHandle owner = owner_;
    if (WindowImplBase* ownerWindow = WindowRegistry::Instance().Find(owner))
        ownerWindow->EnableWindow(false);
    ShowWindow(true, true);
    // When the loop returns without ended set, ShowModal answers -1.
    platform->Loop().RunUntil([modal] { return modal->ended; });
    // This object may be gone now (deleted in OnFinalMessage).
    if (WindowImplBase* ownerWindow = WindowRegistry::Instance().Find(owner)) {
        ownerWindow->EnableWindow(true);
        if (ownerWindow->GetHost())
            ownerWindow->GetHost()->Activate();
    }
    return modal->ended ? modal->code : -1;
}

void WindowImplBase::Close(int code)
{
    if (handle_)
        PostMessage(handle_, Msg::Close, static_cast<WParam>(code), 0);
}

void WindowImplBase::DestroyWindow()
{
    // destroyed_ is set before Msg::Destroy is handled, so a second call, including one from
    // inside the Destroy handler, does nothing.
    if (!handle_ || destroyed_)
        return;
    const WindowHandle handle = handle_;
    // Senders waiting on this window get 0 now, before the window's own
    // clean-up (which may wait for those senders' threads).
    WindowRegistry::Instance().Unregister(handle);
    destroyed_ = true;
    // Msg::Destroy goes straight to HandleMessage, past the filters, while the host and paint
    // manager still exist.
    HandleMessage(Msg::Destroy, 0, 0);
    if (Platform* platform = Platform::Current())
        for (auto& [id, timer] : timers_)
            platform->Loop().StopTimer(timer);
    timers_.clear();
    if (host_)
        host_->Show(false, false);
    manager_.Init(this, nullptr);
    host_.reset();
    handle_ = {};
    // The modal state is ended only after the window is torn down, and reset so IsModal answers
    // false from then on.
    if (modal_) {
        modal_->ended = true;
        modal_->code = closeCode_;
        modal_.reset();
    }
    // Called last with the saved handle because the object may delete itself here; no member is
    // touched after it.
    OnFinalMessage(handle);
}

void WindowImplBase::CenterWindow()
{
    Platform* platform = Platform::Current();
    if (!platform || !host_)
        return;
    Rect rect = host_->GetRect();
    Rect area;
    // Centres over a visible owner, otherwise over the work area of the screen nearest the window.
    if (WindowImplBase* owner = WindowRegistry::Instance().Find(owner_); owner && owner->IsVisible())
        area = owner->GetWindowRect();
    else
        area = platform->ScreenNearest(rect).workArea;
    // Example: an area from 0 and 1920 wide with an 800-wide window gives left 560.
    const int left = area.left + (area.Width() - rect.Width()) / 2;
    const int top = area.top + (area.Height() - rect.Height()) / 2;
    MoveWindow({left, top, left + rect.Width(), top + rect.Height()});
}

void WindowImplBase::MoveWindow(const Rect& screenRect)
{
    if (!host_)
        return;
    host_->SetRect(screenRect);
    // The client size is set to the whole window rectangle's size.
    manager_.SetClientSize({screenRect.Width(), screenRect.Height()});
}

void WindowImplBase::ResizeClient(int width, int height)
{
    Rect rect = GetWindowRect();
    // Keeps the top-left corner and sets the right and bottom edges from it.
    MoveWindow({rect.left, rect.top, rect.left + width, rect.top + height});
}

Rect WindowImplBase::GetWindowRect() const { return host_ ? host_->GetRect() : Rect{}; }

Point WindowImplBase::ClientToScreen(Point pt) const
{
    Rect rect = GetWindowRect();
    // The client origin is taken as the window rectangle's top-left.
    return {pt.x + rect.left, pt.y + rect.top};
}

void WindowImplBase::SetWindowTitle(const std::string& title)
{
    title_ = title;
    if (host_)
        host_->SetTitle(title);
}

void WindowImplBase::SetIcon(const std::string& imageFile)
{
    if (host_)
        host_->SetIcon(ResourceManager::Instance().ResolvePath(imageFile));
}

bool WindowImplBase::IsVisible() const { return host_ && host_->IsVisible(); }

bool WindowImplBase::IsMinimized() const { return host_ && host_->IsMinimized(); }

bool WindowImplBase::IsMaximized() const { return host_ && host_->IsMaximized(); }

void WindowImplBase::SetTopMost(bool topMost)
{
    if (host_)
        host_->SetTopMost(topMost);
}

void WindowImplBase::EnableWindow(bool enabled)
{
    enabled_ = enabled;
    if (host_)
        host_->SetEnabled(enabled);
}

bool WindowImplBase::SetTimer(uint32_t id, uint32_t ms)
{
    Platform* platform = Platform::Current();
    if (!platform || !handle_)
        return false;
    // Stopping an existing timer of the same id first makes a repeated SetTimer restart the period
    // rather than run two timers.
    KillTimer(id);
    const WindowHandle handle = handle_;
    // The callback holds the handle, not this, and looks the window up on each tick, so a tick
    // after destruction does nothing.
    timers_[id] = platform->Loop().StartTimer(ms, [handle, id] {
        if (WindowImplBase* window = WindowRegistry::Instance().Find(handle))
            window->DispatchMessage(Msg::Timer, id, 0);
    });
    return true;
}

bool WindowImplBase::KillTimer(uint32_t id)
{
    auto it = timers_.find(id);
    if (it == timers_.end())
        return false;
    if (Platform* platform = Platform::Current())
        platform->Loop().StopTimer(it->second);
    timers_.erase(it);
    return true;
}

bool WindowImplBase::ApplyDpi(int dpi)
{
    const int old = manager_.GetDpi();
    // Taken first: the new DPI's minimum size may already have grown the
    // window on the host.
    const Rect rect = GetWindowRect();
    if (!manager_.SetDpi(dpi))
        return false;
    // Integer scaling, multiplied before dividing: 400 pixels wide going from DPI 96 to 144
    // becomes 400 * 144 / 96 = 600.
    if (old != dpi && host_)
        ResizeClient(rect.Width() * dpi / old, rect.Height() * dpi / old);
    return true;
}

} // namespace ui
