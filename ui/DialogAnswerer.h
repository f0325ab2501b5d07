#pragma once

#include "ui/Platform.h"

#include <string_view>

namespace ui {

// Stands in for the user at message boxes and file dialogs during a scripted
// run of the program. While one is installed, a box or dialog asks it for
// the user's answer instead of showing itself, so nothing waits for a user
// who is not there; with none installed the user answers.
class DialogAnswerer {
public:
    enum class BoxAnswer { Yes, No, Ok, Cancel };

    virtual ~DialogAnswerer() = default;

    // The answer to the message box showing `text`.
    virtual BoxAnswer AnswerMessageBox(std::string_view text) = 0;
    // The answer to an open (or save) file dialog.
    virtual FileDialogResult AnswerFileDialog(bool save) = 0;

    // The installed answerer, or nullptr. For the UI thread.
    static DialogAnswerer* Current();
    // Installs (or, with nullptr, removes) the answerer; the caller keeps it
    // alive while installed.
    static void Install(DialogAnswerer* answerer);
};

} // namespace ui
