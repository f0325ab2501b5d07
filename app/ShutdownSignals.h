#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// SIGTERM and SIGINT delivered through the event loop: the handler only
// writes the signal's number into a pipe, and a socket notifier reads it on
// the UI thread and calls onSignal once, so the program ends through its
// ordinary shutdown. A second signal while that runs ends the process at
// once with the signal's default action. While the object lives it owns
// both signals' handlers; destroying it restores the defaults.
class ShutdownSignals {
public:
    explicit ShutdownSignals(std::function<void(int signalNumber)> onSignal);
    ~ShutdownSignals();
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

    // False when the pipe or the handlers could not be set up; the signals
    // then keep their default action.
    bool IsInstalled() const { return notifier_ != nullptr; }

private:
    void OnReadable();

    std::function<void(int)> onSignal_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};
