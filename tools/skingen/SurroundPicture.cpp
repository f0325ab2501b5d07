#include "tools/skingen/SurroundPicture.h"

#include "tools/skingen/SkinPainter.h"

#include <cmath>

namespace skin {

namespace {

const QPointF kHead(180, 124);
// The speakers stand on an ellipse, wider than deep, so the picture fits
// the page's short band.
constexpr qreal kSpeakerRadiusX = 142;
constexpr qreal kSpeakerRadiusY = 96;
// Clockwise from the front (up): centre, right, side right, rear right,
// rear left, side left, left.
constexpr qreal kSpeakerAngles[] = {0, 30, 90, 150, 210, 270, 330};

QPointF Around(qreal degrees, qreal radiusX, qreal radiusY)
{
    const qreal radians = (degrees - 90) * M_PI / 180;
    return kHead + QPointF(std::cos(radians) * radiusX, std::sin(radians) * radiusY);
}

void DrawSpeaker(QPainter& painter, qreal degrees)
{
    const QPointF at = Around(degrees, kSpeakerRadiusX, kSpeakerRadiusY);
    painter.save();
    painter.translate(at);
    // Turned to face the head.
    const QPointF towards = kHead - at;
    painter.rotate(std::atan2(towards.y(), towards.x()) * 180 / M_PI + 90);
    painter.setPen(QPen(kBorder, 1.5));
    painter.setBrush(kRaised);
    painter.drawRoundedRect(QRectF(-13, -11, 26, 22), 5, 5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAccent);
    painter.drawEllipse(QPointF(0, -2), 6, 6);
    painter.setBrush(kPanel);
    painter.drawEllipse(QPointF(0, -2), 2.2, 2.2);
    // Its sound going towards the listener.
    painter.setBrush(Qt::NoBrush);
    for (int wave = 1; wave <= 2; ++wave) {
        QColor colour = kAccent;
        colour.setAlphaF(0.55 / wave);
        painter.setPen(GlyphPen(colour, 1.6));
        const qreal radius = 8 + wave * 6;
        painter.drawArc(QRectF(-radius, -2 - radius, radius * 2, radius * 2), 60 * 16, 60 * 16);
    }
    painter.restore();
}

} // namespace

void DrawSurroundPicture(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // Faint rings round the listener: the space the sound is placed in.
    painter.setBrush(Qt::NoBrush);
    for (int ring = 1; ring <= 3; ++ring) {
        QColor colour = kBorder;
        colour.setAlphaF(1.0 - ring * 0.22);
        painter.setPen(QPen(colour, 1.2, ring == 3 ? Qt::DashLine : Qt::SolidLine));
        const qreal share = 0.22 + ring * 0.2;
        painter.drawEllipse(kHead, kSpeakerRadiusX * share, kSpeakerRadiusY * share);
    }
    // The listener from above: shoulders, the head, the headset's band and cups.
    painter.setPen(QPen(kBorder, 1.5));
    painter.setBrush(kRaised);
    painter.drawEllipse(kHead + QPointF(0, 6), 34, 14);
    painter.setBrush(QColor(0x2A, 0x2F, 0x3A));
    painter.drawEllipse(kHead, 17, 20);
    painter.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(kHead.x() - 20, kHead.y() - 20, 40, 40), 20 * 16, 140 * 16);
    painter.setPen(QPen(kBorder, 1.5));
    painter.setBrush(QColor(0x1E, 0x22, 0x2A));
    for (int side : {-1, 1})
        painter.drawRoundedRect(QRectF(kHead.x() + side * 20 - 5, kHead.y() - 9, 10, 18), 4, 4);
    // The nose shows which way is front.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSecondary);
    painter.drawPolygon(QPolygonF({kHead + QPointF(-4, -19), kHead + QPointF(4, -19), kHead + QPointF(0, -25)}));
    for (qreal angle : kSpeakerAngles)
        DrawSpeaker(painter, angle);
}

} // namespace skin
