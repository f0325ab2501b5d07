/*
 * Runs the about box: when it opens and whenever the interface language changes, it rewrites the
 * version label, and its buttons either close it or go to the shared caption-button handling.
 */
#include "app/dialogs/CAboutWnd.h"

#include "app/CaptionButtons.h"
#include "device/catalogue/UpdateCatalogue.h"
#include "ui/Control.h"

void CAboutWnd::InitWindow() { ShowVersion(); }

std::string CAboutWnd::VersionText()
{
    // The hidden label gives the translation of the current language.
    std::string label;
    // Setting the hidden control's text to the id and reading it back gives the translated string;
    // without that control the label shows only the version.
    if (ui::Control* translator = manager_.FindControl("text_test")) {
        translator->SetText("software_rev_text");
        label = translator->GetText();
    }
    // back() is the catalogue's last entry, so the catalogue must not be empty.
    return label + kUpdateCatalogue.back().versionText;
}

void CAboutWnd::ShowVersion()
{
    if (ui::Control* version = manager_.FindControl("software_ver_label"))
        version->SetText(VersionText());
}

void CAboutWnd::Notify(ui::Notification& notification)
{
    if (notification.type != "click" || !notification.sender)
        return;
    const std::string& name = notification.sender->GetName();
    if (name == "closebtn")
        Close(0);
    else
        HandleCaptionButton(*this, name);
}

ui::LResult CAboutWnd::HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam)
{
    if (message == ui::Msg::LanguageChanged) {
        ShowVersion();
        // After the text changes, the layout is redone and the window repainted; returning 0 keeps
        // the base class from handling the message as well.
        manager_.NeedUpdate();
        manager_.Invalidate();
        return 0;
    }
    return WindowImplBase::HandleMessage(message, wParam, lParam);
}

// The box was made with new and frees itself here, so no pointer to it may be used after its
// window goes.
void CAboutWnd::OnFinalMessage(ui::WindowHandle) { delete this; }
