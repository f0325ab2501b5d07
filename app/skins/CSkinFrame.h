#pragma once

#include "ui/WindowImplBase.h"

#include <string>

namespace ui {
class Control;
}

// The skin chooser: a small pop-up from "skin.xml" hanging below the main
// window's "skinbtn" (its top-right corner at the button's bottom-right),
// offering the skin's background pictures, colour swatches, the default and
// a picture of the user's own. A choice goes to every window through the
// skin-change notifier. It closes when the user clicks elsewhere and deletes
// itself when its window goes.
class CSkinFrame : public ui::WindowImplBase {
public:
    // Opens the chooser for owner under anchor (a control of owner); nullptr
    // when it cannot be made.
    static CSkinFrame* Open(ui::WindowHandle owner, ui::Control& anchor);

    std::string GetSkinFile() override { return "skin.xml"; }
    std::string GetWindowClassName() const override { return "UISkinFrame"; }
    void Notify(ui::Notification& notification) override;
    ui::LResult HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam) override;

    // Asks for a picture file of the user's own and shows it when one is
    // chosen; a cancelled dialog changes nothing.
    static void PickOwnPicture(ui::WindowHandle owner);

protected:
    void OnFinalMessage(ui::WindowHandle handle) override;

private:
    explicit CSkinFrame(ui::WindowHandle owner) : owner_(owner) {}
    void ShowTab(int page);

    ui::WindowHandle owner_;
};
