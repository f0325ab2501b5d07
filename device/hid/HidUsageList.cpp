/*
 * Keeps running end positions beside the ranges, so Count caps the total and At maps a slot to its
 * usage by binary search.
 */
#include "device/hid/HidUsageList.h"

#include <algorithm>

void HidUsageList::Add(HidUsageRange range)
{
    const uint64_t before = ends_.empty() ? 0 : ends_.back();
    ranges_.push_back(range);
    // Counted in 64 bits, since one range can span 2^32 usages.
    ends_.push_back(before + (static_cast<uint64_t>(range.max) - range.min + 1));
}

uint32_t HidUsageList::Count(uint32_t limit) const
{
    if (ends_.empty())
        return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(ends_.back(), limit));
}

uint32_t HidUsageList::At(uint32_t index) const
{
    if (ranges_.empty())
        return 0;
    // The first range that ends after `index` holds it.
    const auto holder = std::upper_bound(ends_.begin(), ends_.end(), uint64_t{index});
    if (holder == ends_.end())
        return ranges_.back().max;
    // With ranges 0x10 to 0x12 and then 0x20, ends are 3 and 4. Index 1 gives 0x11, index 3 gives
    // 0x20, and index 9 gives 0x20 as the last one.
    const size_t at = static_cast<size_t>(holder - ends_.begin());
    const uint64_t start = at == 0 ? 0 : ends_[at - 1];
    return ranges_[at].min + static_cast<uint32_t>(index - start);
}
