/*
 * Runs a PulseAudio server for one test, with null sinks named by the caller, and drives it
 * through pactl and pacat child processes. The constructor starts the server and waits until pactl
 * answers. Stop and Start take it down and bring it back with the same socket and sinks. PlayTone
 * writes a raw stereo sine into the temporary folder and starts pacat on it, keeping the pid so
 * the destructor stops every player before the server.
 */
#pragma once

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// A PulseAudio server of the test's own: no configuration script, an
// anonymous socket and null sinks (48 kHz stereo) in a temporary folder that
// is also its HOME and runtime folder. PULSE_SERVER names it while the object
// lives. pactl and pacat run against it.
class PrivatePulse {
public:
    explicit PrivatePulse(std::vector<std::string> sinks = {"speakers"})
        : sinks_(std::move(sinks)),
          socket_(folder_ / "native"),
          server_("PULSE_SERVER", "unix:" + socket_),
          home_("HOME", folder_.path()),
          runtime_("PULSE_RUNTIME_PATH", folder_ / "runtime")
    {
        Start();
    }

    ~PrivatePulse()
    {
        for (pid_t player : players_)
            StopProcess(player);
        Stop();
    }
    PrivatePulse(const PrivatePulse&) = delete;
    PrivatePulse& operator=(const PrivatePulse&) = delete;

    // Starts the server (again) and waits until pactl gets an answer.
    void Start()
    {
        // -n skips the default script, so only the modules loaded here exist. --daemonize=no keeps
        // pid_ the server process itself, and --exit-idle-time=-1 keeps it running while no client
        // is connected.
        std::vector<std::string> args{"pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no",
                                      "--exit-idle-time=-1", "--realtime=no", "--log-target=stderr",
                                      "--log-level=0", "-L",
                                      "module-native-protocol-unix socket=" + socket_ + " auth-anonymous=1"};
        for (const std::string& sink : sinks_) {
            args.push_back("-L");
            args.push_back("module-null-sink sink_name=" + sink + " rate=48000 channels=2");
        }
        pid_ = Spawn(args, true);
        // 300 tries 50 ms apart give the server about 15 seconds to open its socket.
        for (int attempt = 0; attempt < 300; ++attempt) {
            if (Pactl({"info"}) == 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        throw std::runtime_error("the private pulseaudio does not answer");
    }

    void Stop()
    {
        // The guard makes a second Stop, or the destructor after Stop, do nothing.
        if (pid_ > 0)
            StopProcess(pid_);
        pid_ = 0;
    }

    // pactl with these arguments; its exit status. Output goes to `output`.
    int Pactl(const std::vector<std::string>& args, std::string* output = nullptr)
    {
        std::vector<std::string> all{"pactl"};
        all.insert(all.end(), args.begin(), args.end());
        // The file is truncated on each run, so output holds only this call's stdout.
        const std::string outFile = folder_ / "pactl.out";
        const pid_t pid = Spawn(all, true, outFile);
        int status = 0;
        waitpid(pid, &status, 0);
        if (output) {
            std::ifstream in(outFile);
            output->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // -1 when pactl was ended by a signal instead of exiting.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // pacat plays a sine of `hertz` (amplitude 300, under the analysis' cap) on `sink` for `seconds`;
    // with `gateMs` it is switched on and off every gateMs milliseconds.
    pid_t PlayTone(const std::string& sink, double hertz, double seconds, int gateMs = 0)
    {
        // Numbered by the count of players started so far, so the third tone goes to tone2.raw and
        // no earlier file is overwritten.
        const std::string file = folder_ / ("tone" + std::to_string(players_.size()) + ".raw");
        std::ofstream out(file, std::ios::binary);
        // For example, 0.5 seconds gives 24000 frames.
        const auto frames = static_cast<long>(seconds * 48000);
        for (long i = 0; i < frames; ++i) {
            // i * 1000 / 48000 is the elapsed whole milliseconds. With gateMs 100, frames 0 to
            // 4799 (0 to 99 ms) sound, frames 4800 to 9599 are silent, and frame 9600 sounds
            // again.
            const bool on = gateMs == 0 || (i * 1000 / 48000 / gateMs) % 2 == 0;
            const auto v = static_cast<int16_t>(on ? 300 * std::sin(6.283185307179586 * hertz * i / 48000.0) : 0);
            // The same sample goes to both channels, giving the interleaved two-channel frames
            // pacat is told to expect.
            out.write(reinterpret_cast<const char*>(&v), 2);
            out.write(reinterpret_cast<const char*>(&v), 2);
        }
        out.close();
        const pid_t pid = Spawn({"pacat", "--playback", "--raw", "--format=s16le", "--rate=48000",
                                 "--channels=2", "--device=" + sink, file},
                                true);
        // Recorded so the destructor terminates the player; nothing here waits for it to finish.
        players_.push_back(pid);
        return pid;
    }

private:
    static void StopProcess(pid_t pid)
    {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }

    pid_t Spawn(const std::vector<std::string>& args, bool quiet, const std::string& outFile = {})
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // With outFile, the child's stdout is created or truncated there; with quiet, its stderr
        // goes to /dev/null.
        if (!outFile.empty())
            posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (quiet)
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // The pointers borrow the strings of args, which stay alive through the posix_spawnp call.
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0)
            throw std::runtime_error("cannot start " + args[0]);
        return pid;
    }

    // Members are built in declaration order. folder_ comes before socket_, server_, home_ and
    // runtime_, whose initialisers use it, and socket_ comes before server_; reordering them would
    // read unbuilt members.
    TempFolder folder_;
    std::vector<std::string> sinks_;
    std::string socket_;
    ScopedEnv server_;
    ScopedEnv home_;
    ScopedEnv runtime_;
    pid_t pid_ = 0;
    std::vector<pid_t> players_;
};
