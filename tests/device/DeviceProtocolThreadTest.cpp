/*
 * Runs DeviceProtocol from several threads at once against a simulated keyboard. One test holds
 * the channel busy with a delayed settings write and offers a light frame meanwhile; the frame is
 * dropped but reported as sent. The other runs a light-streaming thread, a notification reader and
 * the main thread's write, read-back and colour commands together. It checks that no frame fails,
 * every notification arrives in order and no reply is left unclaimed.
 */
#include "tests/device/ProtocolFixture.h"

#include <atomic>
#include <future>
#include <numeric>
#include <thread>

namespace {

using namespace std::chrono_literals;

class DeviceProtocolThreads : public ProtocolFixture {};

TEST_F(DeviceProtocolThreads, LightFrameOfferedDuringASettingsWriteSendsNothingAndSucceeds)
{
    SimFirmware& keyboard = Connect("keyboard");
    // The 400 ms delay holds the write's exchange open long enough for the main thread to see
    // IsBusy.
    keyboard.InjectFault({SimFaultKind::Delay, 0, 1, 400});
    const std::vector<uint8_t> record(26, 7);
    auto writer = std::async(std::launch::async,
                             [&] { return channel.WriteSettings(record.data(), record.size(), 26); });
    // Spins until the channel is busy or the writer has finished; if the writer finishes first,
    // the assertion below fails instead of the loop hanging.
    while (!channel.IsBusy() && writer.wait_for(1ms) != std::future_status::ready) {
    }
    ASSERT_TRUE(channel.IsBusy());
    const std::vector<uint8_t> frame(510, 0x33);
    // Offered while the channel is busy, the frame is dropped yet returns 1, so a streaming caller
    // sees no failure.
    EXPECT_EQ(channel.StreamLightFrame(frame.data(), frame.size()), 1);
    EXPECT_EQ(writer.get(), 1);
    EXPECT_TRUE(keyboard.LightPackets().empty());
}

// The UI thread's commands, the light thread's frames and a notification
// reader share one device; every reply must reach the exchange that asked.
TEST_F(DeviceProtocolThreads, LightStreamNotificationsAndCommandsDoNotTear)
{
    SimFirmware& keyboard = Connect("keyboard");
    HidDevice notifications;
    ASSERT_TRUE(notifications.Open(SimDevices::NotificationPath("keyboard"), true, false, true, false));

    std::atomic<bool> stop{false};
    std::atomic<int> lightFailures{0};
    std::atomic<int> framesSent{0};
    std::thread light([&] {
        std::vector<uint8_t> frame(510);
        // step is a uint8_t and wraps after 255, so successive frames keep changing however long
        // the loop runs.
        for (uint8_t step = 0; !stop; ++step) {
            std::fill(frame.begin(), frame.end(), step);
            if (channel.StreamLightFrame(frame.data(), frame.size()) != 1)
                ++lightFailures;
            ++framesSent;
            std::this_thread::sleep_for(1ms);
        }
    });
    std::vector<uint16_t> codes;
    std::thread reader([&] {
        uint8_t report[8];
        size_t count = 0;
        // A timeout of -1 waits without limit; only the Close below ends this loop.
        while (notifications.Read(report, sizeof(report), &count, -1)) {
            notifications.UnpackInputReport(report, count);
            codes.push_back(notifications.NotificationCode());
        }
    });

    std::vector<uint16_t> sent;
    for (int round = 0; round < 40; ++round) {
        std::vector<uint8_t> record(26);
        std::iota(record.begin(), record.end(), static_cast<uint8_t>(round));
        // base cycles through 0, 26, 52, 78 and 104, so later rounds overwrite the slots of
        // earlier ones.
        const uint16_t base = static_cast<uint16_t>(26 * (round % 5));
        ASSERT_EQ(channel.BeginTransfer(), 1);
        ASSERT_EQ(channel.WriteSettings(record.data(), record.size(), base), 1);
        ASSERT_EQ(channel.EndTransfer(), 1);
        std::vector<uint8_t> back(26);
        ASSERT_EQ(channel.ReadSettings(back.data(), back.size(), base), 1);
        ASSERT_EQ(back, record);
        uint8_t colours[60];
        ASSERT_EQ(channel.ReadKeyColours(colours, sizeof(colours), 1, 512), 1);
        const uint16_t code = static_cast<uint16_t>(0x500 + round);
        ASSERT_TRUE(keyboard.SendNotification(code));
        sent.push_back(code);
    }
    const auto deadline = std::chrono::steady_clock::now() + 5min;
    // Waits for at least 20 frames so the light thread has overlapped the command rounds, bounded
    // by a generous deadline.
    while (framesSent < 20 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    stop = true;
    light.join();
    // The reader has taken every notification and waits for the next.
    EXPECT_TRUE(devices.Backend().WaitUntilReaderWaits(SimDevices::NotificationPath("keyboard"), 5min));
    notifications.Close();
    reader.join();
    EXPECT_GE(framesSent.load(), 20);

    EXPECT_EQ(lightFailures.load(), 0);
    EXPECT_FALSE(keyboard.LightPackets().empty());
    EXPECT_EQ(codes, sent);
    // Nothing was left unread: every reply went to the exchange that asked.
    uint8_t stale[64];
    size_t count = 0;
    EXPECT_FALSE(channel.DirectInterface().Read(stale, sizeof(stale), &count, 0));
}

} // namespace
