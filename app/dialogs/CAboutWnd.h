#pragma once

#include "ui/WindowImplBase.h"

#include <string>

// The about box: the program's name, version and copyright line, in the
// interface language (it follows message 3089 while it is open). It deletes
// itself when its window goes; a close of any kind closes only the box.
class CAboutWnd : public ui::WindowImplBase {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 572;

    std::string GetSkinFile() override { return "AboutWnd.xml"; }
    std::string GetWindowClassName() const override { return "AboutWnd"; }
    void InitWindow() override;
    void Notify(ui::Notification& notification) override;
    ui::LResult HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam) override;

    // The version label's text: the translated "software_rev_text" followed
    // directly by the program's version text ("V0102").
    std::string VersionText();

protected:
    void OnFinalMessage(ui::WindowHandle handle) override;

private:
    void ShowVersion();
};
