/*
 * Paints the lighting page's small images: slider bands in a given colour, a seven-colour gradient
 * strip and the ring that marks a selected swatch.
 */
#include "tools/skingen/LightingGlyphs.h"

#include "tools/skingen/SkinPainter.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace skin {

void DrawSliderBand(QPainter& painter, const QColor& colour)
{
    // Rows 14 to 18 of the 32-unit height centre the 4-unit band at 16.
    painter.fillRect(QRectF(0, 14, 16, 4), colour);
}

void DrawUprightSliderBand(QPainter& painter, const QColor& colour)
{
    painter.fillRect(QRectF(14, 0, 4, 16), colour);
}

void DrawSevenColourBand(QPainter& painter)
{
    // The colours the devices cycle through, in their order.
    const QColor colours[] = {QColor(255, 0, 0),   QColor(255, 128, 0), QColor(255, 255, 0), QColor(0, 255, 0),
                              QColor(0, 255, 255), QColor(0, 0, 255),   QColor(255, 0, 255)};
    QLinearGradient band(0, 0, 112, 0);
    for (int i = 0; i < 7; ++i)
        band.setColorAt(i / 6.0, colours[i]);
    painter.fillRect(QRectF(0, 0, 112, 28), band);
}

void DrawSwatchRing(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ring;
    // Two nested rounded rectangles in one path fill only the band between them under the default
    // odd-even rule. The accent ring is 2 units wide, the dark gap below is another 2, and the 16
    // x 16 centre stays unpainted.
    ring.addRoundedRect(QRectF(0, 0, 24, 24), 5, 5);
    ring.addRoundedRect(QRectF(2, 2, 20, 20), 4, 4);
    painter.fillPath(ring, kAccent);
    QPainterPath gap;
    gap.addRoundedRect(QRectF(2, 2, 20, 20), 4, 4);
    gap.addRoundedRect(QRectF(4, 4, 16, 16), 3, 3);
    painter.fillPath(gap, QColor(0x12, 0x14, 0x19));
}

} // namespace skin
