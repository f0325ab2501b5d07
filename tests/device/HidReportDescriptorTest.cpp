/*
 * Checks that HidReportDescriptor::Parse turns raw descriptor bytes into top-level collections
 * whose caps, fields and input items match known layouts, and that HidCollection::Unpack decodes
 * reports against those items. The tests run simulated descriptors and hand-built byte vectors
 * through a shared Parse helper, then look at the collection's Caps, Fields, InputDataItems and
 * report ids. Other tests cover value scaling at the 32-bit limits, the usage cap for one
 * interface, HidUsageList indexing, and malformed descriptors, which must fail and leave no
 * collections behind.
 */
#include "device/hid/HidReportDescriptor.h"
#include "sim/SimDescriptors.h"
#include "tests/device/TraceCapture.h"
#include "tests/support/CaseName.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only compile in functions
// returning void; on a failed parse the failure is recorded and whatever the vector holds is still
// returned.
std::vector<HidCollection> Parse(const std::vector<uint8_t>& bytes)
{
    std::vector<HidCollection> collections;
    EXPECT_TRUE(HidReportDescriptor::Parse(bytes.data(), bytes.size(), collections));
    return collections;
}

TEST(HidReportDescriptor, CommandInterfaceGivesFourTopLevelCollections)
{
    const auto collections = Parse(SimDescriptors::CommandInterface());
    ASSERT_EQ(collections.size(), 4u);
    struct Expected {
        uint16_t page, usage, in, out;
    };
    // Report byte lengths include the report id byte, which is why the consumer collection's input
    // length is 3 for an id and a 16-bit usage.
    const Expected expected[] = {{0x0001, 0x0006, 9, 2}, {0x0001, 0x0080, 2, 0}, {0x000C, 0x0001, 3, 0},
                                 {0xFF1C, 0x0092, 64, 64}};
    for (size_t i = 0; i < 4; ++i) {
        const HidCaps caps = collections[i].Caps();
        EXPECT_EQ(caps.usagePage, expected[i].page) << i;
        EXPECT_EQ(caps.usage, expected[i].usage) << i;
        EXPECT_EQ(caps.inputReportByteLength, expected[i].in) << i;
        EXPECT_EQ(caps.outputReportByteLength, expected[i].out) << i;
        EXPECT_EQ(caps.featureReportByteLength, 0) << i;
        EXPECT_TRUE(collections[i].UsesReportIds());
    }
    // Report id 4 belongs to the vendor collection only, so the same id is absent from the
    // consumer collection's input reports.
    EXPECT_TRUE(collections[3].HasReport(HidReportType::Input, 4));
    EXPECT_FALSE(collections[2].HasReport(HidReportType::Input, 4));
    EXPECT_EQ(collections[3].Caps().numberInputValueCaps, 1);
    EXPECT_EQ(collections[2].Caps().numberInputButtonCaps, 1);
}

TEST(HidReportDescriptor, ConsumerReportGivesItsUsageAsFirstItem)
{
    const auto collections = Parse(SimDescriptors::CommandInterface());
    const HidCollection& consumer = collections[2];
    auto items = consumer.InputDataItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].isButton);
    EXPECT_EQ(items[0].usagePage, 0x000C);
    EXPECT_EQ(items[0].usages.size(), 1u);

    // Byte 0 is the report id 3; the next two bytes are the usage in little-endian order, so 0x01,
    // 0x04 decode to 0x0401.
    const uint8_t settingsChanged[] = {3, 0x01, 0x04};
    EXPECT_EQ(consumer.Unpack(items, settingsChanged, sizeof(settingsChanged)), HidStatus::Success);
    EXPECT_TRUE(items[0].isSet);
    EXPECT_EQ(items[0].usages[0], 0x0401);

    const uint8_t keyboardEvent[] = {3, 0x23, 0x81}; // above 0x8000: needs the unsigned maximum
    consumer.Unpack(items, keyboardEvent, sizeof(keyboardEvent));
    EXPECT_EQ(items[0].usages[0], 0x8123);

    const uint8_t released[] = {3, 0, 0};
    consumer.Unpack(items, released, sizeof(released));
    EXPECT_EQ(items[0].usages[0], 0);

    // Report id 4 is not one of this collection's reports, so Unpack must leave the item
    // untouched; isSet is cleared first so that a stale true cannot pass the check.
    const uint8_t otherReport[] = {4, 0x01, 0x04};
    items[0].isSet = false;
    consumer.Unpack(items, otherReport, sizeof(otherReport));
    EXPECT_FALSE(items[0].isSet);
}

TEST(HidReportDescriptor, MouseButtonsAndSignedValues)
{
    const auto collections = Parse(SimDescriptors::MouseInterface());
    ASSERT_EQ(collections.size(), 1u); // the physical collection nests inside
    const HidCollection& mouse = collections[0];
    EXPECT_FALSE(mouse.UsesReportIds());
    EXPECT_EQ(mouse.Caps().inputReportByteLength, 7); // id byte + 1 + 2 + 2 + 1
    auto items = mouse.InputDataItems();
    ASSERT_EQ(items.size(), 4u); // buttons, X, Y, wheel
    EXPECT_EQ(items[0].usageMin, 1);
    EXPECT_EQ(items[0].usageMax, 5);
    EXPECT_EQ(items[0].usages.size(), 5u);

    // Report id 0, buttons 1 and 3, X = -5, Y = 300, wheel = -1.
    const uint8_t report[] = {0, 0x05, 0xFB, 0xFF, 0x2C, 0x01, 0xFF};
    // Bits 0 and 2 of the 0x05 byte give buttons 1 and 3, and the unset slots read as usage 0; the
    // X bytes 0xFB, 0xFF give raw 0xFFFB, which as a signed 16-bit value scales to -5.
    EXPECT_EQ(mouse.Unpack(items, report, sizeof(report)), HidStatus::Success);
    EXPECT_EQ(items[0].usages[0], 1);
    EXPECT_EQ(items[0].usages[1], 3);
    EXPECT_EQ(items[0].usages[2], 0);
    EXPECT_EQ(items[1].usage, 0x30);
    EXPECT_EQ(items[1].rawValue, 0xFFFBu);
    EXPECT_EQ(items[1].scaledValue, -5);
    EXPECT_EQ(items[2].scaledValue, 300);
    EXPECT_EQ(items[3].scaledValue, -1);

    // Three bytes are fewer than the seven the input report needs, so the whole report is rejected
    // rather than partly decoded.
    EXPECT_EQ(mouse.Unpack(items, report, 3), HidStatus::InvalidReportLength);
}

TEST(HidReportDescriptor, PushPopAndUsageRangesKeepTheirState)
{
    // The push saves size 8 and count 2 while the range field uses size 16 and count 4; the pop
    // must bring 8 and 2 back for the two single-usage fields.
    const std::vector<uint8_t> bytes = {
        0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x07,
        0x75, 0x08, 0x95, 0x02, 0x15, 0x00, 0x26, 0xFF, 0x00,
        0xA4,                   // push: size 8, count 2
        0x75, 0x10, 0x95, 0x04, // size 16, count 4
        0x19, 0x10, 0x29, 0x13, 0x81, 0x02,
        0xB4,                   // pop
        0x09, 0x20, 0x09, 0x21, 0x81, 0x02,
        0xA1, 0x02, 0x09, 0x30, 0x95, 0x01, 0xB1, 0x02, 0xC0, // nested logical collection, a feature
        0xC0,
    };
    const auto collections = Parse(bytes);
    ASSERT_EQ(collections.size(), 1u);
    const auto& fields = collections[0].Fields();
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].reportSize, 16u);
    EXPECT_EQ(fields[0].reportCount, 4u);
    EXPECT_EQ(fields[1].reportSize, 8u);
    EXPECT_EQ(fields[1].reportCount, 2u);
    // The second field starts after the first's 4 slots of 16 bits, so its offset is 4 × 16 = 64.
    EXPECT_EQ(fields[1].bitOffset, 64u);
    // Id byte, then 4 × 16 bits = 8 bytes, then 2 × 8 bits = 2 bytes.
    EXPECT_EQ(collections[0].Caps().inputReportByteLength, 1 + 8 + 2);
    // The feature inside the nested collection counts toward the top-level collection: its id byte
    // plus one 8-bit slot gives 2.
    EXPECT_EQ(collections[0].Caps().featureReportByteLength, 2);
    // Four value items from the range, two from the single usages.
    EXPECT_EQ(collections[0].InputDataItems().size(), 6u);
}

// Items of four bytes: 0x17 logical minimum, 0x27 logical maximum, 0x37
// physical minimum, 0x47 physical maximum.
std::vector<uint8_t> ThirtyTwoBitValue(uint32_t logicalMin, uint32_t logicalMax, uint32_t physicalMin,
                                       uint32_t physicalMax)
{
    std::vector<uint8_t> bytes = {0x05, 0x01, 0x09, 0x30, 0xA1, 0x01, 0x09, 0x30};
    const std::pair<uint8_t, uint32_t> items[] = {
        {0x17, logicalMin}, {0x27, logicalMax}, {0x37, physicalMin}, {0x47, physicalMax}};
    for (const auto& [prefix, value] : items) {
        bytes.push_back(prefix);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    // One 32-bit input value closes the collection, so the report is the id byte plus four value
    // bytes.
    bytes.insert(bytes.end(), {0x75, 0x20, 0x95, 0x01, 0x81, 0x02, 0xC0});
    return bytes;
}

// Ranges of 32 bits on both sides: the scaling product does not fit 64 signed
// bits, and the result is exact at both ends and in the middle.
TEST(HidReportDescriptor, ScalingOfFullThirtyTwoBitRangesIsExact)
{
    struct Case {
        std::vector<uint8_t> descriptor;
        uint32_t raw;
        int32_t scaled;
    };
    const auto unsignedToSigned = ThirtyTwoBitValue(0, 0xFFFFFFFF, 0x80000000, 0x7FFFFFFF);
    const auto signedToUnsigned = ThirtyTwoBitValue(0x80000000, 0x7FFFFFFF, 0, 0xFFFFFFFF);
    const Case cases[] = {
        {unsignedToSigned, 0, INT32_MIN},
        {unsignedToSigned, 0xFFFFFFFF, INT32_MAX},
        {unsignedToSigned, 0x80000000, 0},
        {signedToUnsigned, 0x80000000, 0},
        {signedToUnsigned, 0xFFFFFFFF, INT32_MAX}, // 2^31 - 1, clamped
        {signedToUnsigned, 0x7FFFFFFF, INT32_MAX},
    };
    for (const Case& c : cases) {
        const auto collections = Parse(c.descriptor);
        ASSERT_EQ(collections.size(), 1u);
        auto items = collections[0].InputDataItems();
        ASSERT_EQ(items.size(), 1u);
        // The raw value goes in little-endian after report id 0, matching how the value bytes are
        // laid out in the descriptor's items.
        const uint8_t report[] = {0, static_cast<uint8_t>(c.raw), static_cast<uint8_t>(c.raw >> 8),
                                  static_cast<uint8_t>(c.raw >> 16), static_cast<uint8_t>(c.raw >> 24)};
        EXPECT_EQ(collections[0].Unpack(items, report, sizeof(report)), HidStatus::Success);
        EXPECT_EQ(items[0].status, HidStatus::Success) << c.raw;
        EXPECT_EQ(items[0].scaledValue, c.scaled) << c.raw;
    }
}

// 400 usages on one button field of 65535 one-bit slots would ask for 400
// usage lists of 65535 entries; the interface's items stop at the cap, and
// what they hold still decodes.
TEST(HidReportDescriptor, ButtonUsagesOfOneInterfaceAreCapped)
{
    std::vector<uint8_t> bytes = {0x05, 0x09, 0x09, 0x01, 0xA1, 0x01};
    for (uint16_t usage = 1; usage <= 400; ++usage)
        bytes.insert(bytes.end(), {0x0A, static_cast<uint8_t>(usage), static_cast<uint8_t>(usage >> 8)});
    bytes.insert(bytes.end(), {0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x96, 0xFF, 0xFF, 0x81, 0x02, 0xC0});
    TraceCapture trace;
    const auto collections = Parse(bytes);
    ASSERT_EQ(collections.size(), 1u);
    auto items = collections[0].InputDataItems();
    ASSERT_FALSE(items.empty());
    size_t usages = 0;
    // Items without a usage list still stand for one usage, so each counts at least one toward the
    // cap.
    for (const HidInputDataItem& item : items)
        usages += std::max<size_t>(item.usages.size(), 1);
    EXPECT_LE(usages, HidCollection::kMaxInputUsages);
    EXPECT_TRUE(trace.Contains("HID collection 0009:0001: input items cut off at 4096 usages"));

    // 65535 one-bit slots need 8192 bytes (65535 / 8 rounds down to 8191, plus one for the
    // remainder), and the first byte is the report id.
    std::vector<uint8_t> report(1 + 65535 / 8 + 1, 0);
    report[1] = 0x05; // slots 0 and 2: usages 1 and 3; the first item holds usage 1 alone
    EXPECT_EQ(collections[0].Unpack(items, report.data(), report.size()), HidStatus::Success);
    EXPECT_EQ(items[0].status, HidStatus::Success);
    EXPECT_EQ(items[0].usages[0], 1);
    EXPECT_EQ(items[0].usages[1], 0);
}

// Each position of a list of ranges names its usage; past the end, the last.
TEST(HidUsageList, EachPositionNamesItsRangesUsage)
{
    HidUsageList list;
    // An empty list answers 0 for any position.
    EXPECT_EQ(list.At(0), 0u);
    list.Add({0x10001, 0x10003});
    list.Add({0x90010, 0x90010});
    list.Add({0x70004, 0x70005});
    // The three ranges hold 3, 1 and 2 usages, so positions 0–2 fall in the first, 3 in the
    // second, 4–5 in the third, and anything later repeats the last usage.
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 0x10001}, {2, 0x10003}, {3, 0x90010},
                                                   {4, 0x70004}, {5, 0x70005}, {6, 0x70005}, {UINT32_MAX, 0x70005}};
    for (const auto& [index, usage] : cases)
        EXPECT_EQ(list.At(index), usage) << index;
    EXPECT_EQ(list.Count(UINT32_MAX), 6u);
    // Count stops at its argument: six usages exist, but a limit of 4 gives 4.
    EXPECT_EQ(list.Count(4), 4u);

    HidUsageList whole;
    whole.Add({0, 0xFFFFFFFF}); // 2^32 usages: counts stop at the limit
    // A range of 0..0xFFFFFFFF holds 2^32 usages, one more than a uint32_t can hold, so the count
    // stops at UINT32_MAX.
    EXPECT_EQ(whole.Count(UINT32_MAX), UINT32_MAX);
    EXPECT_EQ(whole.At(0xFFFFFFFE), 0xFFFFFFFEu);
}

struct BrokenCase {
    std::string name;
    std::vector<uint8_t> bytes;
};

class BrokenDescriptor : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDescriptor, IsRefusedWithoutCollections)
{
    // Starting with one collection proves that a failed parse clears the output instead of leaving
    // earlier contents in place.
    std::vector<HidCollection> collections(1);
    EXPECT_FALSE(HidReportDescriptor::Parse(GetParam().bytes.data(), GetParam().bytes.size(), collections));
    EXPECT_TRUE(collections.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDescriptor,
    ::testing::Values(BrokenCase{"TruncatedItem", {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x26, 0xFF}},
                      BrokenCase{"TruncatedLongItem", {0xFE, 0x10, 0x01, 0x02}},
                      BrokenCase{"EndWithoutCollection", {0x05, 0x01, 0xC0}},
                      BrokenCase{"UnclosedCollection", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0xA1, 0x00, 0xC0}},
                      BrokenCase{"PopWithoutPush", {0xB4}},
                      BrokenCase{"ReportIdZero", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x00, 0xC0}},
                      BrokenCase{"UsageMinAboveMax", {0x19, 0x10, 0x29, 0x01}},
                      BrokenCase{"ReportTooLong",
                                 {0xA1, 0x01, 0x75, 0x08, 0x96, 0xFF, 0xFF, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02,
                                  0xC0}}),
    CaseName());

TEST(HidReportDescriptor, EmptyDescriptorHasNoCollections)
{
    std::vector<HidCollection> collections;
    // A null pointer with length 0 is accepted as an empty descriptor.
    EXPECT_TRUE(HidReportDescriptor::Parse(nullptr, 0, collections));
    EXPECT_TRUE(collections.empty());
}

} // namespace
