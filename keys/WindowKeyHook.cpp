#include "keys/WindowKeyHook.h"

#include "keys/LinuxKeyCodes.h"
#include "ui/PaintManager.h"
#include "ui/WindowImplBase.h"
#include "ui/WindowRegistry.h"

namespace {

ui::PaintManager* ManagerOf(ui::WindowHandle window)
{
    ui::WindowImplBase* found = window ? ui::WindowRegistry::Instance().Find(window) : nullptr;
    return found ? &found->GetPaintManager() : nullptr;
}

} // namespace

WindowKeyHook::~WindowKeyHook()
{
    Stop();
}

bool WindowKeyHook::Start(ui::WindowHandle window, InputHookSink& sink)
{
    Stop();
    ui::PaintManager* manager = ManagerOf(window);
    if (!manager)
        return false;
    window_ = window;
    sink_ = &sink;
    manager->AddKeyWatcher(this);
    return true;
}

void WindowKeyHook::Stop()
{
    // The window may be gone already: its paint manager went with it.
    if (ui::PaintManager* manager = ManagerOf(window_))
        manager->RemoveKeyWatcher(this);
    window_ = {};
    sink_ = nullptr;
}

bool WindowKeyHook::OnPhysicalKey(const ui::PhysicalKey& key)
{
    if (!sink_)
        return false;
    // X11 and Wayland hosts report the Linux key code plus 8.
    const uint32_t code = key.nativeCode >= LinuxKeyCodes::kX11Offset ? key.nativeCode - LinuxKeyCodes::kX11Offset : 0;
    return sink_->OnHookKey(code, key.pressed, key.autoRepeat);
}

void WindowKeyHook::OnPhysicalButton(const ui::PhysicalButton& button)
{
    if (sink_)
        sink_->OnHookButton(button.button, button.pressed, button.screen);
}
