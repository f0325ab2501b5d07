/*
 * Turns SIGTERM and SIGINT into one byte on a non-blocking pipe, which a QSocketNotifier reads on
 * the event loop before the stored callback runs. The handler reaches the pipe only through the
 * global write end, so a second live object would take that end over from the first.
 */
#include "app/ShutdownSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

std::atomic<int> g_writeEnd{-1};
std::atomic<bool> g_received{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the signal handler may only touch lock-free atomics");

// Runs in signal context: only async-signal-safe calls.
void OnShutdownSignal(int signalNumber)
{
    // The exchange lets only the first signal reach the pipe; any later one restores the default
    // action and raises the signal again, ending the process.
    if (g_received.exchange(true)) {
        std::signal(signalNumber, SIG_DFL);
        raise(signalNumber);
        return;
    }
    // The write may change errno while the interrupted code could be about to read it, so errno is
    // put back.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A failed write is ignored; with the pipe non-blocking, the handler never stalls on a full
    // pipe.
    [[maybe_unused]] const ssize_t written = write(g_writeEnd.load(), &byte, 1);
    errno = savedErrno;
}

} // namespace

ShutdownSignals::ShutdownSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal))
{
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    // Cleared before the handlers go in, so a new object is not treated as already signalled.
    g_received.store(false);
    g_writeEnd.store(pipe_[1]);
    struct sigaction action = {};
    action.sa_handler = OnShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kSignals)
        sigaction(signalNumber, &action, nullptr);
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { OnReadable(); });
}

ShutdownSignals::~ShutdownSignals()
{
    // Nothing was installed when the pipe could not be made.
    if (pipe_[0] < 0)
        return;
    for (int signalNumber : kSignals)
        std::signal(signalNumber, SIG_DFL);
    // The handlers are back at their defaults before the write end is cleared and closed.
    g_writeEnd.store(-1);
    notifier_.reset();
    close(pipe_[0]);
    close(pipe_[1]);
}

void ShutdownSignals::OnReadable()
{
    unsigned char byte = 0;
    if (read(pipe_[0], &byte, 1) != 1)
        return;
    // Further signals never reach the pipe (the handler ends the process).
    notifier_->setEnabled(false);
    if (onSignal_)
        onSignal_(byte);
}
