#pragma once

#include <cstdio>
#include <string>
#include <vector>

// veltrane-ctl: the running program's devices from the shell, through the
// device interface it serves on the user's session bus. Returns the exit
// code: 0 done, 1 refused or the program not running (one line on `err`),
// 2 a usage error.
int RunCtl(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

// The text of --help, which the manual page follows.
const char* CtlUsage();
