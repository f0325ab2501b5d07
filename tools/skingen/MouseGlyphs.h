#pragma once

#include <QColor>
#include <QPainter>

// The mouse page's small controls on a 20 x 20 grid (the slider thumbs on
// 14 x 14): the stage check, the current-stage mark and the check boxes.
namespace skin {

void DrawSliderThumb(QPainter& painter, const QColor& colour);
void DrawCheckMark(QPainter& painter);
void DrawRadio(QPainter& painter, bool selected, bool hot);
void DrawCheckBox(QPainter& painter, bool checked, bool hot);

} // namespace skin
