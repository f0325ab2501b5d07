#pragma once

#include <QColor>
#include <QPainter>

// The lighting page's slider bands: a 4-unit band across the middle of a
// 16 x 32 grid (the slider's height), stretched along the slider; the thumb is drawn by the slider.
namespace skin {

void DrawSliderBand(QPainter& painter, const QColor& colour);

} // namespace skin
