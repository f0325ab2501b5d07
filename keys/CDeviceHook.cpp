/*
 * Receives key and button events from the running backend's reader thread and turns them into
 * Delivery objects. Each Delivery carries the capture number, the target window and the registered
 * message. Deliver then hands each one to the UI thread and blocks the reader until it has been
 * handled. The Shared block is held by shared_ptr, both by the hook and by every posted task. Its
 * lock guards the capture number, and every Start and Stop bumps that number, so any event stamped
 * with an older number is neither sent nor waited on. Start must have run before events are
 * accepted.
 */
#include "keys/CDeviceHook.h"

#include "base/Trace.h"
#include "keys/InputHookMessages.h"
#include "keys/LinuxKeyCodes.h"
#include "ui/Platform.h"
#include "ui/WindowRegistry.h"

#include <chrono>

namespace {

constexpr uint32_t kLinuxLeftAlt = 56;
constexpr uint32_t kLinuxRightAlt = 100;

// Gives 0 for a number with no message name. The hook treats 0 as "do not report this kind".
ui::MessageId MessageOf(int number)
{
    const std::string_view name = InputHookMessages::Name(number);
    return name.empty() ? 0 : ui::RegisterWindowMessage(name);
}

// Uses the event loop's clock when a platform exists, else steady_clock milliseconds.
uint64_t LoopClock()
{
    if (ui::Platform* platform = ui::Platform::Current())
        return platform->Loop().NowMs();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// With no platform, every thread counts as the loop thread, so deliveries are handled inline.
bool OnLoopThread()
{
    ui::Platform* platform = ui::Platform::Current();
    return !platform || platform->Loop().IsLoopThread();
}

} // namespace

// One event on its way to the UI thread; it owns the record the message's
// lParam points at.
struct CDeviceHook::Delivery {
    // The capture number at creation; Handle and Deliver compare it with the current one to drop
    // stale events.
    uint64_t capture = 0;
    ui::WindowHandle window;
    ui::MessageId message = 0;
    uint32_t wParam = 0;
    HookKeyRecord key;
    HookMouseRecord mouse;
    bool isKey = true;
    // Set under the shared lock by Handle; Deliver waits on it.
    bool done = false;
};

CDeviceHook::CDeviceHook(std::vector<std::unique_ptr<InputHookBackend>> backends, Clock clock)
    : backends_(std::move(backends)), clock_(clock ? std::move(clock) : Clock(LoopClock))
{
}

// Wraps the single backend in a one-element vector and delegates.
CDeviceHook::CDeviceHook(std::unique_ptr<InputHookBackend> backend, Clock clock)
    : CDeviceHook(
          [&] {
              std::vector<std::unique_ptr<InputHookBackend>> backends;
              backends.push_back(std::move(backend));
              return backends;
          }(),
          std::move(clock))
{
}

CDeviceHook::~CDeviceHook()
{
    Stop();
}

int CDeviceHook::Start(int mode, ui::WindowHandle window, bool useKeyboardHook, bool useDllHook)
{
    // Ends any earlier capture first, so its waiting readers are released and its backend is
    // stopped.
    Stop();
    const InputHookMessages::ModeRow* row = InputHookMessages::FindMode(mode);
    if (!row || !window)
        return 0;
    {
        std::lock_guard guard(shared_->lock);
        shared_->window = window;
        shared_->keyMessage = useKeyboardHook ? MessageOf(row->keyboardMessage) : 0;
        shared_->mouseMessage = useDllHook ? MessageOf(row->mouseMessage) : 0;
        shared_->running = true;
        // A new capture number, so events still in flight from before are dropped.
        ++shared_->capture;
    }
    leftAlt_ = rightAlt_ = false;
    // The backend is known before its reader runs, which may report a stall.
    for (const std::unique_ptr<InputHookBackend>& backend : backends_) {
        // A key capture serves the focused key field: the window's own keys
        // are enough, and the desktop's keyboard stays free (a grab would
        // also take the focus from the field it serves).
        if (mode == InputHookMessages::kKeyCaptureMode && backend && !backend->WindowOnly())
            continue;
        // Set before Start because the backend's reader may call back into this hook, and Deliver
        // reaches the backend through active_. A null entry or a backend that fails to start
        // leaves it cleared, and the loop moves to the next entry.
        active_ = backend.get();
        if (backend && backend->Start(window, *this))
            break;
        active_ = nullptr;
    }
    // No backend started, so the capture is marked ended again with a fresh number.
    if (!active_) {
        std::lock_guard guard(shared_->lock);
        shared_->running = false;
        ++shared_->capture;
        return 0;
    }
    mode_ = mode;
    window_ = window;
    keyboard_ = useKeyboardHook;
    Trace("input hook: mode %d started (%s)", mode, active_->WindowOnly() ? "the window's own input" : "the desktop");
    return 1;
}

void CDeviceHook::Stop()
{
    {
        std::lock_guard guard(shared_->lock);
        shared_->running = false;
        // The bump makes every pending Deliver's wait condition false, and every queued Handle
        // skips its send.
        ++shared_->capture;
    }
    // A reader waiting for the UI thread gives up on its event now.
    shared_->handled.notify_all();
    if (active_) {
        active_->Stop();
        Trace("input hook: mode %d stopped", mode_);
    }
    active_ = nullptr;
    mode_ = 0;
    keyboard_ = false;
}

HookKeyRecord CDeviceHook::KeyRecordOf(uint32_t linuxCode, bool pressed, bool autoRepeat)
{
    HookKeyRecord record;
    record.autoRepeat = autoRepeat;
    if (!pressed)
        record.flags |= KeyHookFlag::kReleased;
    // A code of 0 or one missing from the table gives a record with no virtual key or scan code,
    // keeping only the release flag and the repeat flag.
    if (const LinuxKeyRow* row = linuxCode ? LinuxKeyCodes::Find(linuxCode) : nullptr) {
        record.virtualKey = row->virtualKey;
        record.scanCode = row->scanCode;
        if (row->extended)
            record.flags |= KeyHookFlag::kExtended;
    }
    return record;
}

bool CDeviceHook::InjectKey(uint32_t scanCode, bool extended, bool pressed)
{
    const LinuxKeyRow* row = LinuxKeyCodes::FindByScanCode(scanCode, extended);
    // False when the hook is idle or the scan code has no Linux code. Otherwise, whether OnHookKey
    // took it.
    return IsRunning() && row && OnHookKey(row->code, pressed, false);
}

void CDeviceHook::InjectButton(int button, bool pressed, ui::Point screen)
{
    if (IsRunning())
        OnHookButton(button, pressed, screen);
}

bool CDeviceHook::OnHookKey(uint32_t linuxCode, bool pressed, bool autoRepeat)
{
    // Read before taking the lock, so the tick marks the moment the event arrived.
    const uint64_t tick = clock_();
    auto delivery = std::make_shared<Delivery>();
    {
        std::lock_guard guard(shared_->lock);
        // No key message means the capture does not report keys, and the key is not taken.
        if (!shared_->running || shared_->keyMessage == 0)
            return false;
        delivery->capture = shared_->capture;
        delivery->window = shared_->window;
        delivery->message = shared_->keyMessage;
    }
    if (linuxCode == kLinuxLeftAlt)
        leftAlt_ = pressed;
    if (linuxCode == kLinuxRightAlt)
        rightAlt_ = pressed;
    // An Alt press, and every key while an Alt is held, is a "system" key; so
    // is the release of the Alt itself.
    const bool system = leftAlt_ || rightAlt_ || linuxCode == kLinuxLeftAlt || linuxCode == kLinuxRightAlt;
    // For example, pressing Alt gives kSysKeyDown. A while Alt is held gives kSysKeyDown too.
    // Releasing Alt clears the flag, but the code is Alt, so it gives kSysKeyUp. A after that
    // gives kKeyDown.
    delivery->wParam = pressed ? (system ? KeyMessage::kSysKeyDown : KeyMessage::kKeyDown)
                               : (system ? KeyMessage::kSysKeyUp : KeyMessage::kKeyUp);
    delivery->key = KeyRecordOf(linuxCode, pressed, autoRepeat);
    delivery->key.tick = tick;
    const uint32_t virtualKey = delivery->key.virtualKey;
    Deliver(delivery);
    // Lock keys are reported but answered false, so they are not taken.
    return virtualKey != kVirtualCapsLock && virtualKey != kVirtualNumLock && virtualKey != kVirtualScrollLock;
}

void CDeviceHook::OnHookButton(int button, bool pressed, ui::Point screen)
{
    const uint64_t tick = clock_();
    auto delivery = std::make_shared<Delivery>();
    delivery->isKey = false;
    delivery->mouse.pt = screen;
    delivery->mouse.tick = tick;
    switch (button) {
    case kButtonLeft:
        delivery->wParam = pressed ? MouseMessage::kLeftDown : MouseMessage::kLeftUp;
        break;
    case kButtonRight:
        delivery->wParam = pressed ? MouseMessage::kRightDown : MouseMessage::kRightUp;
        break;
    case kButtonMiddle:
        delivery->wParam = pressed ? MouseMessage::kMiddleDown : MouseMessage::kMiddleUp;
        break;
    case kButtonBack:
    case kButtonForward:
        delivery->wParam = pressed ? MouseMessage::kXDown : MouseMessage::kXUp;
        // The high word of mouseData tells which X button it was.
        delivery->mouse.mouseData =
            (button == kButtonBack ? MouseMessage::kXButtonBack : MouseMessage::kXButtonForward) << 16;
        break;
    default: // the wheel's steps and tilts
        return;
    }
    {
        std::lock_guard guard(shared_->lock);
        if (!shared_->running || shared_->mouseMessage == 0)
            return;
        delivery->capture = shared_->capture;
        delivery->window = shared_->window;
        delivery->message = shared_->mouseMessage;
    }
    Deliver(delivery);
}

// Static and given the shared block by value of its pointer, so a task posted before the hook went
// away still has a lock and a condition to use.
void CDeviceHook::Handle(const std::shared_ptr<Shared>& shared, const std::shared_ptr<Delivery>& delivery)
{
    bool current = false;
    {
        std::lock_guard guard(shared->lock);
        // Sends only if the capture this event belongs to is still running.
        current = shared->running && shared->capture == delivery->capture;
    }
    if (current) {
        const void* record = delivery->isKey ? static_cast<const void*>(&delivery->key)
                                             : static_cast<const void*>(&delivery->mouse);
        // lParam points into the Delivery, which the caller's shared_ptr keeps alive until the
        // send returns.
        ui::SendMessage(delivery->window, delivery->message, delivery->wParam, reinterpret_cast<ui::LParam>(record));
    }
    {
        std::lock_guard guard(shared->lock);
        // Set under the lock so that a waiter checking its condition sees it; the notify follows.
        delivery->done = true;
    }
    shared->handled.notify_all();
}

void CDeviceHook::Deliver(const std::shared_ptr<Delivery>& delivery)
{
    // On the loop thread the posted task could not run while this waited, so the event is handled
    // inline.
    if (OnLoopThread()) {
        Handle(shared_, delivery);
        return;
    }
    ui::Platform::Current()->Loop().Post([shared = shared_, delivery] { Handle(shared, delivery); });
    std::unique_lock guard(shared_->lock);
    const auto waiting = [&] { return !delivery->done && shared_->capture == delivery->capture; };
    bool stalled = false;
    // Each wait lasts at most kStallMs. The first timeout tells the backend of a stall, with the
    // lock released for that call, and the wait then continues without further notices. The wait
    // ends when the event is done or the capture has changed.
    while (waiting()) {
        if (!shared_->handled.wait_for(guard, std::chrono::milliseconds(kStallMs), [&] { return !waiting(); }) &&
            !stalled) {
            stalled = true;
            guard.unlock();
            active_->OnDeliveryStalled(true);
            guard.lock();
        }
    }
    // The backend is told to resume only if it was told of a stall and the same capture still
    // runs. A capture ended by Stop gets no resume notice.
    const bool resume = stalled && shared_->capture == delivery->capture;
    guard.unlock();
    if (resume)
        active_->OnDeliveryStalled(false);
}
