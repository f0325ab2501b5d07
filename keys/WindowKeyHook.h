#pragma once

#include "keys/InputHookBackend.h"
#include "ui/KeyWatcher.h"

// The input hook's events from one window of this program: every key the
// window gets while it has the keyboard, taken before any of its controls
// (or a native editor over one) sees it, and every button pressed over it,
// which still reaches its controls. Where the display shows the program
// nothing of other programs' input (Wayland, no XInput 2.1) this is all the
// hook can see.
class WindowKeyHook : public InputHookBackend, private ui::KeyWatcher {
public:
    ~WindowKeyHook() override;

    bool Start(ui::WindowHandle window, InputHookSink& sink) override;
    void Stop() override;
    bool WindowOnly() const override { return true; }

private:
    bool OnPhysicalKey(const ui::PhysicalKey& key) override;
    void OnPhysicalButton(const ui::PhysicalButton& button) override;

    ui::WindowHandle window_;
    InputHookSink* sink_ = nullptr;
};
