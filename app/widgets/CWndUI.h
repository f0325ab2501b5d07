#pragma once

#include "ui/Control.h"
#include "ui/WindowHandle.h"

// Keeps another window of the toolkit on the control's rectangle: moved with
// the control (without activating it) and shown only while the control is.
class CWndUI : public ui::Control {
public:
    std::string_view GetClass() const override { return "Wnd"; }
    bool IsClass(std::string_view name) const override
    {
        return ui::MatchesClass(name, "Wnd") || Control::IsClass(name);
    }

    // The window to keep on the control (an empty handle lets it go).
    void Attach(ui::WindowHandle window);
    ui::WindowHandle Attached() const { return window_; }

    void SetPos(const ui::Rect& rect) override;
    void SetVisible(bool visible) override;
    void SetInternVisible(bool visible) override;

private:
    void Follow();

    ui::WindowHandle window_;
};
