#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A run of usages, each 32 bits: usage page in the high half, usage id in the
// low half. A single usage is a range whose ends are equal.
struct HidUsageRange {
    uint32_t min = 0;
    uint32_t max = 0;
};

// The usages of one main item, as the descriptor lists them: ranges in order,
// each taking the next positions (a field's slots take them in turn). The
// position where each range ends is kept, so the usage at a position is found
// by binary search however many ranges the descriptor gave.
class HidUsageList {
public:
    void Add(HidUsageRange range);

    bool Empty() const { return ranges_.empty(); }
    size_t RangeCount() const { return ranges_.size(); }
    const std::vector<HidUsageRange>& Ranges() const { return ranges_; }

    // Number of usages the ranges name, counting at most `limit`.
    uint32_t Count(uint32_t limit) const;
    // The usage at position `index`; past the end, the last one (0 when empty).
    uint32_t At(uint32_t index) const;

private:
    std::vector<HidUsageRange> ranges_;
    std::vector<uint64_t> ends_; // positions named up to and including each range
};
