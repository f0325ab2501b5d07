#include "tools/ctl/CtlTool.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    int code = 0;
    {
        QCoreApplication app(argc, argv);
        code = RunCtl(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
    }
    // The bus library's thread may still take the bus's last messages while
    // the process's static data goes, and then warns on stderr, which holds
    // only the one line of a refusal: the tool ends without that teardown.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}
