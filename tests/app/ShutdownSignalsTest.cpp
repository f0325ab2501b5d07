/*
 * Checks that ShutdownSignals passes the first termination signal to its handler on a Qt event
 * loop, and that a second signal ends the process while that handler is stuck. The loop runs in a
 * forked child. The child writes a ready byte ('R' or 'F') into a pipe, then the signal number its
 * handler received, and the parent reads both and waits for the child's exit status.
 */
#include "app/ShutdownSignals.h"

#include <QCoreApplication>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A child process whose shutdown never ends: it reports the signal its
// event loop received through a pipe, then stays busy in the handler.
pid_t StartStuckShutdown(int report)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The child is killed if the test process dies, so a stuck child cannot outlive a failed run.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    int argc = 1;
    char name[] = "signals";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    ShutdownSignals shutdown([report](int number) {
        // The signal number is sent as a single byte. SIGTERM fits in one byte.
        const unsigned char byte = static_cast<unsigned char>(number);
        [[maybe_unused]] const ssize_t written = write(report, &byte, 1);
        for (;;)
            pause();
    });
    const unsigned char ready = shutdown.IsInstalled() ? 'R' : 'F';
    [[maybe_unused]] const ssize_t written = write(report, &ready, 1);
    app.exec();
    // _exit skips the exit handlers the child inherited from the parent test process.
    _exit(0);
}

int ReadByte(int fd)
{
    pollfd wait{fd, POLLIN, 0};
    unsigned char byte = 0;
    // The poll timeout is 300000 ms. -1 stands for a timeout or a failed read, and no byte the
    // child sends equals -1.
    if (poll(&wait, 1, 300000) != 1 || read(fd, &byte, 1) != 1)
        return -1;
    return byte;
}

TEST(ShutdownSignals, FirstSignalReachesTheLoopASecondEndsTheProcess)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = StartStuckShutdown(fds[1]);
    ASSERT_GT(child, 0);
    ASSERT_EQ(ReadByte(fds[0]), 'R');
    kill(child, SIGTERM);
    EXPECT_EQ(ReadByte(fds[0]), SIGTERM) << "the handler ran on the event loop";
    kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit by signal with SIGINT shows that the second signal ended the child even though its
    // handler never returned.
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    close(fds[0]);
    close(fds[1]);
}

} // namespace
