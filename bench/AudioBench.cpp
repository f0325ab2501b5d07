// The audio capture's own work per 10 ms block: samples into the ring, the
// 1024-point spectrum, the queue; and the band levels of a hand-over.
#include "lighting/capture/CAudioManager.h"
#include "lighting/capture/MusicBandLevels.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// One block of a 1 kHz tone, 48 kHz stereo, through the manager as a capture
// source delivers it. The queue is drained now and then as the UI thread would.
void AnalyseBlock(benchmark::State& state)
{
    CAudioManager manager([] {}, [](AudioSourceChoice) { return nullptr; });
    manager.OnFormat(CaptureFormat{"bench", 2, 48000});
    std::vector<int16_t> block(960);
    for (size_t i = 0; i < block.size(); i += 2)
        block[i] = block[i + 1] = static_cast<int16_t>(300 * std::sin(6.283185307179586 * static_cast<double>(i / 2) / 48.0));
    int n = 0;
    for (auto _ : state) {
        manager.OnSamples(block.data(), block.size());
        if (++n % 8 == 0)
            manager.TakeBlocks([](const SpectrumFrame& frame) { benchmark::DoNotOptimize(frame[11]); });
    }
}
BENCHMARK(AnalyseBlock);

void BandLevels(benchmark::State& state)
{
    MusicBandLevels levels;
    SpectrumFrame frames[2]{};
    for (int i = 0; i < kSpectrumBins; ++i)
        frames[1][i] = i * 7 % 300;
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(levels.Process(frames[++n % 2], true));
}
BENCHMARK(BandLevels);

} // namespace

BENCHMARK_MAIN();
