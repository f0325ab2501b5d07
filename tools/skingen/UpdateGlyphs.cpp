/*
 * Draws the settings window's update images on a 16-unit grid. None of these functions saves or
 * restores the painter: each sets the pen and brush it needs and leaves them set. The two local
 * helpers supply the filled disc and the tick that several images share.
 */
#include "tools/skingen/UpdateGlyphs.h"

#include "tools/skingen/SkinPainter.h"

#include <QPainterPath>
#include <QPolygonF>

namespace skin {

namespace {

const QColor kSuccess{0x2E, 0xC2, 0x7E};
const QColor kWarning{0xF5, 0xA5, 0x24};
const QColor kError{0xE5, 0x48, 0x4D};

void DrawTick(QPainter& painter, const QColor& colour, qreal width)
{
    painter.setPen(GlyphPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    // One tick shape serves the selected check box, the Latest icon and the done mark; only its
    // colour and width change.
    painter.drawPolyline(QPolygonF({QPointF(4.6, 8.3), QPointF(7, 10.7), QPointF(11.6, 5.6)}));
}

void FilledCircle(QPainter& painter, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Radius 7.5 about the grid's centre fills the grid to within half a unit of each edge.
    painter.drawEllipse(QPointF(8, 8), 7.5, 7.5);
}

} // namespace

void DrawCheckBox(QPainter& painter, CheckState state)
{
    const QRectF box(2, 2, 12, 12);
    switch (state) {
    case CheckState::Normal:
    case CheckState::Hot:
        painter.setPen(GlyphPen(state == CheckState::Hot ? kText : kSecondary, 1.2));
        painter.setBrush(kRaised);
        painter.drawRoundedRect(box, 2.5, 2.5);
        break;
    case CheckState::Disabled:
        painter.setPen(GlyphPen(kDisabled, 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 2.5, 2.5);
        break;
    case CheckState::Selected:
    case CheckState::SelectedDisabled:
        painter.setPen(Qt::NoPen);
        painter.setBrush(state == CheckState::Selected ? kAccent : kAccentDark);
        // With no pen, the fill is grown by half the 1.2 border width, so a selected box has the
        // same outer edge as an unselected one.
        painter.drawRoundedRect(box.adjusted(-0.6, -0.6, 0.6, 0.6), 2.5, 2.5);
        DrawTick(painter, state == CheckState::Selected ? QColor(Qt::white) : kSecondary, 1.6);
        break;
    }
}

void DrawUpdateStatusIcon(QPainter& painter, UpdateStatusIcon icon)
{
    switch (icon) {
    case UpdateStatusIcon::Available: {
        FilledCircle(painter, kAccent);
        painter.setPen(GlyphPen(Qt::white, 1.6));
        painter.drawLine(QPointF(8, 4), QPointF(8, 11));
        painter.drawPolyline(QPolygonF({QPointF(5, 8.5), QPointF(8, 11.5), QPointF(11, 8.5)}));
        break;
    }
    case UpdateStatusIcon::Offline:
        FilledCircle(painter, kWarning);
        painter.setPen(GlyphPen(kWindow, 1.8));
        painter.drawLine(QPointF(8, 4.2), QPointF(8, 9));
        painter.drawPoint(QPointF(8, 11.8));
        break;
    case UpdateStatusIcon::Latest:
        FilledCircle(painter, kSuccess);
        DrawTick(painter, Qt::white, 1.7);
        break;
    case UpdateStatusIcon::Updating: {
        FilledCircle(painter, kAccent);
        painter.setPen(GlyphPen(Qt::white, 1.5));
        // The arc runs anticlockwise from 30 to 270 degrees, and the arrowhead sits at its start,
        // near 11.5, 6.
        painter.drawArc(QRectF(4, 4, 8, 8), 30 * 16, 240 * 16);
        painter.drawPolyline(QPolygonF({QPointF(10.4, 2.9), QPointF(11.5, 5), QPointF(9.2, 5.6)}));
        break;
    }
    }
}

void DrawDoneMark(QPainter& painter)
{
    FilledCircle(painter, kSuccess);
    DrawTick(painter, Qt::white, 1.8);
}

void DrawBusyRing(QPainter& painter, int frame, int frames)
{
    const QRectF ring(2, 2, 12, 12);
    painter.setPen(GlyphPen(kBorder, 2));
    painter.drawEllipse(ring);
    painter.setPen(GlyphPen(kAccent, 2));
    // Qt counts angles anticlockwise in sixteenths of a degree; the arc
    // turns clockwise from frame to frame.
    const int start = 90 - 360 * frame / frames;
    painter.drawArc(ring, start * 16, -100 * 16);
}

void DrawUpdateBadge(QPainter& painter)
{
    // The panel-coloured outline parts the dot from what lies beneath it. Radius 6.5 plus half the
    // 2-unit stroke reaches 7.5, which stays within the grid.
    painter.setPen(QPen(kPanel, 2));
    painter.setBrush(kError);
    painter.drawEllipse(QPointF(8, 8), 6.5, 6.5);
}

} // namespace skin
