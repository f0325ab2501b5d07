#pragma once

#include <string_view>

// The profile page's questions and notices, each one of the program's
// messages (a language text id such as "message_text_4_2"). They stand where
// the skinned message box goes and are the one place to connect it: until
// then a scripted run's prepared answer is taken (the script's "answer"
// line), and without a script a question is taken as accepted and a notice
// only goes to the trace.

// A question with Yes and No; true when the user accepts.
bool ConfirmMessage(std::string_view textId);
// A notice with one button.
void InformMessage(std::string_view textId);
