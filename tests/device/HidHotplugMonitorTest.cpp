#include "device/hid/HidBackendRegistry.h"
#include "device/hid/HidHotplugMonitor.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace {

bool Readable(int fd, int timeoutMs)
{
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, timeoutMs) == 1;
}

TEST(HidHotplugMonitor, WakesOnSimulatedPlugsAndDrains)
{
    HidHotplugMonitor monitor;
    ASSERT_GE(monitor.WaitFd(), 0);
    monitor.Drain();
    HidBackendRegistry::NotifyChanged();
    EXPECT_TRUE(Readable(monitor.WaitFd(), 1000));
    EXPECT_TRUE(monitor.Drain());
    EXPECT_FALSE(Readable(monitor.WaitFd(), 0));
}

// A notification that copied the monitor's listener before the monitor went
// away still calls it afterwards; that write must not land in whatever file
// took over the descriptor numbers the monitor gave back.
TEST(HidHotplugMonitor, LateNotificationNeverWritesIntoAReusedDescriptor)
{
    std::unique_ptr<HidHotplugMonitor> monitor;
    std::vector<int> opened;
    // Registered before the monitor's own listener, so one notification
    // copies both and calls the monitor's after this one has destroyed it.
    const int id = HidBackendRegistry::AddChangeListener([&] {
        if (!monitor)
            return;
        monitor.reset();
        for (int i = 0; i < 4; ++i)
            opened.push_back(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    });
    monitor = std::make_unique<HidHotplugMonitor>();
    HidBackendRegistry::NotifyChanged();
    HidBackendRegistry::RemoveChangeListener(id);

    ASSERT_EQ(opened.size(), 4u);
    for (int fd : opened) {
        ASSERT_GE(fd, 0);
        uint64_t count = 0;
        EXPECT_EQ(read(fd, &count, sizeof(count)), -1) << "descriptor " << fd << " was written to";
        close(fd);
    }
}

} // namespace
