#pragma once

#include <string>

// Shows a downloaded file to the user in the desktop's file manager. The
// program never runs or opens the file itself.
class FileRevealer {
public:
    virtual ~FileRevealer() = default;
    virtual void Reveal(const std::string& file) = 0;
};
