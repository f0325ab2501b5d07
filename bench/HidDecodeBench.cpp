#include "device/hid/HidReportDescriptor.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// The worst a descriptor of hidraw's 4 KiB can ask of the decoder: one
// button field whose 1300 one-bit slots each have a usage of their own, and
// a value field of 1300 eight-bit slots named the same way. Every report is
// decoded in full: each slot's usage is looked up among 1300 ranges.
std::vector<uint8_t> ManyRanges(uint16_t slots)
{
    std::vector<uint8_t> bytes = {0x05, 0x09, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01};
    for (uint16_t usage = 1; usage <= slots; ++usage)
        bytes.insert(bytes.end(), {0x0A, static_cast<uint8_t>(usage), static_cast<uint8_t>(usage >> 8)});
    bytes.insert(bytes.end(), {0x96, static_cast<uint8_t>(slots), static_cast<uint8_t>(slots >> 8), 0x81, 0x02});
    bytes.insert(bytes.end(), {0x05, 0x01, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x19, 0x01,
                               0x2A, static_cast<uint8_t>(slots), static_cast<uint8_t>(slots >> 8)});
    bytes.insert(bytes.end(), {0x96, static_cast<uint8_t>(slots), static_cast<uint8_t>(slots >> 8), 0x81, 0x02, 0xC0});
    return bytes;
}

void UnpackManyRanges(benchmark::State& state)
{
    const uint16_t slots = 1300;
    const std::vector<uint8_t> descriptor = ManyRanges(slots);
    std::vector<HidCollection> collections;
    if (!HidReportDescriptor::Parse(descriptor.data(), descriptor.size(), collections)) {
        state.SkipWithError("descriptor refused");
        return;
    }
    std::vector<HidInputDataItem> items = collections[0].InputDataItems();
    std::vector<uint8_t> report(1 + (slots + 7) / 8 + slots, 0x55);
    report[0] = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(collections[0].Unpack(items, report.data(), report.size()));
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(UnpackManyRanges)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
