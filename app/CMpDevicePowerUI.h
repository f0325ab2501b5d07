#pragma once

#include "models/PowerStatusDisplay.h"
#include "ui/VerticalLayout.h"

#include <array>

namespace ui {
class Progress;
}

// The battery and power widget of one page set, shown in the tab layout
// "device_power_switch" while its device is selected. Its kind code and
// variant are set when the page set is built; the device hands it each
// power status record it reads.
class CMpDevicePowerUI : public ui::VerticalLayout, public PowerStatusDisplay {
public:
    static constexpr size_t kRecordLength = 64;

    std::string_view GetClass() const override;
    bool IsClass(std::string_view name) const override;

    void SetKind(int kindCode, int variant)
    {
        kindCode_ = kindCode;
        variant_ = variant;
    }
    int KindCode() const { return kindCode_; }
    int Variant() const { return variant_; }

    // Byte 0 the battery level in percent, byte 1 the power state (0, 1 or
    // 2), byte 3 non-zero while connected wirelessly, byte 5 the phone type
    // on a mouse pad; at most 64 bytes are taken, the rest reads as zero.
    void SetPower(const uint8_t* record, size_t length) override;
    void ShowPowerLayout(bool show);
    const std::array<uint8_t, kRecordLength>& Record() const { return record_; }

private:
    struct Children {
        ui::Control* layout = nullptr;
        ui::Control* value = nullptr;
        ui::Control* wireless = nullptr;
        ui::Progress* progress = nullptr;
        ui::Control* status = nullptr;
        ui::Control* phone = nullptr;
    };
    // Null members when a child is missing.
    Children Find();

    int kindCode_ = 0;
    int variant_ = 0;
    std::array<uint8_t, kRecordLength> record_{};
};
