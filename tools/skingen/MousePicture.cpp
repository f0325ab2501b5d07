#include "tools/skingen/MousePicture.h"

#include "tools/skingen/SkinPainter.h"

#include <QPainterPathStroker>
#include <QPolygonF>
#include <array>
#include <cmath>
#include <sstream>

namespace skin::mouse {

namespace {

constexpr qreal kCentre = 100;
constexpr qreal kButtonsEnd = 118;

// Half the body's width down its length: (y, half width), smoothed between.
constexpr std::array<std::array<qreal, 2>, 14> kOutline{{
    {8, 0}, {10, 20}, {14, 33}, {22, 44}, {40, 56}, {70, 62}, {110, 64},
    {150, 68}, {195, 73}, {225, 71}, {250, 61}, {270, 44}, {280, 26}, {284, 0},
}};

qreal HalfWidth(qreal y)
{
    if (y <= kOutline.front()[0])
        return 0;
    for (size_t i = 1; i < kOutline.size(); ++i) {
        if (y > kOutline[i][0])
            continue;
        // Cosine easing between the two points keeps the flanks smooth.
        const qreal t = (y - kOutline[i - 1][0]) / (kOutline[i][0] - kOutline[i - 1][0]);
        const qreal eased = (1 - std::cos(t * M_PI)) / 2;
        return kOutline[i - 1][1] + (kOutline[i][1] - kOutline[i - 1][1]) * eased;
    }
    return 0;
}

QPainterPath Body()
{
    QPolygonF outline;
    for (qreal y = kOutline.front()[0]; y <= kOutline.back()[0]; y += 1)
        outline << QPointF(kCentre + HalfWidth(y), y);
    for (qreal y = kOutline.back()[0]; y >= kOutline.front()[0]; y -= 1)
        outline << QPointF(kCentre - HalfWidth(y), y);
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path.simplified();
}

// A band along a flank (side -1 left, 1 right) from y0 to y1, `inset` in
// from the edge, `width` wide with round ends.
QPainterPath FlankBand(int side, qreal y0, qreal y1, qreal inset, qreal width)
{
    QPainterPath line;
    line.moveTo(kCentre + side * (HalfWidth(y0) - inset), y0);
    for (qreal y = y0 + 1; y <= y1 + 0.01; y += 1)
        line.lineTo(kCentre + side * (HalfWidth(y) - inset), y);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line).simplified();
}

QPainterPath Rounded(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

QPainterPath WheelSlot()
{
    return Rounded(90, 34, 20, 58, 10);
}

PicturePart Make(const QPainterPath& shape)
{
    const QRectF bounds = shape.boundingRect();
    return {shape, QRectF(bounds.topLeft() * kScale, bounds.size() * kScale).toAlignedRect()};
}

constexpr qreal kLedRowStart = 50;
constexpr qreal kLedRowStep = 33;

// The rear LED: a short arc just inside the back of the body.
QPainterPath RearLed()
{
    QPainterPath arc;
    arc.moveTo(84, 270);
    arc.quadTo(100, 276, 116, 270);
    QPainterPathStroker stroker;
    stroker.setWidth(4);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(arc).simplified();
}

} // namespace

PicturePart Key(int index)
{
    const QPainterPath body = Body();
    QPainterPath left;
    left.addRect(QRectF(0, 0, kCentre - 1.5, kButtonsEnd));
    QPainterPath right;
    right.addRect(QRectF(kCentre + 1.5, 0, kWidth, kButtonsEnd));
    switch (index) {
    case 0:
        return Make(body.intersected(left).subtracted(WheelSlot()));
    case 1:
        return Make(body.intersected(right).subtracted(WheelSlot()));
    case 2:
        return Make(Rounded(93.5, 38, 13, 50, 6.5));
    case 3:
        return Make(FlankBand(-1, 136, 160, 11, 9));
    case 4:
        return Make(FlankBand(-1, 170, 194, 11, 9));
    case 5:
        return Make(Rounded(93, 96, 14, 8, 3));
    case 6:
        return Make(Rounded(93, 106, 14, 8, 3));
    case 7:
        return Make(Rounded(92, 126, 16, 11, 4));
    case 8:
        return Make(FlankBand(1, 136, 160, 11, 9));
    case 9:
        return Make(FlankBand(1, 170, 194, 11, 9));
    default:
        return Make(FlankBand(-1, 80, 104, 11, 9));
    }
}

PicturePart Led(int index)
{
    if (index == 14)
        return Make(RearLed());
    const int row = index <= 6 ? index : 13 - index;
    const int side = index <= 6 ? -1 : 1;
    const qreal centre = kLedRowStart + kLedRowStep * row;
    return Make(FlankBand(side, centre - 11, centre + 11, 3.5, 3.5));
}

QRect LogoBox()
{
    return {70, 170, 20, 20};
}

QRect DotBox(int index)
{
    // Fifteen dots of 6 with gaps of 4, centred under the body.
    const int left = (kPanelWidth - (kLeds * 6 + (kLeds - 1) * 4)) / 2;
    return {left + index * 10, 232, 6, 6};
}

void DrawBody(QPainter& painter)
{
    const QPainterPath body = Body();
    // A soft contact shadow grounds the mouse on the page.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 70));
    painter.drawPath(body.translated(0, 3));

    painter.setBrush(QColor(0x1E, 0x22, 0x2A));
    painter.setPen(QPen(kBorder, 1.5));
    painter.drawPath(body);

    // The buttons sit slightly raised, with dark seams around them.
    const QPen seam(kWindow, 1.5);
    for (int key : {0, 1}) {
        painter.setPen(seam);
        painter.setBrush(kRaised);
        painter.drawPath(Key(key).shape);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x0E, 0x10, 0x14));
    painter.drawPath(WheelSlot());
    painter.setBrush(QColor(0x3A, 0x3F, 0x4B));
    painter.drawPath(Key(2).shape);
    painter.setPen(QPen(QColor(0x2A, 0x2E, 0x37), 1.2));
    for (qreal y = 44; y < 86; y += 5)
        painter.drawLine(QPointF(95, y), QPointF(105, y));
    for (int key : {3, 4, 5, 6, 7, 8, 9, 10}) {
        painter.setPen(seam);
        painter.setBrush(QColor(0x2C, 0x31, 0x40));
        painter.drawPath(Key(key).shape);
    }
    // The LED grooves show dark while unlit.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x14, 0x16, 0x1B));
    for (int led = 0; led < kLeds; ++led)
        painter.drawPath(Led(led).shape);
    // The palm's ridge.
    painter.setPen(QPen(QColor(0x26, 0x2A, 0x33), 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(kCentre, 142), QPointF(kCentre, 204));
}

void DrawKeyHighlight(QPainter& painter, int index)
{
    const PicturePart key = Key(index);
    painter.translate(-QPointF(key.box.topLeft()) / kScale);
    painter.setPen(QPen(kAccent, 1.5));
    QColor fill = kAccent;
    fill.setAlpha(110);
    painter.setBrush(fill);
    painter.drawPath(key.shape);
}

void DrawLedShape(QPainter& painter, int index)
{
    DrawPartShape(painter, Led(index), kScale);
}

void DrawLogo(QPainter& painter)
{
    QPainterPath chevron;
    chevron.moveTo(5, 7);
    chevron.lineTo(12, 19);
    chevron.lineTo(19, 7);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(GlyphPen(kSecondary, 2.5));
    painter.drawPath(chevron);
}

void DrawDot(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(0, 0, 8, 8));
}

namespace {

// The buttons' names (text ids), shown as their tooltips.
constexpr std::array<const char*, kKeys> kKeyNames{
    "mouse_key_left",    "mouse_key_right",    "mouse_key_middle", "mouse_key_forward",
    "mouse_key_back",    "mouse_key_DPI_add",  "mouse_key_DPI_sub", "mouse_key_DPI_loop",
    "keyboard_key_GM",   "mouse_key_M8_key",   "mouse_key_fire_key",
};

} // namespace

std::string PictureLayout()
{
    const auto pos = [](const QRect& box) {
        std::ostringstream text;
        text << "float=\"true\" pos=\"" << box.left() << ',' << box.top() << ',' << box.left() + box.width() << ','
             << box.top() + box.height() << '"';
        return text.str();
    };
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<!-- Generated by veltrane-skingen from the mouse picture's shapes: do not edit.\n"
           "     The mouse's picture: its body, the LED shapes the program lights with\n"
           "     the current frame (\"light_\" N), the buttons (\"key_\" N), the logo and\n"
           "     the row of LED dots (\"light_0_\" N). -->\n"
        << "<SelectPanel name=\"mouse_select_panel\" width=\"" << kPanelWidth << "\" height=\"" << kPanelHeight
        << "\" bkimage=\"common/device/mouse/body.png\">\n";
    for (int led = 0; led < kLeds; ++led)
        xml << "  <DeviceKeyButton name=\"light_" << led << "\" " << pos(Led(led).box)
            << " lightimage=\"common/device/mouse/led_" << led << ".png\" mouse=\"false\"/>\n";
    xml << "  <DeviceKeyButton name=\"logo\" " << pos(LogoBox())
        << " normalimage=\"common/device/mouse/logo.png\" tooltip=\"Logo\"/>\n";
    for (int key = 0; key < kKeys; ++key) {
        const std::string image = "common/device/mouse/key_" + std::to_string(key) + ".png";
        xml << "  <DeviceKeyButton name=\"key_" << key << "\" " << pos(Key(key).box)
            << " tooltip=\"" << kKeyNames[static_cast<size_t>(key)] << "\" resourcetext=\"true\" cursor=\"hand\" hotimage=\"file='" << image
            << "' fade='110'\" pushedimage=\"file='" << image << "' fade='200'\" keysetimage=\"file='" << image
            << "' fade='160'\"/>\n";
    }
    for (int dot = 0; dot < kLeds; ++dot)
        xml << "  <DeviceKeyButton name=\"light_0_" << dot << "\" " << pos(DotBox(dot))
            << " lightimage=\"common/device/mouse/dot.png\" mouse=\"false\"/>\n";
    xml << "</SelectPanel>\n";
    return xml.str();
}

} // namespace skin::mouse
