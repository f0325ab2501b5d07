#pragma once

#include "device/light/LedColour.h"
#include "ui/Control.h"

#include <span>
#include <vector>

// The lighting page's picture of the running effect: a row of LED dots that
// take the device's light frame as the light tick shows it, each in its
// colour at its intensity. A device with more LEDs than "maxdots" shows that
// many, taken evenly across its frame. UI thread only.
class LightPreviewUI : public ui::Control {
public:
    std::string_view GetClass() const override;
    bool IsClass(std::string_view name) const override;

    // Takes the frame; repaints only when asked and the dots changed.
    void ShowFrame(std::span<const LedColour> frame, bool repaint);
    const std::vector<LedColour>& Dots() const { return dots_; }

    bool SetAttribute(std::string_view name, std::string_view value) override;

protected:
    void PaintStatusImage(ui::Canvas& canvas) override;

private:
    int dotSize_ = 10;
    int maxDots_ = 24;
    uint32_t socketColour_ = 0xFF2E3340;
    std::vector<LedColour> dots_;
};
