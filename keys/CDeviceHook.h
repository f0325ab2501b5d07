#pragma once

#include "keys/KeyboardHookBackend.h"
#include "ui/Messages.h"
#include "ui/WindowHandle.h"

#include <memory>

// The program's input hook, owned by the main window: in each mode it
// reports key events (and, through a mouse backend, mouse events) to the
// window given at the start, as the mode's registered message, sent on the
// UI thread. Its keyboard side takes every key except Caps Lock, Num Lock
// and Scroll Lock, which go on as usual.
//
// Key events are never written to the trace channel.
class CDeviceHook {
public:
    static constexpr uint32_t kVirtualCapsLock = 0x14;
    static constexpr uint32_t kVirtualNumLock = 0x90;
    static constexpr uint32_t kVirtualScrollLock = 0x91;

    // The mouse backend may be missing: the hook then reports keys only.
    explicit CDeviceHook(std::unique_ptr<KeyboardHookBackend> keyboard,
                         std::unique_ptr<MouseHookBackend> mouse = nullptr);
    ~CDeviceHook();
    CDeviceHook(const CDeviceHook&) = delete;
    CDeviceHook& operator=(const CDeviceHook&) = delete;

    // Removes a keyboard hook still installed; installs the keyboard hook
    // when asked (answers 0 when that fails, the mode left as it was) and the
    // mouse hook when asked; stores mode and window; answers 1.
    int Start(int mode, ui::WindowHandle window, bool useKeyboardHook, bool useMouseHook);
    // Removes both hooks; the hook is idle (mode 0) after it.
    void Stop();

    int Mode() const { return mode_; }
    ui::WindowHandle Window() const { return window_; }
    bool IsKeyboardHookInstalled() const { return keyboardInstalled_; }

private:
    bool OnKey(uint32_t keyMessage, const KeyHookRecord& record);

    std::unique_ptr<KeyboardHookBackend> keyboard_;
    std::unique_ptr<MouseHookBackend> mouse_;
    int mode_ = 0;
    ui::WindowHandle window_;
    ui::MessageId keyboardMessage_ = 0;
    bool keyboardInstalled_ = false;
    bool mouseInstalled_ = false;
};
