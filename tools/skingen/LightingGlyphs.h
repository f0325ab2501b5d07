#pragma once

#include <QColor>
#include <QPainter>

// The lighting page's slider bands: a 4-unit band across the middle of a
// 16 x 32 grid (the slider's height), stretched along the slider; the thumb is drawn by the slider.
namespace skin {

void DrawSliderBand(QPainter& painter, const QColor& colour);
// The same band upright on a 32 x 16 grid, for the vertical sliders.
void DrawUprightSliderBand(QPainter& painter, const QColor& colour);

// The colour-cycle preview: seven colours side by side, blended into each
// other, on a 112 x 28 grid (the palette dialog's preview), stretched to it.
void DrawSevenColourBand(QPainter& painter);

// The mark of a selected colour swatch: an accent ring inside a 24 x 24
// grid with a dark gap between it and the colour.
void DrawSwatchRing(QPainter& painter);

} // namespace skin
