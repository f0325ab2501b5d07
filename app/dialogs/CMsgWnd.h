#pragma once

#include "ui/WindowImplBase.h"

#include <string>

// The skinned message box: a title, a message (a language text id or a text
// shown as it is) and a confirm button, with or without a cancel button.
// Made and run by ShowMessage(); it deletes itself when its window goes.
class CMsgWnd : public ui::WindowImplBase {
public:
    // Button sets: the confirm button alone, or confirm and cancel.
    static constexpr int kConfirmOnly = 0;
    static constexpr int kConfirmAndCancel = 1;
    static constexpr int kDefaultDpi = 96;

    std::string GetSkinFile() override { return "XML_MSG"; }
    std::string GetWindowClassName() const override { return "MsgWnd"; }
    void Notify(ui::Notification& notification) override;
    ui::LResult HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam) override;

    // The box's content; for a window already made.
    void SetTitle(const std::string& title);
    void SetMessage(const std::string& text, bool isTextId);
    void SetButtons(int buttons);
    // The DPI the box alone is shown at: one of 48, 72, 96, 120, 144, 168,
    // 192; any other value gives 96 (and says so on the trace channel).
    void SetBoxDpi(int dpi);
    int BoxDpi() const { return dpi_; }

protected:
    void OnFinalMessage(ui::WindowHandle handle) override;

private:
    int dpi_ = kDefaultDpi;
};

// Shows the message box modally over owner (centred on it; on the screen when
// there is none) and answers 1 when the confirm button closed it, 0 for the
// cancel or close button or any other way it closed. textFlag 1: text is a
// language text id, shown translated; 0: text is shown as it is. During a
// scripted run the script's prepared answer is taken instead (yes and ok
// confirm) and no box is shown.
int ShowMessage(ui::WindowHandle owner, const std::string& title, const std::string& text, int dpi, int textFlag,
                int buttons);

// A message text with a "%d" placeholder for a code: the first "%d" is
// replaced by the number, and nothing else of the text is read as a format.
std::string MessageWithCode(const std::string& text, int code);
