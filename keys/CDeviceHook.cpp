#include "keys/CDeviceHook.h"

#include "keys/InputHookMessages.h"
#include "ui/WindowRegistry.h"

CDeviceHook::CDeviceHook(std::unique_ptr<KeyboardHookBackend> keyboard, std::unique_ptr<MouseHookBackend> mouse)
    : keyboard_(std::move(keyboard)), mouse_(std::move(mouse))
{
}

CDeviceHook::~CDeviceHook()
{
    Stop();
}

int CDeviceHook::Start(int mode, ui::WindowHandle window, bool useKeyboardHook, bool useMouseHook)
{
    if (keyboardInstalled_) {
        keyboard_->Remove();
        keyboardInstalled_ = false;
    }
    const InputHookMessages::ModeRow* row = InputHookMessages::FindMode(mode);
    const std::string_view name = row ? InputHookMessages::Name(row->keyboardMessage) : std::string_view();
    if (useKeyboardHook) {
        keyboardMessage_ = name.empty() ? 0 : ui::RegisterWindowMessage(name);
        if (!keyboard_ || !keyboard_->Install(window, [this](uint32_t message, const KeyHookRecord& record) {
                return OnKey(message, record);
            }))
            return 0;
        keyboardInstalled_ = true;
    }
    if (useMouseHook && mouse_) {
        if (mouseInstalled_)
            mouse_->Remove(window_);
        mouse_->Install(window, mode);
        mouseInstalled_ = true;
    }
    mode_ = mode;
    window_ = window;
    return 1;
}

void CDeviceHook::Stop()
{
    if (keyboardInstalled_)
        keyboard_->Remove();
    keyboardInstalled_ = false;
    if (mouseInstalled_)
        mouse_->Remove(window_);
    mouseInstalled_ = false;
    mode_ = 0;
}

bool CDeviceHook::OnKey(uint32_t keyMessage, const KeyHookRecord& record)
{
    if (keyboardMessage_ != 0)
        ui::SendMessage(window_, keyboardMessage_, keyMessage, reinterpret_cast<ui::LParam>(&record));
    return record.virtualKey != kVirtualCapsLock && record.virtualKey != kVirtualNumLock &&
           record.virtualKey != kVirtualScrollLock;
}
