#include "keys/WindowKeyHook.h"

#include "keys/LinuxKeyCodes.h"
#include "ui/PaintManager.h"
#include "ui/WindowImplBase.h"
#include "ui/WindowRegistry.h"

namespace {

constexpr uint32_t kLeftAlt = 56;
constexpr uint32_t kRightAlt = 100;

ui::PaintManager* ManagerOf(ui::WindowHandle window)
{
    ui::WindowImplBase* found = window ? ui::WindowRegistry::Instance().Find(window) : nullptr;
    return found ? &found->GetPaintManager() : nullptr;
}

} // namespace

WindowKeyHook::~WindowKeyHook()
{
    Remove();
}

bool WindowKeyHook::Install(ui::WindowHandle window, Sink sink)
{
    Remove();
    ui::PaintManager* manager = ManagerOf(window);
    if (!manager)
        return false;
    window_ = window;
    sink_ = std::move(sink);
    leftAlt_ = rightAlt_ = false;
    manager->AddKeyWatcher(this);
    return true;
}

void WindowKeyHook::Remove()
{
    // The window may be gone already: its paint manager went with it.
    if (ui::PaintManager* manager = ManagerOf(window_))
        manager->RemoveKeyWatcher(this);
    window_ = {};
    sink_ = nullptr;
}

KeyHookRecord WindowKeyHook::RecordOf(const ui::PhysicalKey& key)
{
    KeyHookRecord record;
    record.autoRepeat = key.autoRepeat;
    if (!key.pressed)
        record.flags |= KeyHookFlag::kReleased;
    if (key.nativeCode < LinuxKeyCodes::kX11Offset)
        return record;
    if (const LinuxKeyRow* row = LinuxKeyCodes::Find(key.nativeCode - LinuxKeyCodes::kX11Offset)) {
        record.virtualKey = row->virtualKey;
        record.scanCode = row->scanCode;
        if (row->extended)
            record.flags |= KeyHookFlag::kExtended;
    }
    return record;
}

bool WindowKeyHook::OnPhysicalKey(const ui::PhysicalKey& key)
{
    if (!sink_)
        return false;
    const uint32_t code = key.nativeCode >= LinuxKeyCodes::kX11Offset ? key.nativeCode - LinuxKeyCodes::kX11Offset : 0;
    if (code == kLeftAlt)
        leftAlt_ = key.pressed;
    if (code == kRightAlt)
        rightAlt_ = key.pressed;
    // An Alt press, and every key while an Alt is held, is a "system" key; so
    // is the release of the Alt itself.
    const bool system = leftAlt_ || rightAlt_ || code == kLeftAlt || code == kRightAlt;
    const uint32_t message = key.pressed ? (system ? KeyMessage::kSysKeyDown : KeyMessage::kKeyDown)
                                         : (system ? KeyMessage::kSysKeyUp : KeyMessage::kKeyUp);
    // The sink may remove the hook; it is called through a copy.
    const Sink sink = sink_;
    return sink(message, RecordOf(key));
}
