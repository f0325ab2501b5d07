/*
 * Shows the profile page's message texts through the current dialog answerer when there is one,
 * and otherwise writes them to the trace.
 */
#include "app/MessagePrompt.h"

#include "base/Trace.h"
#include "ui/DialogAnswerer.h"
#include "ui/ResourceManager.h"

#include <string>

namespace {

std::string TextOf(std::string_view textId)
{
    const std::string* text = ui::ResourceManager::Instance().Language().Find(textId);
    // An id the language lacks is shown as the id itself.
    return text ? *text : std::string(textId);
}

} // namespace

bool ConfirmMessage(std::string_view textId)
{
    const std::string text = TextOf(textId);
    if (ui::DialogAnswerer* answerer = ui::DialogAnswerer::Current()) {
        const auto answer = answerer->AnswerMessageBox(text);
        // Both Yes and Ok count as accepting; any other answer refuses.
        return answer == ui::DialogAnswerer::BoxAnswer::Yes || answer == ui::DialogAnswerer::BoxAnswer::Ok;
    }
    Trace("message %s: \"%s\" taken as accepted", std::string(textId).c_str(), text.c_str());
    return true;
}

void InformMessage(std::string_view textId)
{
    const std::string text = TextOf(textId);
    if (ui::DialogAnswerer* answerer = ui::DialogAnswerer::Current()) {
        // The answer is ignored, since a notice has nothing to decide.
        answerer->AnswerMessageBox(text);
        return;
    }
    Trace("message %s: \"%s\"", std::string(textId).c_str(), text.c_str());
}
