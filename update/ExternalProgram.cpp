/*
 * Starts a program with posix_spawn and keeps only its process id. A non-blocking waitpid then
 * tells whether the program has ended and reaps it when it has. The destructor and move assignment
 * only check and reap; a program still running is forgotten, not waited for.
 */
#include "update/ExternalProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <utility>

extern char** environ;

ExternalProgram::~ExternalProgram()
{
    HasEnded();
}

// The moved-from object gets -1, so its destructor touches no process.
ExternalProgram::ExternalProgram(ExternalProgram&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}

ExternalProgram& ExternalProgram::operator=(ExternalProgram&& other) noexcept
{
    if (this != &other) {
        // The old child is reaped if it has already ended, before this object takes over the
        // other's process.
        HasEnded();
        pid_ = std::exchange(other.pid_, -1);
    }
    return *this;
}

bool ExternalProgram::Start(const std::vector<std::string>& argv, bool searchPath)
{
    // One program per object: while a pid is held, Start refuses.
    if (argv.empty() || pid_ > 0)
        return false;
    std::vector<char*> pointers;
    for (const std::string& arg : argv)
        pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input becomes /dev/null, so the child never reads this program's input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int failed = searchPath ? posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ)
                                  : posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return false;
    pid_ = pid;
    return true;
}

bool ExternalProgram::HasEnded()
{
    if (pid_ <= 0)
        return true;
    int status = 0;
    // With WNOHANG, 0 means the child is still running. Any other result, including -1 for an
    // error, counts as ended and drops the pid.
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == 0)
        return false;
    pid_ = -1;
    return true;
}
