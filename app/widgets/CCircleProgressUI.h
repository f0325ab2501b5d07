#pragma once

#include "ui/Progress.h"

// A ring-shaped progress indicator: a disc in the background colour, a
// sector in the foreground colour from the bottom, clockwise, for the value,
// and a white disc 10 pixels inside, which leaves a ring. Drawn without
// anti-aliasing; no foreground image.
class CCircleProgressUI : public ui::Progress {
public:
    std::string_view GetClass() const override { return "CircleProgress"; }
    bool IsClass(std::string_view name) const override;

    // The ring's sweep: value ÷ (maximum − minimum) × 360 truncated to whole
    // degrees (the minimum is not taken off the value), kept within 0..360.
    int SweepDegrees() const;

protected:
    void PaintBkColor(ui::Canvas& canvas) override;
    void PaintForeColor(ui::Canvas& canvas) override;
    void PaintForeImage(ui::Canvas&) override {}
};
