#include "tools/ctl/CtlTool.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace {

// "dpi DEVICE STAGE VALUE" from a manual page line such as
// `.BI dpi " DEVICE STAGE VALUE"`.
std::string Words(std::string line)
{
    line = line.substr(line.find(' ') + 1);
    std::string words;
    std::istringstream stream(line);
    for (std::string word; stream >> word;) {
        std::erase(word, '"');
        // roff's escaped hyphen
        for (size_t at; (at = word.find("\\-")) != std::string::npos;)
            word.erase(at, 1);
        if (!word.empty())
            words += (words.empty() ? "" : " ") + word;
    }
    return words;
}

// The commands --help lists are those the manual page describes, each with
// the same operands, and so are the options.
TEST(CtlHelp, ListsTheCommandsAndOptionsOfTheManualPage)
{
    std::set<std::string> help;
    std::istringstream usage(CtlUsage());
    for (std::string line; std::getline(usage, line);) {
        // "  dpi DEVICE STAGE VALUE  set DPI stage ...": the words before the
        // gap; a description's second line starts further in.
        if (!line.starts_with("  ") || line.starts_with("   "))
            continue;
        const std::string entry = line.substr(2, line.find("  ", 2) - 2);
        help.insert(entry);
    }

    std::set<std::string> manual;
    std::ifstream page(VELTRANE_SOURCE_DIR "/packaging/man/veltrane-ctl.1");
    ASSERT_TRUE(page.good());
    bool section = false;
    bool afterTp = false;
    for (std::string line; std::getline(page, line);) {
        if (line.starts_with(".SH"))
            section = line == ".SH COMMANDS" || line == ".SH OPTIONS";
        else if (section && afterTp && (line.starts_with(".B ") || line.starts_with(".BI ")))
            manual.insert(Words(line));
        afterTp = line == ".TP";
    }
    EXPECT_EQ(help, manual);
    EXPECT_TRUE(help.contains("dpi DEVICE STAGE VALUE"));
    EXPECT_TRUE(help.contains("light DEVICE MODE [RRGGBB]"));
    EXPECT_TRUE(help.contains("--brightness N"));
}

} // namespace
