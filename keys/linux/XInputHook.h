#pragma once

#include "keys/InputHookBackend.h"

#include <atomic>
#include <thread>

struct _XDisplay;

// The input hook for an X11 desktop: XInput 2.1 raw key and button events of
// the physical devices, read on the hook's own Xlib connection by a reader
// thread that waits on the connection and an eventfd (the stop). While it
// runs the connection holds an active keyboard grab on the root window, so
// no other program (desktop shortcuts included) gets a key; the server still
// toggles the lock keys. When another program holds the keyboard, the hook
// runs without the grab. The pointer's position comes from the server as
// each button event arrives.
class XInputHook : public InputHookBackend {
public:
    ~XInputHook() override;

    // False without an X display or without XInput 2.1 on it.
    bool Start(ui::WindowHandle window, InputHookSink& sink) override;
    void Stop() override;
    bool WindowOnly() const override { return false; }
    void OnDeliveryStalled(bool stalled) override;

    // The hook keeps the keyboard from other programs now.
    bool HoldsKeyboard() const { return grabbed_.load(); }

private:
    void Read();
    void HandleCookie(void* cookie);
    bool Grab();
    void Ungrab();

    _XDisplay* display_ = nullptr;
    unsigned long root_ = 0;
    int opcode_ = 0;
    int wake_ = -1;
    InputHookSink* sink_ = nullptr;
    std::thread reader_;
    // Written by the UI thread before the reader starts and by the reader.
    std::atomic<bool> grabbed_{false};
    bool grabWanted_ = false;
};
