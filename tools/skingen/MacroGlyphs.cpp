/*
 * Draws the macro page's 16 x 16 glyphs: record and stop marks in white, outline icons stroked
 * with GlyphPen, and the coloured press and release triangles. The four arrow directions and the
 * two "to the end" arrows all come from one upward arrow. DrawMacroArrow rotates the painter about
 * the grid's centre before drawing it. Its translate and rotate stay on the painter when it
 * returns.
 */
#include "tools/skingen/MacroGlyphs.h"

#include "tools/skingen/SkinPainter.h"

#include <QPainterPath>

namespace skin {

namespace {

// Filled triangles use green for a press and amber for a release.
const QColor kPressColour{0x2E, 0xC2, 0x7E};
const QColor kReleaseColour{0xF5, 0xA5, 0x24};

// An arrow pointing up from (8, 13) to (8, 3); the others are it turned.
void DrawUpArrow(QPainter& painter, bool toBar)
{
    painter.setPen(GlyphPen(kText, 1.6));
    // With a bar, the tip moves down from 3.5 to 5.5 so the bar at y = 2.5 clears the head.
    const qreal tip = toBar ? 5.5 : 3.5;
    painter.drawLine(QPointF(8, 13), QPointF(8, tip));
    // The head's arms go 4 units down and 4 units out on each side of the tip.
    painter.drawPolyline(QPolygonF({QPointF(4, tip + 4), QPointF(8, tip), QPointF(12, tip + 4)}));
    if (toBar)
        painter.drawLine(QPointF(3.5, 2.5), QPointF(12.5, 2.5));
}

} // namespace

void DrawRecordGlyph(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(8, 8), 4.5, 4.5);
}

void DrawStopGlyph(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(4, 4, 8, 8), 1.2, 1.2);
}

void DrawMacroArrow(QPainter& painter, MacroArrow arrow)
{
    // Rotating about (8, 8) means translating there, rotating, and translating back, so the turned
    // arrow stays inside the grid.
    painter.translate(8, 8);
    switch (arrow) {
    case MacroArrow::Down:
    case MacroArrow::ToBottom:
        painter.rotate(180);
        break;
    case MacroArrow::Left:
        painter.rotate(-90);
        break;
    case MacroArrow::Right:
        painter.rotate(90);
        break;
    // Up and ToTop keep the arrow unrotated.
    default:
        break;
    }
    painter.translate(-8, -8);
    // Only ToTop and ToBottom get the bar, which the 180-degree turn puts at the bottom for
    // ToBottom.
    DrawUpArrow(painter, arrow == MacroArrow::ToTop || arrow == MacroArrow::ToBottom);
}

void DrawPencilGlyph(QPainter& painter)
{
    painter.setPen(GlyphPen(kText, 1.3));
    QPainterPath pencil;
    pencil.moveTo(3, 13);
    pencil.lineTo(3.8, 10);
    pencil.lineTo(10.5, 3.3);
    pencil.lineTo(12.7, 5.5);
    pencil.lineTo(6, 12.2);
    // The body closes back to the tip at (3, 13), and the extra line across it marks where the end
    // cap starts.
    pencil.closeSubpath();
    painter.drawPath(pencil);
    painter.drawLine(QPointF(9, 4.8), QPointF(11.2, 7));
}

void DrawDeleteGlyph(QPainter& painter)
{
    painter.setPen(GlyphPen(kText, 1.3));
    painter.drawLine(QPointF(3, 4.5), QPointF(13, 4.5));
    painter.drawPolyline(QPolygonF({QPointF(6.5, 4.5), QPointF(6.5, 2.5), QPointF(9.5, 2.5), QPointF(9.5, 4.5)}));
    // The bin is left open at the top; the lid line above closes it.
    QPainterPath bin;
    bin.moveTo(4.5, 4.5);
    bin.lineTo(5.3, 13.5);
    bin.lineTo(10.7, 13.5);
    bin.lineTo(11.5, 4.5);
    painter.drawPath(bin);
    painter.drawLine(QPointF(8, 7), QPointF(8, 11.5));
}

void DrawClearListGlyph(QPainter& painter)
{
    painter.setPen(GlyphPen(kText, 1.4));
    for (const qreal y : {3.5, 7.0, 10.5})
        painter.drawLine(QPointF(2.5, y), QPointF(y > 8 ? 7.5 : 13.5, y));
    painter.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
    painter.drawLine(QPointF(13.5, 9.5), QPointF(9.5, 13.5));
}

void DrawKeyCapGlyph(QPainter& painter)
{
    painter.setPen(GlyphPen(kText, 1.2));
    painter.drawRoundedRect(QRectF(2, 3, 12, 10), 2, 2);
    painter.drawRoundedRect(QRectF(4, 4.5, 8, 5.5), 1, 1);
}

void DrawMouseGlyph(QPainter& painter)
{
    painter.setPen(GlyphPen(kAccent, 1.2));
    painter.drawRoundedRect(QRectF(4, 2, 8, 12), 4, 4);
    painter.drawLine(QPointF(8, 2.5), QPointF(8, 6.5));
    painter.drawLine(QPointF(4.3, 6.5), QPointF(11.7, 6.5));
}

void DrawPressMark(QPainter& painter, bool down)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(down ? kPressColour : kReleaseColour);
    // The triangle points down for a press and up for a release.
    const QPolygonF triangle = down ? QPolygonF({QPointF(3.5, 5), QPointF(12.5, 5), QPointF(8, 11.5)})
                                    : QPolygonF({QPointF(3.5, 11), QPointF(12.5, 11), QPointF(8, 4.5)});
    painter.drawPolygon(triangle);
}

} // namespace skin
