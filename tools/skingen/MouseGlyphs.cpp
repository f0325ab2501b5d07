/*
 * Draws the mouse page's small controls at fixed coordinates on their grids: a slider thumb in a
 * given colour, ringed in the window colour; a white tick; and radio and check boxes whose outline
 * and fill follow their selected, checked and hot flags. A checked box draws the tick over its
 * accent fill.
 */
#include "tools/skingen/MouseGlyphs.h"

#include "tools/skingen/SkinPainter.h"

#include <QPainterPath>

namespace skin {

void DrawSliderThumb(QPainter& painter, const QColor& colour)
{
    painter.setPen(QPen(kWindow, 1.5));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(1, 1, 12, 12));
}

void DrawCheckMark(QPainter& painter)
{
    QPainterPath tick;
    tick.moveTo(5, 10.5);
    tick.lineTo(8.5, 14);
    tick.lineTo(15, 6.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(GlyphPen(Qt::white, 2));
    painter.drawPath(tick);
}

void DrawRadio(QPainter& painter, bool selected, bool hot)
{
    // Selected wins over hot. A selected radio keeps the accent ring and the raised fill even when
    // hot, and only then gets the inner dot.
    painter.setPen(QPen(selected ? kAccent : hot ? kSecondary : kBorder, 1.5));
    painter.setBrush(hot && !selected ? QColor(0x2C, 0x31, 0x40) : kRaised);
    painter.drawEllipse(QRectF(1.5, 1.5, 17, 17));
    if (selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kAccent);
        painter.drawEllipse(QRectF(5.5, 5.5, 9, 9));
    }
}

void DrawCheckBox(QPainter& painter, bool checked, bool hot)
{
    painter.setPen(checked ? Qt::NoPen : QPen(hot ? kSecondary : kBorder, 1.5));
    painter.setBrush(checked ? kAccent : hot ? QColor(0x2C, 0x31, 0x40) : kRaised);
    painter.drawRoundedRect(QRectF(1, 1, 18, 18), 4, 4);
    if (checked)
        DrawCheckMark(painter);
}

} // namespace skin
