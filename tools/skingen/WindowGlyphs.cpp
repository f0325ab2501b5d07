/*
 * Draws the title bar and panel glyphs as strokes on a 16-unit grid. Each function sets its pen
 * through GlyphPen and leaves it set. Closed shapes take whatever brush the painter already holds,
 * so they stay outlines only while that brush is empty. DrawSkinGlyph leaves a filled brush set
 * after drawing its dots.
 */
#include "tools/skingen/WindowGlyphs.h"

#include "tools/skingen/SkinPainter.h"

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace skin {

void DrawCloseGlyph(QPainter& painter)
{
    painter.setPen(GlyphPen());
    painter.drawLine(QPointF(4, 4), QPointF(12, 12));
    painter.drawLine(QPointF(12, 4), QPointF(4, 12));
}

void DrawMinimiseGlyph(QPainter& painter)
{
    painter.setPen(GlyphPen());
    painter.drawLine(QPointF(4, 8.5), QPointF(12, 8.5));
}

void DrawMaximiseGlyph(QPainter& painter)
{
    painter.setPen(GlyphPen());
    painter.drawRoundedRect(QRectF(4, 4, 8, 8), 1, 1);
}

void DrawRestoreGlyph(QPainter& painter)
{
    painter.setPen(GlyphPen());
    painter.drawRoundedRect(QRectF(3.5, 6, 6.5, 6.5), 1, 1);
    QPainterPath back;
    // The back window is an open path: it starts on the front window's top edge and ends on its
    // right edge, so the part hidden behind the front window is never drawn.
    back.moveTo(6, 6);
    back.lineTo(6, 3.5);
    back.lineTo(12.5, 3.5);
    back.lineTo(12.5, 10);
    back.lineTo(10, 10);
    painter.drawPath(back);
}

// A palette: the background chooser.
void DrawSkinGlyph(QPainter& painter)
{
    painter.setPen(GlyphPen());
    QPainterPath palette;
    palette.moveTo(8, 2.5);
    // Six curves go round from the top, through the left and bottom, and back. The third and
    // fourth cut the thumb notch at the lower right.
    palette.cubicTo(4.5, 2.5, 2.5, 5, 2.5, 8);
    palette.cubicTo(2.5, 11.5, 5, 13.5, 8, 13.5);
    palette.cubicTo(9.5, 13.5, 9.5, 11.5, 9, 10.5);
    palette.cubicTo(8.5, 9.5, 9.5, 8.8, 10.5, 9);
    palette.cubicTo(12.5, 9.3, 13.5, 8.5, 13.5, 7);
    palette.cubicTo(13.5, 4.5, 11, 2.5, 8, 2.5);
    painter.drawPath(palette);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAccent);
    painter.drawEllipse(QPointF(5.5, 7), 1, 1);
    painter.setBrush(kText);
    painter.drawEllipse(QPointF(8, 5), 1, 1);
    painter.drawEllipse(QPointF(10.8, 6.2), 1, 1);
}

// A gear with eight teeth.
void DrawSettingsGlyph(QPainter& painter)
{
    painter.setPen(GlyphPen(kText, 1.4));
    QPainterPath gear;
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth * 4; ++i) {
        // There are 32 points, four per tooth, at steps of 11.25 degrees. The half-step offset
        // puts i = 0 and 1 at -5.6 and 5.6 degrees, so each pair of outer points at radius 6.2
        // centres a tooth on a multiple of 45 degrees. The next two points, at radius 4.8, form
        // the gap.
        const double angle = (i - 0.5) * M_PI * 2 / (kTeeth * 4);
        const double radius = (i % 4 == 0 || i % 4 == 1) ? 6.2 : 4.8;
        const QPointF point(8 + radius * std::cos(angle), 8 + radius * std::sin(angle));
        if (i == 0)
            gear.moveTo(point);
        else
            gear.lineTo(point);
    }
    gear.closeSubpath();
    painter.drawPath(gear);
    painter.drawEllipse(QPointF(8, 8), 2, 2);
}

// A lit bulb: the lighting control switch.
void DrawLightGlyph(QPainter& painter)
{
    painter.setPen(GlyphPen());
    QPainterPath bulb;
    bulb.moveTo(6, 11);
    bulb.cubicTo(6, 9.5, 3.5, 8.5, 3.5, 6);
    bulb.cubicTo(3.5, 3.5, 5.5, 1.8, 8, 1.8);
    bulb.cubicTo(10.5, 1.8, 12.5, 3.5, 12.5, 6);
    bulb.cubicTo(12.5, 8.5, 10, 9.5, 10, 11);
    // Closing the path draws the neck straight across y 11 from x 10 back to x 6; the line below
    // it is the base.
    bulb.closeSubpath();
    painter.drawPath(bulb);
    painter.drawLine(QPointF(6.3, 13.5), QPointF(9.7, 13.5));
}

void DrawChevronDownGlyph(QPainter& painter)
{
    painter.setPen(GlyphPen());
    // Each chevron spans 8 units across and 4 deep about the grid's centre.
    painter.drawPolyline(QPolygonF({QPointF(4, 6), QPointF(8, 10), QPointF(12, 6)}));
}

void DrawChevronUpGlyph(QPainter& painter)
{
    painter.setPen(GlyphPen());
    painter.drawPolyline(QPolygonF({QPointF(4, 10), QPointF(8, 6), QPointF(12, 10)}));
}

void DrawChevronLeftGlyph(QPainter& painter)
{
    painter.setPen(GlyphPen());
    painter.drawPolyline(QPolygonF({QPointF(10, 4), QPointF(6, 8), QPointF(10, 12)}));
}

void DrawChevronRightGlyph(QPainter& painter)
{
    painter.setPen(GlyphPen());
    painter.drawPolyline(QPolygonF({QPointF(6, 4), QPointF(10, 8), QPointF(6, 12)}));
}

} // namespace skin
