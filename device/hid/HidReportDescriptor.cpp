/*
 * Parses a HID report descriptor item by item into its top-level collections. Run walks the bytes
 * and hands each short item to Main, Global or Local by its type. Global keeps the global state,
 * with a stack for push and pop. Local gathers usages until the next main item clears them.
 * AddField turns each Input, Output or Feature item into a field placed after the bits already
 * used by its report type and id. Fields are attached to their collections, and report byte
 * lengths are set, only once the whole descriptor has been read.
 */
#include "device/hid/HidReportDescriptor.h"

#include <map>
#include <optional>

namespace {

// Limits that no real device reaches; a descriptor beyond them is refused.
constexpr size_t kMaxCollectionDepth = 64;
constexpr size_t kMaxPushDepth = 16;
constexpr size_t kMaxUsageRanges = 4096;
constexpr uint32_t kMaxReportSize = 256;
constexpr uint32_t kMaxReportCount = 65535;
// Applies to the running total of one report type and id, not to a single field.
constexpr uint64_t kMaxReportBits = 16384 * 8; // the largest report hidraw passes

// A number item keeps its bytes so that a maximum can be read signed or not
// depending on the minimum, as devices write 0xFF meaning 255.
struct Number {
    // The item's bytes as read, little endian; size is 0, 1, 2 or 4.
    uint32_t bits = 0;
    unsigned size = 0;
    // Sign-extends from the item's width: bits 0xFF give -1 with size 1 and 255 with size 2. An
    // item with no data gives 0.
    int64_t Signed() const
    {
        switch (size) {
        case 1: return static_cast<int8_t>(bits);
        case 2: return static_cast<int16_t>(bits);
        case 4: return static_cast<int32_t>(bits);
        default: return 0;
        }
    }
    int64_t Unsigned() const { return bits; }
};

// The global item state, copied whole on push and restored whole on pop.
struct Globals {
    uint16_t usagePage = 0;
    Number logicalMin, logicalMax, physicalMin, physicalMax;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

// Reset after every main item. A usage minimum waits here until its maximum arrives.
struct Locals {
    HidUsageList usages;
    std::optional<uint32_t> usageMin;
    std::optional<uint32_t> usageMax;
};

// A 4-byte usage already carries its page, and a shorter one gets the current page: value 0x30,
// size 1, on page 0x01 gives 0x00010030.
uint32_t Extended(uint32_t value, unsigned size, uint16_t page)
{
    return size == 4 ? value : (uint32_t{page} << 16) | (value & 0xFFFF);
}

// The minimum's sign decides how the maximum is read. Minimum 0 with maximum byte 0xFF gives 0 to
// 255; minimum byte 0x81 with maximum 0x7F gives -127 to 127.
void Range(int64_t& min, int64_t& max, const Number& minItem, const Number& maxItem)
{
    min = minItem.Signed();
    max = min < 0 ? maxItem.Signed() : maxItem.Unsigned();
}

// One Parser is made for each Parse call, and it holds all state of that one walk.
class Parser {
public:
    bool Run(const uint8_t* data, size_t length);
    std::vector<HidCollection> collections;

private:
    bool Main(uint8_t tag, uint32_t value);
    bool Global(uint8_t tag, uint32_t value, unsigned size);
    bool Local(uint8_t tag, uint32_t value, unsigned size);
    bool AddField(HidReportType type, uint32_t flags);

    Globals globals_;
    std::vector<Globals> stack_;
    Locals locals_;
    size_t depth_ = 0;
    bool usesReportIds_ = false;
    // Bits used so far for each report type and report id; the next field of that report starts
    // here.
    std::map<std::pair<int, uint8_t>, uint64_t> reportBits_;
    std::vector<std::pair<size_t, HidField>> fields_; // with their collection index
};

bool Parser::Run(const uint8_t* data, size_t length)
{
    size_t at = 0;
    while (at < length) {
        const uint8_t prefix = data[at++];
        if (prefix == 0xFE) { // long item: data size, tag, data; nothing we use
            if (length - at < 2)
                return false;
            // The byte after 0xFE is the data size and the next one is the tag; only the size
            // matters for skipping.
            const size_t skip = data[at];
            at += 2;
            if (length - at < skip)
                return false;
            at += skip;
            continue;
        }
        // The low two bits give the data size, where 3 means 4 bytes. Prefix 0x75 has size 1, type
        // 1 (global) and tag 7 (report size).
        const unsigned size = (prefix & 3) == 3 ? 4 : prefix & 3;
        // Checked before reading, so a truncated item fails instead of reading past length.
        if (length - at < size)
            return false;
        uint32_t value = 0;
        for (unsigned i = 0; i < size; ++i)
            value |= uint32_t{data[at + i]} << (8 * i);
        at += size;
        const uint8_t type = (prefix >> 2) & 3;
        const uint8_t tag = prefix >> 4;
        bool ok = true;
        // Type 3 items are passed over without effect.
        if (type == 0)
            ok = Main(tag, value);
        else if (type == 1)
            ok = Global(tag, value, size);
        else if (type == 2)
            ok = Local(tag, value, size);
        if (!ok)
            return false;
    }
    // A collection left open makes the descriptor malformed.
    if (depth_ != 0)
        return false;

    for (auto& [index, field] : fields_)
        collections[index].AddField(std::move(field));
    // Every collection gets the same flag, even one whose own fields declared no report id.
    for (HidCollection& collection : collections)
        collection.SetUsesReportIds(usesReportIds_);
    // For each report type, the length is the longest report its fields belong to, in bytes
    // rounded up, plus one byte for the report id: 504 bits gives 63 + 1 = 64.
    for (size_t index = 0; index < collections.size(); ++index) {
        for (int type = 0; type < 3; ++type) {
            uint64_t most = 0;
            bool any = false;
            for (const HidField& field : collections[index].Fields()) {
                if (static_cast<int>(field.type) != type)
                    continue;
                any = true;
                // These totals also count fields outside any collection, and fields of other
                // collections that share the report id.
                most = std::max(most, reportBits_[{type, field.reportId}]);
            }
            if (any)
                collections[index].SetReportByteLength(static_cast<HidReportType>(type),
                                                       static_cast<uint16_t>((most + 7) / 8 + 1));
        }
    }
    return true;
}

bool Parser::Main(uint8_t tag, uint32_t value)
{
    bool ok = true;
    switch (tag) {
    case 0x8: ok = AddField(HidReportType::Input, value); break;
    case 0x9: ok = AddField(HidReportType::Output, value); break;
    case 0xB: ok = AddField(HidReportType::Feature, value); break;
    case 0xA: // collection
        // Only outermost collections become top-level collections; nested ones only deepen depth_.
        if (depth_ == 0) {
            // The collection's usage is the first usage given, else a pending usage minimum, else
            // usage 0 on the current page.
            uint32_t usage = uint32_t{globals_.usagePage} << 16;
            if (!locals_.usages.Empty())
                usage = locals_.usages.Ranges().front().min;
            else if (locals_.usageMin)
                usage = *locals_.usageMin;
            collections.emplace_back(static_cast<uint16_t>(usage >> 16), static_cast<uint16_t>(usage & 0xFFFF),
                                     usesReportIds_);
        }
        if (++depth_ > kMaxCollectionDepth)
            return false;
        break;
    case 0xC: // end collection
        // An end collection with nothing open is refused.
        if (depth_ == 0)
            return false;
        --depth_;
        break;
    default:
        break;
    }
    // Every main item, known or not, ends the scope of the local items before it.
    locals_ = Locals{};
    return ok;
}

bool Parser::AddField(HidReportType type, uint32_t flags)
{
    // Checked before multiplying, so bits stays at or under 256 * 65535.
    if (globals_.reportSize > kMaxReportSize || globals_.reportCount > kMaxReportCount)
        return false;
    const uint64_t bits = uint64_t{globals_.reportSize} * globals_.reportCount;
    uint64_t& total = reportBits_[{static_cast<int>(type), globals_.reportId}];
    // total never exceeds kMaxReportBits, so this sum cannot wrap.
    if (total + bits > kMaxReportBits)
        return false;
    // A usage minimum whose maximum never came counts as a single usage; a lone maximum is
    // dropped.
    if (locals_.usageMin && !locals_.usageMax)
        locals_.usages.Add({*locals_.usageMin, *locals_.usageMin});

    HidField field;
    field.type = type;
    field.reportId = globals_.reportId;
    // Offsets count from the start of this report type and id's data, continuing after its earlier
    // fields.
    field.bitOffset = static_cast<uint32_t>(total);
    field.reportSize = globals_.reportSize;
    field.reportCount = globals_.reportCount;
    field.flags = flags;
    Range(field.logicalMin, field.logicalMax, globals_.logicalMin, globals_.logicalMax);
    Range(field.physicalMin, field.physicalMax, globals_.physicalMin, globals_.physicalMax);
    field.usagePage = globals_.usagePage;
    field.usages = std::move(locals_.usages);
    total += bits;
    // Items outside every collection still take their bits of the report.
    if (depth_ > 0 && !collections.empty())
        fields_.emplace_back(collections.size() - 1, std::move(field));
    return true;
}

bool Parser::Global(uint8_t tag, uint32_t value, unsigned size)
{
    switch (tag) {
    case 0x0: globals_.usagePage = static_cast<uint16_t>(value); break;
    case 0x1: globals_.logicalMin = {value, size}; break;
    case 0x2: globals_.logicalMax = {value, size}; break;
    case 0x3: globals_.physicalMin = {value, size}; break;
    case 0x4: globals_.physicalMax = {value, size}; break;
    case 0x7: globals_.reportSize = value; break;
    case 0x8:
        // Report id 0 is refused, and an id must fit in one byte.
        if (value == 0 || value > 0xFF)
            return false;
        globals_.reportId = static_cast<uint8_t>(value);
        // A single report id anywhere marks the whole descriptor as using ids.
        usesReportIds_ = true;
        break;
    case 0x9: globals_.reportCount = value; break;
    case 0xA:
        // The pushed copy includes the report id and report size, so a pop restores them as well.
        if (stack_.size() >= kMaxPushDepth)
            return false;
        stack_.push_back(globals_);
        break;
    case 0xB:
        if (stack_.empty())
            return false;
        globals_ = stack_.back();
        stack_.pop_back();
        break;
    default: // unit, unit exponent
        break;
    }
    return true;
}

bool Parser::Local(uint8_t tag, uint32_t value, unsigned size)
{
    // Refuses further local items once 4096 ranges are pending, which bounds memory for
    // descriptors that repeat usages.
    if (locals_.usages.RangeCount() >= kMaxUsageRanges)
        return false;
    switch (tag) {
    case 0x0: {
        const uint32_t usage = Extended(value, size, globals_.usagePage);
        locals_.usages.Add({usage, usage});
        break;
    }
    case 0x1: locals_.usageMin = Extended(value, size, globals_.usagePage); break;
    case 0x2: locals_.usageMax = Extended(value, size, globals_.usagePage); break;
    default: // designators, strings, delimiters
        break;
    }
    // Once both ends are known, in either order, they form one range and are cleared. Minimum 0x01
    // and maximum 0x05 on page 0x09 name five usages; a reversed pair is refused.
    if (tag <= 0x2 && locals_.usageMin && locals_.usageMax) {
        if (*locals_.usageMin > *locals_.usageMax)
            return false;
        locals_.usages.Add({*locals_.usageMin, *locals_.usageMax});
        locals_.usageMin.reset();
        locals_.usageMax.reset();
    }
    return true;
}

} // namespace

bool HidReportDescriptor::Parse(const uint8_t* data, size_t length, std::vector<HidCollection>& collections)
{
    // Cleared first, so every false return leaves it empty.
    collections.clear();
    // A null pointer with length 0 is an empty descriptor: no items, no collections, and true.
    if (data == nullptr && length > 0)
        return false;
    Parser parser;
    if (!parser.Run(data, length))
        return false;
    collections = std::move(parser.collections);
    return true;
}
