/*
 * Simulates the headset's lights. Every output report that is not refused is logged, and light
 * reports set one colour channel of a run of LEDs on one cup, which Led reads back. Refused cup
 * and group pairs make the host's write fail, and notifications go out on the attached interface's
 * consumer report.
 */
#include "sim/SimHeadset.h"

#include "sim/SimDescriptors.h"
#include "sim/SimHidInterface.h"

namespace {

constexpr size_t kLightReportLength = 17;

} // namespace

bool SimHeadset::OnOutputReport(SimHidInterface&, const uint8_t* report, size_t length)
{
    std::lock_guard guard(lock_);
    // Refused pairs are checked before logging, so their writes fail and never show in Reports.
    if (length >= 3 && refused_.count({report[1], report[2]}) != 0)
        return false;
    reports_.emplace_back(report, report + length);
    if (length != kLightReportLength || report[0] != SimDescriptors::kHeadsetLightReportId)
        return true;
    // Cup byte 0x22 is index 0 and 0x44 index 1; Led takes the same bytes.
    const int cup = report[1] == 0x22 ? 0 : report[1] == 0x44 ? 1 : -1;
    const uint8_t group = report[2];
    if (cup < 0 || group < 0xAA || group > 0xAF)
        return true; // not a light report this headset knows: ignored
    // 0xAA..0xAC: red, green, blue of LEDs 0-6; 0xAD..0xAF: of LEDs 7-12.
    const int channel = (group - 0xAA) % 3;
    // Group 0xAE gives channel (0xAE - 0xAA) % 3 = 1, green, for LEDs 7 to 12, taken from bytes 4
    // to 9; byte 3 is not read.
    const size_t first = group >= 0xAD ? 7 : 0;
    const size_t count = group >= 0xAD ? 6 : 7;
    for (size_t i = 0; i < count; ++i) {
        Colour& colour = cups_[static_cast<size_t>(cup)][first + i];
        uint8_t& value = channel == 0 ? colour.red : channel == 1 ? colour.green : colour.blue;
        value = report[4 + i];
    }
    return true;
}

SimHeadset::Colour SimHeadset::Led(uint8_t cup, size_t index) const
{
    std::lock_guard guard(lock_);
    // An unknown cup or an index past the LEDs gives a colour with every channel 0.
    if (index >= kLedCount || (cup != 0x22 && cup != 0x44))
        return {};
    return cups_[cup == 0x22 ? 0 : 1][index];
}

std::vector<std::vector<uint8_t>> SimHeadset::Reports() const
{
    std::lock_guard guard(lock_);
    return reports_;
}

void SimHeadset::ClearReports()
{
    std::lock_guard guard(lock_);
    reports_.clear();
}

void SimHeadset::RefuseGroup(uint8_t cup, uint8_t group)
{
    std::lock_guard guard(lock_);
    refused_.insert({cup, group});
}

void SimHeadset::AcceptAll()
{
    std::lock_guard guard(lock_);
    refused_.clear();
}

void SimHeadset::AttachInterface(std::weak_ptr<SimHidInterface> interface)
{
    std::lock_guard guard(lock_);
    interface_ = std::move(interface);
}

bool SimHeadset::SendNotification(uint16_t code)
{
    std::shared_ptr<SimHidInterface> interface;
    {
        std::lock_guard guard(lock_);
        // The lock is held only to copy the pointer; the send runs without it.
        interface = interface_.lock();
    }
    return interface && interface->SendInput({SimDescriptors::kHeadsetConsumerReportId, static_cast<uint8_t>(code),
                                              static_cast<uint8_t>(code >> 8)});
}
