#pragma once

#include "keys/KeyboardHookBackend.h"
#include "ui/KeyWatcher.h"

// The input hook's keys from one window of this program: every key the
// window gets while it has the keyboard, taken before any of its controls
// (or a native editor over one) sees it. Enough for key capture, which runs
// while an edit of the window has the focus; recording keys for other
// programs needs a backend that sees the whole desktop.
class WindowKeyHook : public KeyboardHookBackend, private ui::KeyWatcher {
public:
    ~WindowKeyHook() override;

    bool Install(ui::WindowHandle window, Sink sink) override;
    void Remove() override;

    // The record of a key as the window's host reported it.
    static KeyHookRecord RecordOf(const ui::PhysicalKey& key);

private:
    bool OnPhysicalKey(const ui::PhysicalKey& key) override;

    ui::WindowHandle window_;
    Sink sink_;
    // Alt held: presses and releases then go as the "system" key messages.
    bool leftAlt_ = false;
    bool rightAlt_ = false;
};
