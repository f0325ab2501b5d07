/*
 * Makes the demo music on a thread of its own. Start resets the stop event and launches Run. Run
 * announces a fixed 48 kHz stereo format, then loops: it makes one 10 ms block, waits until that
 * block's due time and hands the block to the sink. Stop sets the event and joins the thread, so
 * the wait inside Run is also where stopping is noticed.
 */
#include "lighting/capture/DemoCaptureSource.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <random>

namespace {
// 480 frames, which is 10 ms at 48 kHz.
constexpr int kBlockFrames = DemoCaptureSource::kRate / 100;
constexpr int kBeatBlocks = 50;    // a beat every 500 ms
constexpr int kNoteBlocks = 25;    // a note every 250 ms
constexpr double kTwoPi = 6.283185307179586;
// A pentatonic scale from A4.
constexpr std::array<double, 6> kScale{440.0, 493.9, 554.4, 659.3, 740.0, 880.0};
} // namespace

DemoCaptureSource::DemoCaptureSource(uint32_t seed) : seed_(seed) {}

DemoCaptureSource::~DemoCaptureSource()
{
    // Joins the thread before the members it uses go away; destroying a joinable std::thread would
    // end the program.
    Stop();
}

bool DemoCaptureSource::Start(CaptureSink& sink)
{
    if (thread_.joinable())
        return true;
    // A previous Stop left the event set; without the reset, the new thread would return at its
    // first wait.
    stop_.Reset();
    thread_ = std::thread([this, &sink] { Run(sink); });
    return true;
}

void DemoCaptureSource::Stop()
{
    stop_.Set();
    if (thread_.joinable())
        thread_.join();
}

void DemoCaptureSource::Run(CaptureSink& sink)
{
    sink.OnFormat(CaptureFormat{"demo", kChannels, kRate});
    std::mt19937 random(seed_);
    std::uniform_int_distribution<size_t> pickNote(0, kScale.size() - 1);
    std::array<int16_t, kBlockFrames * kChannels> block{};
    double notePhase = 0.0, beatPhase = 0.0, note = kScale[0];
    auto due = std::chrono::steady_clock::now();
    for (uint64_t index = 0;; ++index) {
        if (index % kNoteBlocks == 0)
            note = kScale[pickNote(random)];
        for (int frame = 0; frame < kBlockFrames; ++frame) {
            const double sinceBeat =
                static_cast<double>((index % kBeatBlocks) * kBlockFrames + frame) / kRate;
            const double beat = std::sin(beatPhase) * std::exp(-sinceBeat * 12.0);
            const double melody = std::sin(notePhase) * 0.35;
            // The peak is (0.55 + 0.35) x 32000 = 28800, which stays inside the int16 range.
            const auto value = static_cast<int16_t>((beat * 0.55 + melody) * 32000.0);
            block[frame * kChannels] = value;
            block[frame * kChannels + 1] = value;
            beatPhase += kTwoPi * 60.0 / kRate;
            notePhase += kTwoPi * note / kRate;
        }
        beatPhase = std::fmod(beatPhase, kTwoPi);
        notePhase = std::fmod(notePhase, kTwoPi);
        // Due times advance from the first one rather than from now, so lateness does not add up;
        // a block that is already late waits zero.
        due += std::chrono::milliseconds(10);
        const auto left = due - std::chrono::steady_clock::now();
        if (stop_.WaitFor(std::max(left, decltype(left)::zero())))
            return;
        sink.OnSamples(block.data(), block.size());
    }
}
