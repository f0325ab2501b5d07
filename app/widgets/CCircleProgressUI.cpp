/*
 * Paints the ring progress in three passes with anti-aliasing off. First comes a background disc,
 * then a sector from the bottom, clockwise, for the value. A white disc inset by the scaled ring
 * width is drawn last; it covers the centre, so only a ring of both colours stays visible.
 * Anti-aliasing is switched back on afterwards, whatever it was before.
 */
#include "app/widgets/CCircleProgressUI.h"

#include "ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Angles run clockwise from the positive x axis: 90 is the bottom.
constexpr int kStartDegrees = 90;
constexpr int kRingWidth = 10;
constexpr uint32_t kInside = 0xFFFFFFFF;

} // namespace

bool CCircleProgressUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "CircleProgress") || Progress::IsClass(name);
}

int CCircleProgressUI::SweepDegrees() const
{
    const int range = max_ - min_;
    // An empty or inverted range gives no sweep, which also avoids dividing by zero.
    if (range <= 0)
        return 0;
    // For example, min 0, max 200 and value 50 give 50 ÷ 200 × 360 = 90 degrees. With min 100, max
    // 200 and value 150, the result is 540, which the clamp turns into 360.
    const double sweep = std::trunc(static_cast<double>(value_) / range * 360.0);
    return static_cast<int>(std::clamp(sweep, 0.0, 360.0));
}

void CCircleProgressUI::PaintBkColor(ui::Canvas& canvas)
{
    canvas.SetAntialias(false);
    if (bkColor_)
        canvas.FillEllipse(pos_, bkColor_);
    canvas.SetAntialias(true);
}

void CCircleProgressUI::PaintForeColor(ui::Canvas& canvas)
{
    canvas.SetAntialias(false);
    if (const int sweep = SweepDegrees(); sweep > 0 && foreColor_)
        canvas.FillPie(pos_, kStartDegrees, sweep, foreColor_);
    const int inset = Scale(kRingWidth);
    // The inner disc is drawn even with no sweep, so an empty progress is a ring in the background
    // colour.
    canvas.FillEllipse(pos_.Deflate({inset, inset, inset, inset}), kInside);
    canvas.SetAntialias(true);
}
