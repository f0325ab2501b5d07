#include "tools/skingen/HeadsetPicture.h"

#include "tools/skingen/SkinPainter.h"

#include <QPainterPathStroker>
#include <cmath>
#include <sstream>

namespace skin::headset {

namespace {

// The ear cup, its lit ring and the positions round it.
const QPointF kCup(124, 138);
constexpr qreal kCupRadius = 74;
constexpr qreal kRingRadius = 62;
constexpr qreal kRingWidth = 7;
constexpr int kPositions = 15;
// Each LED lights this share of its position's arc.
constexpr qreal kSegmentShare = 0.62;
// The ring starts at the top of the cup, a little forward of the headband.
constexpr qreal kFirstAngle = -90 + 360.0 / kPositions;

QPointF OnCircle(const QPointF& centre, qreal radius, qreal degrees)
{
    const qreal radians = degrees * M_PI / 180;
    return centre + QPointF(std::cos(radians) * radius, std::sin(radians) * radius);
}

QPainterPath Stroked(const QPainterPath& line, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line).simplified();
}

QPainterPath Segment(int index)
{
    const qreal step = 360.0 / kPositions;
    const qreal centre = kFirstAngle + step * index;
    QPainterPath line;
    constexpr int kSamples = 10;
    for (int i = 0; i <= kSamples; ++i) {
        const qreal angle = centre - step * kSegmentShare / 2 + step * kSegmentShare * i / kSamples;
        const QPointF point = OnCircle(kCup, kRingRadius, angle);
        if (i == 0)
            line.moveTo(point);
        else
            line.lineTo(point);
    }
    return Stroked(line, kRingWidth);
}

QRect PageBox(const QPainterPath& shape)
{
    const QRectF bounds = shape.boundingRect();
    const QPoint topLeft(static_cast<int>(std::floor(bounds.left() * kScale)),
                         static_cast<int>(std::floor(bounds.top() * kScale)));
    const QPoint bottomRight(static_cast<int>(std::ceil(bounds.right() * kScale)),
                             static_cast<int>(std::ceil(bounds.bottom() * kScale)));
    return {topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())};
}

QPainterPath Circle(const QPointF& centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

} // namespace

Part Led(int index)
{
    const QPainterPath shape = Segment(index);
    return {shape, PageBox(shape)};
}

void DrawBody(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The yoke round the cup's top and the headband rising from it, out
    // of the picture over the head.
    const QColor shell(0x1E, 0x22, 0x2A);
    QPainterPath yoke;
    yoke.arcMoveTo(QRectF(kCup.x() - 84, kCup.y() - 84, 168, 168), 160);
    yoke.arcTo(QRectF(kCup.x() - 84, kCup.y() - 84, 168, 168), 160, -140);
    QPainterPath band;
    band.moveTo(kCup + QPointF(0, -84));
    band.cubicTo(kCup + QPointF(2, -104), kCup + QPointF(10, -122), kCup + QPointF(30, -140));
    for (const QPainterPath* part : {&band, &yoke}) {
        painter.setPen(QPen(shell, part == &band ? 18 : 9, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(*part);
        painter.setPen(QPen(kBorder, 1.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(*part);
    }
    // The microphone boom, forward and down from the cup.
    QPainterPath boom;
    boom.moveTo(kCup + QPointF(-52, 40));
    boom.cubicTo(QPointF(40, 206), QPointF(22, 222), QPointF(12, 214));
    painter.setPen(QPen(QColor(0x1E, 0x22, 0x2A), 7, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(boom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2A, 0x2F, 0x3A));
    painter.drawEllipse(QPointF(12, 214), 7, 7);
    // The cup: a contact shadow, the shell, the lit ring's dark groove, the cap.
    painter.setBrush(QColor(0, 0, 0, 70));
    painter.drawPath(Circle(kCup + QPointF(0, 3), kCupRadius));
    painter.setBrush(QColor(0x1E, 0x22, 0x2A));
    painter.setPen(QPen(kBorder, 1.5));
    painter.drawPath(Circle(kCup, kCupRadius));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x14, 0x16, 0x1B));
    painter.drawPath(Stroked(Circle(kCup, kRingRadius), kRingWidth + 2));
    painter.setBrush(QColor(0x23, 0x27, 0x30));
    painter.setPen(QPen(kBorder, 1));
    painter.drawPath(Circle(kCup, kRingRadius - 12));
    // A grille of short slots on the cap.
    painter.setPen(QPen(QColor(0x1A, 0x1D, 0x24), 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int row = -3; row <= 3; ++row) {
        const qreal y = kCup.y() + row * 9;
        const qreal half = std::sqrt(std::max<qreal>(0, 36 * 36 - row * 9 * row * 9));
        painter.drawLine(QPointF(kCup.x() - half, y), QPointF(kCup.x() + half, y));
    }
}

void DrawLedShape(QPainter& painter, int index)
{
    const Part led = Led(index);
    painter.translate(-QPointF(led.box.topLeft()) / kScale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(led.shape);
}

std::string PictureLayout()
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<!-- Generated by veltrane-skingen from the headset picture's shapes: do not edit.\n"
           "     The headset's picture: its body and the 13 LED segments of the ring\n"
           "     round its ear cup (\"light_\" N, clockwise from the top) the program\n"
           "     lights with the current frame. -->\n"
        << "<SelectPanel name=\"hs6533_device_key_light\" width=\"" << kPanelWidth << "\" height=\""
        << kPanelHeight << "\" bkimage=\"common/device/headset/body.png\">\n";
    for (int led = 0; led < kLeds; ++led) {
        const QRect box = Led(led).box;
        xml << "  <DeviceKeyButton name=\"light_" << led << "\" float=\"true\" pos=\"" << box.left() << ','
            << box.top() << ',' << box.left() + box.width() << ',' << box.top() + box.height()
            << "\" lightimage=\"common/device/headset/led_" << led << ".png\" mouse=\"false\"/>\n";
    }
    xml << "</SelectPanel>\n";
    return xml.str();
}

} // namespace skin::headset
