/*
 * Implements the skinned message box and the function that runs it. ShowMessage makes a box and,
 * after Create has loaded the skin, sets its title, text, DPI and buttons. It then centres the box
 * and runs it modally, and the box frees itself when its window goes. During a scripted run a
 * DialogAnswerer answers instead and no box is made. MessageWithCode puts a number into a message
 * text.
 */
#include "app/dialogs/CMsgWnd.h"

#include "app/CaptionButtons.h"
#include "base/Trace.h"
#include "ui/Control.h"
#include "ui/DialogAnswerer.h"
#include "ui/ResourceManager.h"

#include <algorithm>
#include <array>

namespace {

// The only DPIs SetBoxDpi accepts.
constexpr std::array<int, 7> kBoxDpis = {48, 72, 96, 120, 144, 168, 192};

// Popup with clip children; a tool window.
constexpr uint32_t kBoxStyle = ui::WindowStyle::Popup | ui::WindowStyle::ClipChildren;
constexpr uint32_t kBoxExStyle = ui::WindowExStyle::ToolWindow;

// The ShowModal result of the confirm button, and ShowMessage's answer for it; every other way of
// closing gives 0.
constexpr int kConfirmed = 1;

} // namespace

void CMsgWnd::Notify(ui::Notification& notification)
{
    if (notification.type != "click" || !notification.sender)
        return;
    const std::string& name = notification.sender->GetName();
    if (name == "confirm_btn")
        Close(kConfirmed);
    else if (name == "cancel_btn" || name == "closebtn")
        Close(0);
    else
        HandleCaptionButton(*this, name);
}

ui::LResult CMsgWnd::HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam)
{
    if (message == ui::Msg::DpiChanged) {
        // The base class applies the DPI change first; the box is then centred again on its new
        // size and marked for relayout.
        WindowImplBase::HandleMessage(message, wParam, lParam);
        CenterWindow();
        manager_.NeedUpdate();
        return 0;
    }
    return WindowImplBase::HandleMessage(message, wParam, lParam);
}

void CMsgWnd::SetTitle(const std::string& title)
{
    if (ui::Control* control = manager_.FindControl("MessageTitle"))
        control->SetText(title);
}

void CMsgWnd::SetMessage(const std::string& text, bool isTextId)
{
    if (ui::Control* control = manager_.FindControl("MessageText")) {
        // The control is told whether the text is an id before the text arrives.
        control->SetResourceText(isTextId);
        control->SetText(text);
    }
}

void CMsgWnd::SetButtons(int buttons)
{
    ui::Control* confirm = manager_.FindControl("confirm_btn");
    ui::Control* cancel = manager_.FindControl("cancel_btn");
    // Any other value leaves the buttons as the skin has them.
    if (buttons != kConfirmOnly && buttons != kConfirmAndCancel)
        return;
    if (confirm)
        confirm->SetVisible(true);
    if (cancel)
        cancel->SetVisible(buttons == kConfirmAndCancel);
}

void CMsgWnd::SetBoxDpi(int dpi)
{
    // Asking for the DPI already set does nothing, so a new box asked for 96 never calls ApplyDpi.
    if (dpi == dpi_)
        return;
    if (std::find(kBoxDpis.begin(), kBoxDpis.end(), dpi) == kBoxDpis.end()) {
        Trace("MSG_WND DPI SET ERROR");
        // 100, for example, is not listed, so the box is shown at 96.
        dpi = kDefaultDpi;
    }
    dpi_ = dpi;
    ApplyDpi(dpi);
}

void CMsgWnd::OnFinalMessage(ui::WindowHandle) { delete this; }

int ShowMessage(ui::WindowHandle owner, const std::string& title, const std::string& text, int dpi, int textFlag,
                int buttons)
{
    if (ui::DialogAnswerer* answerer = ui::DialogAnswerer::Current()) {
        // The answerer sees the text as the user would, translated when textFlag is 1.
        const std::string shown = textFlag == 1 ? ui::ResourceManager::Instance().Translate(text) : text;
        const ui::DialogAnswerer::BoxAnswer answer = answerer->AnswerMessageBox(shown);
        return answer == ui::DialogAnswerer::BoxAnswer::Yes || answer == ui::DialogAnswerer::BoxAnswer::Ok ? kConfirmed
                                                                                                          : 0;
    }
    auto* box = new CMsgWnd;
    // The Set calls below find their controls only after Create has loaded the skin; on failure
    // there is no window to free the box, so it is deleted here.
    if (!box->Create(owner, "msgwnd", kBoxStyle, kBoxExStyle, 0, 0, 0, 0)) {
        delete box;
        return 0;
    }
    if (!title.empty())
        box->SetTitle(title);
    if (!text.empty())
        box->SetMessage(text, textFlag == 1);
    box->SetBoxDpi(dpi);
    box->SetButtons(buttons);
    box->CenterWindow();
    // The box is gone when this returns.
    return box->ShowModal() == kConfirmed ? kConfirmed : 0;
}

std::string MessageWithCode(const std::string& text, int code)
{
    std::string result = text;
    // Only the first "%d" is replaced: "code %d of %d" with 5 gives "code 5 of %d", and a text
    // without one comes back unchanged.
    if (const size_t at = result.find("%d"); at != std::string::npos)
        result.replace(at, 2, std::to_string(code));
    return result;
}
