/*
 * Checks the capture manager's start, stop and fallback rules and the way it cuts samples into
 * spectra, using a source the test drives by hand. Driven builds a factory that gives the real
 * demo source for Demo, nothing for Off and a DrivenSource for any other choice. That source logs
 * its starts, stops and release into a SourceLog and keeps the sink it was started with, so the
 * test can push formats and samples into the manager on its own thread. CaptureProbe wraps the
 * manager and takes its finished blocks as the main window would.
 */
#include "lighting/capture/CAudioManager.h"
#include "lighting/capture/DemoCaptureSource.h"
#include "tests/lighting/capture/CaptureProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <cmath>
#include <vector>

namespace {

// A source the test drives: it delivers what the test hands it, on the test's
// thread, and records how it was started and stopped.
struct SourceLog {
    // Start, stop and release in the order they happened; the stop test compares the whole list.
    std::vector<std::string> events;
    int starts = 0;
    int stops = 0;
    int released = 0;
    // When set, Start fails before keeping the sink.
    bool failStart = false;
    // When set, Start reports a missing sound server to the sink before returning success.
    bool reportNoServer = false;
    CaptureSink* sink = nullptr;
};

class DrivenSource : public CaptureSource {
public:
    explicit DrivenSource(SourceLog& log) : log_(log) {}
    ~DrivenSource() override
    {
        ++log_.released;
        log_.events.push_back("release");
    }
    bool Start(CaptureSink& sink) override
    {
        ++log_.starts;
        log_.events.push_back("start");
        if (log_.failStart)
            return false;
        // Kept so the test can feed the manager; Stop clears it again.
        log_.sink = &sink;
        if (log_.reportNoServer)
            sink.OnNoServer();
        return true;
    }
    void Stop() override
    {
        ++log_.stops;
        log_.events.push_back("stop");
        log_.sink = nullptr;
    }

private:
    SourceLog& log_;
};

CAudioManager::SourceFactory Driven(SourceLog& log)
{
    return [&log](AudioSourceChoice choice) -> std::unique_ptr<CaptureSource> {
        if (choice == AudioSourceChoice::Demo)
            return std::make_unique<DemoCaptureSource>();
        if (choice == AudioSourceChoice::Off)
            return nullptr;
        return std::make_unique<DrivenSource>(log);
    };
}

// A 16-bit stereo tone of amplitude 300 with both channels equal, so `frames` frames give twice as
// many values.
std::vector<int16_t> StereoTone(int rate, double hertz, int frames)
{
    std::vector<int16_t> values;
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<int16_t>(300 * std::sin(6.283185307179586 * hertz * i / rate));
        values.push_back(v);
        values.push_back(v);
    }
    return values;
}

// 44.1 kHz stereo gives blocks of 882 values, fewer than the transform takes:
// the window slides over the latest 1024, never past what came in (ASan
// watches), and any cut of the packets gives one spectrum per block.
TEST(AudioManager, OneSpectrumPerBlockWhateverThePacketSizes)
{
    // Packets of one value, of less than a block, of exactly a block and of several blocks. 441 ×
    // 6 frames make 5292 values, six blocks of 882.
    for (size_t packet : {size_t(1), size_t(500), size_t(882), size_t(4000)}) {
        SourceLog log;
        CaptureProbe probe(Driven(log));
        ASSERT_TRUE(probe.manager.Start());
        log.sink->OnFormat(CaptureFormat{"test.monitor", 2, 44100});
        const std::vector<int16_t> tone = StereoTone(44100, 1000, 441 * 6);
        // The last packet is cut short so it never reads past the end of the tone.
        for (size_t at = 0; at < tone.size(); at += packet)
            log.sink->OnSamples(tone.data() + at, std::min(packet, tone.size() - at));
        std::vector<int> peaks;
        probe.manager.TakeBlocks([&](const SpectrumFrame& f) { peaks.push_back(CaptureProbe::PeakBin(f)); });
        ASSERT_EQ(peaks.size(), 6u) << "packets of " << packet;
        // From the second block on the window is full of tone: 1024 values of
        // 44.1 kHz stereo hold 11.6 cycles of 1 kHz.
        for (size_t i = 1; i < peaks.size(); ++i)
            EXPECT_EQ(peaks[i], 12) << "packets of " << packet;
    }
}

TEST(AudioManager, AFailedStartIsNotLeftActiveAndIsTriedAgain)
{
    SourceLog log;
    log.failStart = true;
    CaptureProbe probe(Driven(log));
    EXPECT_FALSE(probe.manager.Start());
    EXPECT_FALSE(probe.manager.IsActive());
    // The failed source is released rather than kept, and the next Start asks the factory again.
    EXPECT_EQ(log.released, 1);
    log.failStart = false;
    EXPECT_TRUE(probe.manager.Start());
    EXPECT_TRUE(probe.manager.IsActive());
    EXPECT_EQ(log.starts, 2);
}

TEST(AudioManager, StopJoinsThenReleasesAndNothingRestarts)
{
    SourceLog log;
    log.reportNoServer = true;   // would ask for the demo source if it could
    CaptureProbe probe(Driven(log));
    probe.manager.ChooseSource(AudioSourceChoice::Pulse, true);
    ASSERT_TRUE(probe.manager.Start());
    probe.manager.Stop();
    // The source is stopped before it is released.
    EXPECT_EQ(log.events, (std::vector<std::string>{"start", "stop", "release"}));
    EXPECT_FALSE(probe.manager.IsActive());
    // Taking blocks after Stop must not act on the earlier no-server report by starting the demo.
    probe.manager.TakeBlocks([](const SpectrumFrame&) {});
    EXPECT_FALSE(probe.manager.IsActive());
    // A second Stop finds no source and stops nothing more.
    probe.manager.Stop();
    EXPECT_EQ(log.stops, 1);
}

TEST(AudioManager, OffStartsNothing)
{
    SourceLog log;
    CaptureProbe probe(Driven(log));
    probe.manager.ChooseSource(AudioSourceChoice::Off, false);
    EXPECT_FALSE(probe.manager.Start());
    EXPECT_EQ(log.starts, 0);
}

TEST(AudioManager, NoServerFallsBackToTheDemoMusic)
{
    SourceLog log;
    log.reportNoServer = true;
    CaptureProbe probe(Driven(log));
    probe.manager.ChooseSource(AudioSourceChoice::Pulse, true);
    ASSERT_TRUE(probe.manager.Start());
    // Waits for a block whose peak lies above bin 0 and is greater than 100.
    EXPECT_TRUE(probe.WaitFor([](const SpectrumFrame& f) { return CaptureProbe::PeakBin(f) > 0 && f[CaptureProbe::PeakBin(f)] > 100; }));
    ASSERT_TRUE(probe.manager.format());
    EXPECT_EQ(probe.manager.format()->source, "demo");
    // The driven source was released when the demo replaced it.
    EXPECT_EQ(log.released, 1);
}

TEST(AudioManager, WithoutFallbackNoServerIsReportedAndCaptureWaits)
{
    SourceLog log;
    log.reportNoServer = true;
    CaptureProbe probe(Driven(log));
    ASSERT_TRUE(probe.manager.Start());
    // Without fallback the manager notes the missing server but keeps the source running and
    // unreleased.
    EXPECT_TRUE(probe.manager.serverMissing());
    probe.manager.TakeBlocks([](const SpectrumFrame&) {});
    EXPECT_TRUE(probe.manager.IsActive());
    EXPECT_EQ(log.released, 0);
}

TEST(DemoCaptureSource, PlaysABeatAndMelodyInRealTimeBlocks)
{
    CaptureProbe probe;
    probe.manager.ChooseSource(AudioSourceChoice::Demo, false);
    ASSERT_TRUE(probe.manager.Start());
    std::set<int> peaks;
    // Three distinct peak bins show that the pitch changes between blocks.
    EXPECT_TRUE(probe.WaitFor([&](const SpectrumFrame& f) {
        peaks.insert(CaptureProbe::PeakBin(f));
        return peaks.size() >= 3;   // the melody moves
    }));
    const auto format = probe.manager.format();
    ASSERT_TRUE(format);
    EXPECT_EQ(format->rate, 48000);
    EXPECT_EQ(format->channels, 2);
}

} // namespace
