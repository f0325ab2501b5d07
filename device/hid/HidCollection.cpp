/*
 * Describes one top-level collection built field by field through AddField, which also indexes
 * where each input value usage sits. Capabilities and input data items are derived from the stored
 * fields when asked for. Button fields decode to the usages that are on, per page; value fields
 * decode to a raw and a scaled number found through that index. Unpack combines both to fill the
 * items InputDataItems made, always taking the report id from the report's first byte.
 */
#include "device/hid/HidCollection.h"

#include "base/Trace.h"

#include <algorithm>

namespace {

// A 32-bit usage holds the page in its high 16 bits and the usage id in its low 16 bits.
uint16_t PageOf(uint32_t usage)
{
    return static_cast<uint16_t>(usage >> 16);
}

uint16_t IdOf(uint32_t usage)
{
    return static_cast<uint16_t>(usage & 0xFFFF);
}

// A field naming no usage falls back to its own page; otherwise the page of its first range's
// lower end counts.
uint16_t FieldPage(const HidField& field)
{
    return field.usages.Empty() ? field.usagePage : PageOf(field.usages.Ranges().front().min);
}

bool IsInputData(const HidField& field)
{
    return field.type == HidReportType::Input && !field.IsConstant();
}

// Sizes of 1 to 32 bits fit the 32-bit raw value and keep the shifts in Logical defined.
bool Decodable(const HidField& field)
{
    return field.reportSize > 0 && field.reportSize <= 32;
}

// Sign-extends only when the logical minimum is negative: an 8-bit raw 0xFF then gives 255 - 256 =
// -1, while with a non-negative minimum it stays 255.
int64_t Logical(const HidField& field, uint32_t raw)
{
    if (field.logicalMin < 0 && field.reportSize < 32 && (raw & (1u << (field.reportSize - 1))))
        return static_cast<int64_t>(raw) - (int64_t{1} << field.reportSize);
    if (field.logicalMin < 0 && field.reportSize == 32)
        return static_cast<int32_t>(raw);
    return raw;
}

// physicalMin + offset * physicalSpan / logicalSpan without overflow: both
// spans come from 32-bit items, so each is below 2^32 and the product of the
// offset (at most the logical span) with the physical span fits 64 unsigned
// bits, though not 64 signed ones.
int64_t Scale(int64_t physicalMin, int64_t physicalMax, int64_t logicalMin, int64_t logicalMax, int64_t logical)
{
    // Example: logical 0..255 onto physical 0..1000 at logical 128 gives 128 * 1000 / 255 = 501,
    // the division truncating. ReadValue rejects equal logical limits first, so logicalSpan is
    // never zero.
    const uint64_t offset = static_cast<uint64_t>(logical - logicalMin);
    const uint64_t physicalSpan = static_cast<uint64_t>(physicalMax - physicalMin);
    const uint64_t logicalSpan = static_cast<uint64_t>(logicalMax - logicalMin);
    return physicalMin + static_cast<int64_t>(offset * physicalSpan / logicalSpan);
}

} // namespace

HidCollection::HidCollection(uint16_t usagePage, uint16_t usage, bool usesReportIds)
    : usagePage_(usagePage), usage_(usage), usesReportIds_(usesReportIds)
{
}

void HidCollection::AddField(HidField field)
{
    const uint32_t index = static_cast<uint32_t>(fields_.size());
    fields_.push_back(std::move(field));
    const HidField& added = fields_.back();
    // Only input data value fields of a decodable size get slots; button fields are decoded
    // straight from fields_.
    if (!IsInputData(added) || added.IsButton() || !Decodable(added))
        return;
    // The slots in order, as InputDataItems makes their items; a usage named
    // twice reads from its first slot.
    const uint32_t slots = std::max<uint32_t>(added.reportCount, 1);
    const uint32_t named = added.usages.Empty() ? 1 : added.usages.Count(slots);
    // valuePositions_ runs across all fields, so once kMaxInputUsages slots are indexed, later
    // value fields get none; a field naming no usage is indexed once, under its page with usage id
    // 0.
    for (uint32_t slot = 0; slot < named && valuePositions_ < kMaxInputUsages; ++slot, ++valuePositions_) {
        const uint32_t usage = added.usages.Empty() ? uint32_t{added.usagePage} << 16 : added.usages.At(slot);
        valueSlots_.try_emplace({added.reportId, usage}, index, slot);
    }
}

void HidCollection::SetReportByteLength(HidReportType type, uint16_t length)
{
    reportBytes_[static_cast<int>(type)] = length;
}

uint16_t HidCollection::ReportByteLength(HidReportType type) const
{
    return reportBytes_[static_cast<int>(type)];
}

bool HidCollection::HasReport(HidReportType type, uint8_t reportId) const
{
    return std::any_of(fields_.begin(), fields_.end(), [&](const HidField& field) {
        return field.type == type && field.reportId == reportId;
    });
}

HidCaps HidCollection::Caps() const
{
    HidCaps caps;
    caps.usagePage = usagePage_;
    caps.usage = usage_;
    caps.inputReportByteLength = ReportByteLength(HidReportType::Input);
    caps.outputReportByteLength = ReportByteLength(HidReportType::Output);
    caps.featureReportByteLength = ReportByteLength(HidReportType::Feature);
    // Constant input fields get no capability; each usage range of a data field is one capability,
    // and a field naming no usage still counts as one.
    for (const HidField& field : fields_) {
        if (!IsInputData(field))
            continue;
        const uint16_t ranges = static_cast<uint16_t>(std::max<size_t>(field.usages.RangeCount(), 1));
        if (field.IsButton())
            caps.numberInputButtonCaps += ranges;
        else
            caps.numberInputValueCaps += ranges;
    }
    return caps;
}

uint32_t HidCollection::MaxUsageListLength(uint16_t usagePage) const
{
    // A report carries one id, so button slots are summed per report id and the largest sum kept:
    // 8 and 4 slots in report 1 against 16 in report 2 give 16.
    std::map<uint8_t, uint32_t> perReport;
    for (const HidField& field : fields_)
        if (IsInputData(field) && field.IsButton() && FieldPage(field) == usagePage)
            perReport[field.reportId] += field.reportCount;
    uint32_t most = 0;
    for (const auto& [id, count] : perReport)
        most = std::max(most, count);
    return most;
}

std::vector<HidInputDataItem> HidCollection::InputDataItems() const
{
    std::vector<HidInputDataItem> buttons;
    std::vector<HidInputDataItem> values;
    std::map<uint16_t, uint32_t> listLengths; // MaxUsageListLength of each page asked for
    uint32_t left = kMaxInputUsages;
    bool capped = false;
    for (const HidField& field : fields_) {
        if (!IsInputData(field))
            continue;
        if (field.IsButton()) {
            const uint16_t page = FieldPage(field);
            // Each page's list length is computed once and reused for every later range on that
            // page.
            auto known = listLengths.find(page);
            if (known == listLengths.end())
                known = listLengths.emplace(page, MaxUsageListLength(page)).first;
            std::vector<HidUsageRange> ranges = field.usages.Ranges();
            // A button field naming no usage gets one range of usage id 0 on its own page.
            if (ranges.empty())
                ranges.push_back({uint32_t{field.usagePage} << 16, uint32_t{field.usagePage} << 16});
            for (const HidUsageRange& range : ranges) {
                if (left == 0) {
                    capped = true;
                    break;
                }
                // The item that reaches the cap holds what is left; every
                // item counts, even one that can hold no usage.
                const uint32_t capacity = std::min(known->second, left);
                // With 10 usages left and a list length of 16, the item gets capacity 10, the cap
                // is marked and left drops to 0, so the next range stops.
                capped = capped || known->second > left;
                HidInputDataItem item;
                item.isButton = true;
                item.usagePage = PageOf(range.min);
                item.reportId = field.reportId;
                item.usageMin = IdOf(range.min);
                // A range whose ends lie on different pages is given the whole id space up to
                // 0xFFFF.
                item.usageMax = PageOf(range.max) == PageOf(range.min) ? IdOf(range.max) : 0xFFFF;
                item.usages.assign(capacity, 0);
                left -= std::max<uint32_t>(capacity, 1);
                buttons.push_back(std::move(item));
            }
        } else {
            // A range longer than the field's slots names usages that can never
            // carry a value; only the first reportCount get an item.
            const uint32_t slots = std::max<uint32_t>(field.reportCount, 1);
            const uint32_t count = field.usages.Empty() ? 1 : field.usages.Count(slots);
            for (uint32_t i = 0; i < count; ++i) {
                if (left == 0) {
                    capped = true;
                    break;
                }
                const uint32_t usage = field.usages.Empty() ? uint32_t{field.usagePage} << 16 : field.usages.At(i);
                HidInputDataItem item;
                item.usagePage = PageOf(usage);
                item.reportId = field.reportId;
                item.usage = IdOf(usage);
                values.push_back(std::move(item));
                --left;
            }
        }
        // Stops after the field in which the cap was met; later fields get no items at all.
        if (capped)
            break;
    }
    if (capped)
        Trace("HID collection %04X:%04X: input items cut off at %u usages", usagePage_, usage_, kMaxInputUsages);
    // Button items come before value items whatever order their fields had.
    buttons.insert(buttons.end(), values.begin(), values.end());
    return buttons;
}

HidStatus HidCollection::DecodeButtons(const uint8_t* report, size_t length, ButtonsOn& on) const
{
    on.clear();
    if (length < 1)
        return HidStatus::InvalidReportLength;
    // Field bit offsets count from the byte after the report id.
    const uint8_t* data = report + 1;
    const size_t dataLength = length - 1;
    for (const HidField& field : fields_) {
        if (!IsInputData(field) || !field.IsButton() || field.reportId != report[0] || !Decodable(field))
            continue;
        const uint32_t named = field.usages.Count(UINT32_MAX);
        for (uint32_t slot = 0; slot < field.reportCount; ++slot) {
            uint32_t raw = 0;
            // On a short report the usages already collected stay in `on` and the error is
            // returned.
            if (!HidField::Extract(data, dataLength, field.bitOffset + slot * field.reportSize, field.reportSize, raw))
                return HidStatus::InvalidReportLength;
            uint32_t usage = 0;
            if (field.IsArray()) {
                // An array slot holds an index counted from logicalMin: with logicalMin 1, raw 3
                // selects the third named usage; an index outside the named usages or the logical
                // span is an empty slot.
                const int64_t index = Logical(field, raw) - field.logicalMin;
                if (index < 0 || index >= named || index > field.logicalMax - field.logicalMin)
                    continue;
                usage = field.usages.At(static_cast<uint32_t>(index));
            } else {
                // A variable slot counts as on when nonzero and stands for the usage named at its
                // position.
                if (raw == 0)
                    continue;
                usage = field.usages.At(slot);
            }
            // Usage id 0 is never reported, which also drops the id-0 usage of a field that names
            // none.
            if (IdOf(usage) != 0)
                on[PageOf(usage)].push_back(IdOf(usage));
        }
    }
    return HidStatus::Success;
}

HidStatus HidCollection::GetUsages(uint16_t usagePage, const uint8_t* report, size_t length, uint32_t capacity,
                                   std::vector<uint16_t>& usages) const
{
    ButtonsOn on;
    const HidStatus status = DecodeButtons(report, length, on);
    usages.clear();
    const auto page = on.find(usagePage);
    if (page != on.end()) {
        // Partial usages are handed out even when decoding failed; BufferTooSmall only replaces a
        // success, so a decoding error wins.
        usages.assign(page->second.begin(), page->second.begin() + std::min<size_t>(page->second.size(), capacity));
        if (status == HidStatus::Success && page->second.size() > capacity)
            return HidStatus::BufferTooSmall;
    }
    return status;
}

HidStatus HidCollection::ReadValue(const HidField& field, uint32_t slot, const uint8_t* report, size_t length,
                                   uint32_t& raw, int32_t& scaled) const
{
    if (!HidField::Extract(report + 1, length - 1, field.bitOffset + slot * field.reportSize, field.reportSize, raw))
        return HidStatus::InvalidReportLength;
    const int64_t logical = Logical(field, raw);
    // Raw is already set here, so a BadLogPhyValues or Null result still hands out the raw bits.
    if (field.logicalMin >= field.logicalMax)
        return HidStatus::BadLogPhyValues;
    // With logical limits -127..127 on 8 bits, raw 0x80 reads as -128 and comes back as Null with
    // scaled 0.
    if (logical < field.logicalMin || logical > field.logicalMax) {
        scaled = 0;
        return HidStatus::Null;
    }
    int64_t physicalMin = field.physicalMin;
    int64_t physicalMax = field.physicalMax;
    // Physical limits both 0 count as none given; scaling onto the logical range then returns the
    // logical value unchanged.
    if (physicalMin == 0 && physicalMax == 0) {
        physicalMin = field.logicalMin;
        physicalMax = field.logicalMax;
    }
    if (physicalMin >= physicalMax)
        return HidStatus::BadLogPhyValues;
    const int64_t value = Scale(physicalMin, physicalMax, field.logicalMin, field.logicalMax, logical);
    scaled = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    return HidStatus::Success;
}

HidStatus HidCollection::GetUsageValue(uint16_t usagePage, uint16_t usage, const uint8_t* report, size_t length,
                                       uint32_t& raw, int32_t& scaled) const
{
    if (length < 1)
        return HidStatus::InvalidReportLength;
    // The key is the report's id and the packed page and usage; a pair never indexed comes back as
    // InvalidReportLength, the same as a short report.
    const auto found = valueSlots_.find({report[0], (uint32_t{usagePage} << 16) | usage});
    if (found == valueSlots_.end())
        return HidStatus::InvalidReportLength;
    const auto [index, slot] = found->second;
    return ReadValue(fields_[index], slot, report, length, raw, scaled);
}

HidStatus HidCollection::Unpack(std::vector<HidInputDataItem>& items, const uint8_t* report, size_t length) const
{
    if (report == nullptr || length < 1)
        return HidStatus::InvalidReportLength;
    // The report is decoded once; each button item then takes its page's
    // usages, never more than it holds, so the work stays within the items'
    // total capacity.
    ButtonsOn on;
    // Buttons are decoded only if some button item matches the report, and then once for all of
    // them.
    bool decoded = false;
    HidStatus buttonStatus = HidStatus::Success;
    const std::vector<uint16_t> none;
    for (HidInputDataItem& item : items) {
        // Items for other report ids keep their earlier values and isSet.
        if (item.reportId != report[0])
            continue;
        if (item.isButton) {
            if (!decoded) {
                buttonStatus = DecodeButtons(report, length, on);
                decoded = true;
            }
            const auto page = on.find(item.usagePage);
            const std::vector<uint16_t>& list = page == on.end() ? none : page->second;
            const size_t capacity = item.usages.size();
            item.status = buttonStatus;
            if (buttonStatus == HidStatus::Success && list.size() > capacity)
                item.status = HidStatus::BufferTooSmall;
            std::fill(item.usages.begin(), item.usages.end(), 0);
            size_t kept = 0;
            // Only the first `capacity` usages of the page are looked at and those outside the
            // item's range are dropped: range 1..8, capacity 4 and page list 3, 12, 5 leave 3, 5,
            // 0, 0.
            for (size_t i = 0; i < list.size() && i < capacity; ++i)
                if (list[i] >= item.usageMin && list[i] <= item.usageMax)
                    item.usages[kept++] = list[i];
        } else {
            uint32_t raw = 0;
            int32_t scaled = 0;
            const HidStatus status = GetUsageValue(item.usagePage, item.usage, report, length, raw, scaled);
            // A failed length check ends the unpack at once and leaves later items as they were;
            // Null or BadLogPhyValues is only stored in the item, and the result stays Success.
            if (status == HidStatus::InvalidReportLength) {
                item.status = status;
                return status;
            }
            item.rawValue = raw;
            item.scaledValue = scaled;
            item.status = status;
        }
        item.isSet = true;
    }
    return HidStatus::Success;
}
