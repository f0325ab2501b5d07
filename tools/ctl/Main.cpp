#include "tools/ctl/CtlTool.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunCtl(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
}
