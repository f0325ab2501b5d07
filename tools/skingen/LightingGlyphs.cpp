#include "tools/skingen/LightingGlyphs.h"

namespace skin {

void DrawSliderBand(QPainter& painter, const QColor& colour)
{
    painter.fillRect(QRectF(0, 14, 16, 4), colour);
}

} // namespace skin
