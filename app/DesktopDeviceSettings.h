#pragma once

#include "update/ExternalProgram.h"

#include <string>
#include <vector>

// The desktop's own keyboard or mouse settings, opened as a program of
// their own: the first settings program of the known desktops that the
// PATH holds is started. The programs started are kept until they end, so
// none is left unreaped.
class DesktopDeviceSettings {
public:
    enum class Page { Keyboard, Mouse };

    // The command lines tried for a page, in order.
    static std::vector<std::vector<std::string>> Candidates(Page page);
    // False when none of them could be started.
    bool Open(Page page);

private:
    std::vector<ExternalProgram> running_;
};
