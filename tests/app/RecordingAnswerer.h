#pragma once

#include "ui/DialogAnswerer.h"

#include <string>
#include <string_view>
#include <vector>

namespace apptest {

// Stands in for the user at the main window's questions and file dialogs:
// gives one answer to every box and one result to every file dialog, and
// writes down what each box said.
class RecordingAnswerer : public ui::DialogAnswerer {
public:
    RecordingAnswerer() { Install(this); }
    ~RecordingAnswerer() override { Install(nullptr); }
    BoxAnswer AnswerMessageBox(std::string_view text) override
    {
        boxes.emplace_back(text);
        return answer;
    }
    ui::FileDialogResult AnswerFileDialog(bool) override
    {
        ++fileDialogs;
        return file;
    }

    BoxAnswer answer = BoxAnswer::Yes;
    ui::FileDialogResult file;
    std::vector<std::string> boxes;
    int fileDialogs = 0;
};

} // namespace apptest
