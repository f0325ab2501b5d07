#pragma once

#include "ui/Label.h"

#include <array>
#include <cstdint>

// A strip of thin black bars on white, one every 2 pixels, each as high as
// its sample (8192 fills the control). The first 256 slots start at their
// own index, the others at 0.
class CAudioRecordUI : public ui::Label {
public:
    static constexpr size_t kSlots = 500;
    static constexpr int32_t kFullScale = 8192;

    CAudioRecordUI();
    std::string_view GetClass() const override { return "AudioRecord"; }
    bool IsClass(std::string_view name) const override;

    int32_t Sample(size_t slot) const { return slot < kSlots ? samples_[slot] : 0; }

protected:
    void PaintBkColor(ui::Canvas& canvas) override;

private:
    std::array<int32_t, kSlots> samples_{};
};
