/*
 * Runs a dbus-daemon for one test and points DBUS_SESSION_BUS_ADDRESS at it. A constructor picks
 * the configuration. Launch spawns the daemon, reads the address it prints through a pipe and sets
 * the variable. The destructor terminates and reaps the daemon, then restores the variable from
 * what Launch saved. Copying is deleted because two copies would stop one process and restore the
 * variable twice.
 */
#pragma once

#include "tests/support/TempFolder.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// A dbus-daemon of the test's own, standing in for the session bus: started
// with a fresh configuration, named in DBUS_SESSION_BUS_ADDRESS while the
// object lives, stopped at the end.
class PrivateBus {
public:
    // A bus whose policy lets nobody own `refusedName` (as a locked-down
    // session may); any other name may be owned as on a session bus.
    struct Policy {
        std::string refusedName;
    };

    // --session makes the daemon use its standard session configuration.
    PrivateBus() { Launch(const_cast<char*>("--session")); }
    explicit PrivateBus(const Policy& policy)
    {
        const std::string config = folder_ / "bus.conf";
        // The temporary ofstream is flushed and closed at the end of this statement, so the file
        // is complete before Launch starts the daemon. The deny comes after the allow-all, and in
        // a bus policy a later rule overrides an earlier one, so only that name is refused.
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig>\n  <type>session</type>\n"
                                 "  <listen>unix:dir=" << folder_.path() << "</listen>\n"
                                 "  <auth>EXTERNAL</auth>\n  <policy context=\"default\">\n"
                                 "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                                 "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n"
                                 "    <deny own=\"" << policy.refusedName << "\"/>\n"
                                 "  </policy>\n</busconfig>\n";
        const std::string option = "--config-file=" + config;
        Launch(const_cast<char*>(option.c_str()));
    }

    ~PrivateBus()
    {
        // Waiting reaps the daemon, so no zombie is left and it is gone before the variable points
        // elsewhere.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        if (hadOld_)
            setenv("DBUS_SESSION_BUS_ADDRESS", oldAddress_.c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& address() const { return address_; }

private:
    void Launch(char* configuration)
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The read end first: it may be fd 3 itself.
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        // --print-address=3 makes the daemon write to whatever fd 3 is, here the pipe's write end.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
        char* argv[] = {const_cast<char*>("dbus-daemon"), configuration, const_cast<char*>("--nofork"), const_cast<char*>("--nopidfile"),
                        const_cast<char*>("--print-address=3"), nullptr};
        const int failed = posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its own write end, or the read below would never see end-of-file if
        // the daemon exits without printing.
        close(pipeFds[1]);
        if (failed != 0) {
            close(pipeFds[0]);
            throw std::runtime_error("cannot start dbus-daemon");
        }
        char buffer[512];
        std::string address;
        // Reads until a newline has arrived or the pipe ends. Pieces such as "ab" and "c\nd" join
        // to "abc\nd", of which only "abc" is kept as the address.
        for (ssize_t n; address.find('\n') == std::string::npos &&
                        (n = read(pipeFds[0], buffer, sizeof(buffer))) > 0;)
            address.append(buffer, static_cast<size_t>(n));
        close(pipeFds[0]);
        address_ = address.substr(0, address.find('\n'));
        if (address_.empty())
            throw std::runtime_error("dbus-daemon gave no address");
        // hadOld_ tells an unset variable from an empty one, so the destructor can unset it rather
        // than set it to empty.
        if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
            oldAddress_ = old;
            hadOld_ = true;
        }
        setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }

    TempFolder folder_;
    pid_t pid_ = 0;
    std::string address_;
    std::string oldAddress_;
    bool hadOld_ = false;
};
