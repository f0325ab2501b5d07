/*
 * Tests capture from a PulseAudio server that each test starts privately. A 1 kHz tone played into
 * a sink should come back through the capture manager as a spectrum frame whose peak sits in bin
 * 11. The tests check which monitor source is recorded and that capture follows the default sink,
 * both when the default changes and when the monitored sink is removed. They also check that
 * capture survives a server restart, and that a missing server is reported while the manager stays
 * active. Server state is read through pactl, and Eventually polls because every one of these
 * changes arrives asynchronously.
 */
#include "tests/lighting/capture/CaptureProbe.h"
#include "tests/support/PrivatePulse.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

// 10.7 cycles per 1024 values rounds to bin 11, and the floor of 1000 keeps stray leakage or noise
// from passing as the tone.
bool IsTone(const SpectrumFrame& frame)
{
    const int peak = CaptureProbe::PeakBin(frame);
    return peak == 11 && frame[peak] > 1000;
}

// Looks every 100 ms until `check` holds or `limit` passes.
bool Eventually(const std::function<bool()>& check, std::chrono::milliseconds limit = 5min)
{
    // The final check after the loop catches a condition that became true during the last sleep,
    // so that case is not reported as a timeout.
    for (const auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(100ms))
        if (check())
            return true;
    return check();
}

std::string SourceOutputs(PrivatePulse& pulse)
{
    std::string out;
    // Each line of the short source-outputs listing is one recording stream, so an empty string
    // means nothing is recording.
    pulse.Pactl({"list", "short", "source-outputs"}, &out);
    return out;
}

// 1 kHz at 48 kHz stereo: 1024 interleaved values hold 10.7 cycles.
TEST(PulseCapture, RecordsTheDefaultSinksMonitor)
{
    PrivatePulse pulse;
    pulse.PlayTone("speakers", 1000, 30);
    CaptureProbe probe;
    ASSERT_TRUE(probe.manager.Start());
    EXPECT_TRUE(probe.WaitFor(IsTone));
    const auto format = probe.manager.format();
    ASSERT_TRUE(format);
    EXPECT_EQ(format->source, "speakers.monitor");
    EXPECT_EQ(format->channels, 2);
    EXPECT_EQ(format->rate, 48000);
    // A tab means at least one row is listed, so the manager holds a recording stream open.
    EXPECT_NE(SourceOutputs(pulse).find("\t"), std::string::npos);
    probe.manager.Stop();
    // The stream disappears asynchronously after Stop, so the check is polled.
    EXPECT_TRUE(Eventually([&] { return SourceOutputs(pulse).empty(); }));
}

TEST(PulseCapture, FollowsANewDefaultSink)
{
    PrivatePulse pulse({"speakers", "headphones"});
    pulse.PlayTone("headphones", 1000, 30);
    CaptureProbe probe;
    ASSERT_TRUE(probe.manager.Start());
    ASSERT_TRUE(Eventually([&] { return probe.manager.format().has_value(); }));
    // Playing into headphones does not move capture: it starts on the default sink, which is
    // speakers.
    EXPECT_EQ(probe.manager.format()->source, "speakers.monitor");
    ASSERT_EQ(pulse.Pactl({"set-default-sink", "headphones"}), 0);
    EXPECT_TRUE(probe.WaitFor(IsTone));
    EXPECT_EQ(probe.manager.format()->source, "headphones.monitor");
}

TEST(PulseCapture, RecoversWhenTheMonitoredSinkGoes)
{
    PrivatePulse pulse({"speakers", "headphones"});
    pulse.PlayTone("headphones", 1000, 30);
    CaptureProbe probe;
    ASSERT_TRUE(probe.manager.Start());
    ASSERT_TRUE(Eventually([&] { return probe.manager.format().has_value(); }));
    std::string modules;
    pulse.Pactl({"list", "short", "modules"}, &modules);
    // Finds the module line that created the speakers sink.
    const size_t line = modules.find("sink_name=speakers");
    ASSERT_NE(line, std::string::npos);
    // The line starts after the preceding newline, or at 0 when it is the first line.
    const size_t start = modules.rfind('\n', line);
    // The module index is the text from the start of the line up to its first tab.
    const std::string index = modules.substr(start == std::string::npos ? 0 : start + 1,
                                             modules.find('\t', start == std::string::npos ? 0 : start + 1) -
                                                 (start == std::string::npos ? 0 : start + 1));
    // Unloading the module removes the sink and its monitor, so capture has to move to headphones.
    ASSERT_EQ(pulse.Pactl({"unload-module", index}), 0);
    EXPECT_TRUE(probe.WaitFor(IsTone));
    EXPECT_EQ(probe.manager.format()->source, "headphones.monitor");
}

TEST(PulseCapture, RecoversWhenTheServerRestarts)
{
    PrivatePulse pulse;
    CaptureProbe probe;
    ASSERT_TRUE(probe.manager.Start());
    ASSERT_TRUE(Eventually([&] { return probe.manager.format().has_value(); }));
    pulse.Stop();
    EXPECT_TRUE(Eventually([&] { return probe.manager.serverMissing(); }));
    pulse.Start();
    // The tone starts only after the restart, so IsTone can succeed only through a new connection.
    pulse.PlayTone("speakers", 1000, 30);
    EXPECT_TRUE(probe.WaitFor(IsTone));
}

TEST(PulseCapture, NoServerIsReportedAndTheRunStaysActive)
{
    TempFolder nowhere;
    // A socket path inside an empty folder ensures that no server answers.
    ScopedEnv server("PULSE_SERVER", "unix:" + (nowhere / "none"));
    CaptureProbe probe;
    ASSERT_TRUE(probe.manager.Start());
    EXPECT_TRUE(Eventually([&] { return probe.manager.serverMissing(); }));
    EXPECT_TRUE(probe.manager.IsActive());
}

} // namespace
