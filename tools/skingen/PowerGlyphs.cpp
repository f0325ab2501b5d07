/*
 * Draws the power widget's marks with a QPainter on a 16-unit grid. Each public function saves the
 * painter first and restores it at the end, so the pens, brushes and transforms it sets never
 * reach the caller. The two local helpers set pen and brush without restoring them, and they are
 * only called inside that save and restore.
 */
#include "tools/skingen/PowerGlyphs.h"

#include "tools/skingen/SkinPainter.h"

#include <QPainterPath>

namespace skin {

namespace {

// Green for a battery's charge and the charging bolts; it is defined here because the shared
// palette has no such colour.
const QColor kSuccess{0x2E, 0xC2, 0x7E};

// A filled lightning bolt. dx shifts it sideways: the wireless charging state uses -2 to leave
// room for the waves at its lower right.
void DrawBolt(QPainter& painter, const QColor& colour, qreal dx = 0)
{
    QPainterPath bolt;
    bolt.moveTo(9.5 + dx, 1.5);
    bolt.lineTo(4 + dx, 9);
    bolt.lineTo(8 + dx, 9);
    bolt.lineTo(6.5 + dx, 14.5);
    bolt.lineTo(12 + dx, 7);
    bolt.lineTo(8 + dx, 7);
    bolt.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(bolt);
}

void DrawWaves(QPainter& painter, const QColor& colour, QPointF centre, qreal scale)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(GlyphPen(colour, 1.4 * scale));
    for (int ring = 1; ring <= 2; ++ring) {
        const qreal r = ring * 3.2 * scale;
        // Qt arc angles are in sixteenths of a degree, counted anticlockwise from three o'clock,
        // so 45 to 135 degrees is the upper quarter. With scale 0.8 the two rings have radii 2.56
        // and 5.12.
        painter.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, 1.2 * scale, 1.2 * scale);
}

} // namespace

void DrawPowerState(QPainter& painter, PowerState state)
{
    painter.save();
    switch (state) {
    case PowerState::OnBattery:
        // A battery standing upright, half full.
        painter.setPen(GlyphPen(kSecondary, 1.4));
        painter.setBrush(Qt::NoBrush);
        // The body runs from y 3 to 14.5, with the terminal as a line at y 1.5; the green fill
        // covers y 8.5 to 13.
        painter.drawRoundedRect(QRectF(4.5, 3, 7, 11.5), 1.5, 1.5);
        painter.drawLine(QPointF(6.5, 1.5), QPointF(9.5, 1.5));
        painter.setPen(Qt::NoPen);
        painter.setBrush(kSuccess);
        painter.drawRect(QRectF(6, 8.5, 4, 4.5));
        break;
    case PowerState::Charging:
        DrawBolt(painter, kSuccess);
        break;
    case PowerState::ChargingWireless:
        DrawBolt(painter, kSuccess, -2);
        DrawWaves(painter, kAccent, QPointF(12.5, 13.5), 0.8);
        break;
    case PowerState::OnCable:
        // A plug: the device draws its power from the cable.
        painter.setPen(GlyphPen(kSecondary, 1.4));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(QPointF(6, 1.5), QPointF(6, 5));
        painter.drawLine(QPointF(10, 1.5), QPointF(10, 5));
        painter.drawRoundedRect(QRectF(3.5, 5, 9, 5), 1.5, 1.5);
        painter.drawLine(QPointF(8, 10), QPointF(8, 14.5));
        break;
    }
    painter.restore();
}

void DrawWirelessMark(QPainter& painter)
{
    painter.save();
    DrawWaves(painter, kAccent, QPointF(8, 12), 1.3);
    painter.restore();
}

void DrawPhoneType(QPainter& painter, PhoneType type)
{
    painter.save();
    // No device greys the outline and adds a slash across it from corner to corner.
    const QColor colour = type == PhoneType::NoDevice ? kDisabled : kSecondary;
    painter.setPen(GlyphPen(colour, 1.3));
    painter.setBrush(Qt::NoBrush);
    const qreal round = type == PhoneType::Iphone ? 2.5 : 1.2;
    painter.drawRoundedRect(QRectF(4.5, 1.5, 7, 13), round, round);
    switch (type) {
    case PhoneType::Iphone:
        painter.drawPoint(QPointF(8, 12.5));
        break;
    case PhoneType::Samsung:
        painter.drawLine(QPointF(6.5, 12.5), QPointF(9.5, 12.5));
        break;
    case PhoneType::Other:
        painter.drawLine(QPointF(6.5, 4), QPointF(9.5, 4));
        break;
    case PhoneType::NoDevice:
        painter.drawLine(QPointF(3, 14), QPointF(13, 2));
        break;
    }
    painter.restore();
}

void DrawSynchroSwitch(QPainter& painter, bool on)
{
    painter.save();
    // On: an accent square with no border. Off: a raised square with a one-unit border.
    painter.setPen(on ? Qt::NoPen : QPen(kBorder, 1));
    painter.setBrush(on ? kAccent : kRaised);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 4, 4);
    // Two links of a chain: this device joins the others' lighting.
    painter.setPen(GlyphPen(on ? QColor(Qt::white) : kSecondary, 1.4));
    painter.setBrush(Qt::NoBrush);
    // The origin moves to the square's centre and turns by -45 degrees, so the links lie along a
    // diagonal. The rects span x -5.5 to 0.5 and -0.5 to 5.5, overlapping by one unit so they read
    // as joined.
    painter.translate(8, 8);
    painter.rotate(-45);
    painter.drawRoundedRect(QRectF(-5.5, -2, 6, 4), 2, 2);
    painter.drawRoundedRect(QRectF(-0.5, -2, 6, 4), 2, 2);
    painter.restore();
}

} // namespace skin
