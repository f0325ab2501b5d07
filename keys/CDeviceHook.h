#pragma once

#include "keys/HookRecords.h"
#include "keys/InputHookBackend.h"
#include "ui/Messages.h"
#include "ui/WindowHandle.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The program's input hook, owned by the main window: in each mode it
// reports key and mouse button events to the window given at the start, as
// the mode's registered messages, sent on the UI thread with lParam pointing
// at a `HookKeyRecord` or `HookMouseRecord`. Its keyboard side takes every
// key except Caps Lock, Num Lock and Scroll Lock, which go on as usual.
//
// Events come from the first backend that starts (the whole desktop where
// the display allows it, else the program's own window); a key capture
// (mode 1) takes the window's own keys only. A backend's reader
// thread stamps each event with the hook's clock when it arrives and waits
// until the UI thread has handled it, so the time the UI thread takes never
// changes the gaps between events. Events of a capture that has ended are
// dropped.
//
// Key events are never written to the trace channel.
class CDeviceHook : private InputHookSink {
public:
    using Clock = std::function<uint64_t()>;

    static constexpr uint32_t kVirtualCapsLock = 0x14;
    static constexpr uint32_t kVirtualNumLock = 0x90;
    static constexpr uint32_t kVirtualScrollLock = 0x91;
    // An event that waits this long for the UI thread lets the backend free
    // the desktop's keys until it got through.
    static constexpr uint64_t kStallMs = 2000;

    // `clock` gives monotonic milliseconds and is read from any thread; by
    // default the event loop's clock (virtual in headless runs).
    explicit CDeviceHook(std::vector<std::unique_ptr<InputHookBackend>> backends, Clock clock = {});
    explicit CDeviceHook(std::unique_ptr<InputHookBackend> backend, Clock clock = {});
    ~CDeviceHook() override;
    CDeviceHook(const CDeviceHook&) = delete;
    CDeviceHook& operator=(const CDeviceHook&) = delete;

    // Ends a running capture, then starts one in `mode` reporting to
    // `window`: keys when `useKeyboardHook`, buttons when `useDllHook`.
    // Answers 1, or 0 (the hook idle) for a mode without messages or when no
    // backend can run. UI thread.
    int Start(int mode, ui::WindowHandle window, bool useKeyboardHook, bool useDllHook);
    // Ends the capture; returns when no event of it is left on its way. The
    // hook is idle (mode 0) after it.
    void Stop();

    // The hook's clock now, as records carry it.
    uint64_t Now() const { return clock_(); }
    int Mode() const { return mode_; }
    ui::WindowHandle Window() const { return window_; }
    bool IsRunning() const { return mode_ != 0; }
    bool IsKeyboardHookInstalled() const { return mode_ != 0 && keyboard_; }
    // Only the program's own window feeds the running capture.
    bool IsWindowOnly() const { return active_ && active_->WindowOnly(); }

    // An event as if a backend had seen it (scripted runs); UI thread. A key
    // by its set-1 code; answers whether the hook took it.
    bool InjectKey(uint32_t scanCode, bool extended, bool pressed);
    void InjectButton(int button, bool pressed, ui::Point screen);

    // The record of a key by its Linux input code (no tick).
    static HookKeyRecord KeyRecordOf(uint32_t linuxCode, bool pressed, bool autoRepeat);

private:
    // What the threads share: the capture's number and where it reports.
    struct Shared {
        std::mutex lock;
        std::condition_variable handled;
        uint64_t capture = 0; // changes at every start and stop
        bool running = false;
        ui::WindowHandle window;
        ui::MessageId keyMessage = 0;
        ui::MessageId mouseMessage = 0;
    };
    struct Delivery;

    bool OnHookKey(uint32_t linuxCode, bool pressed, bool autoRepeat) override;
    void OnHookButton(int button, bool pressed, ui::Point screen) override;
    // Sends on the UI thread and returns once it was handled or dropped.
    void Deliver(const std::shared_ptr<Delivery>& delivery);
    static void Handle(const std::shared_ptr<Shared>& shared, const std::shared_ptr<Delivery>& delivery);

    std::vector<std::unique_ptr<InputHookBackend>> backends_;
    Clock clock_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    InputHookBackend* active_ = nullptr;
    int mode_ = 0;
    ui::WindowHandle window_;
    bool keyboard_ = false;
    // Alt held: keys then go as the "system" key messages. Only the thread
    // that delivers the running capture's events touches them.
    bool leftAlt_ = false;
    bool rightAlt_ = false;
};
