/*
 * Draws the window backgrounds on a 1000 x 640 grid and two 16 x 16 chooser glyphs. Each
 * background first covers the grid with an opaque colour or vertical gradient through Fill, then
 * lays faint lines, shapes or radial glows over it. Glow and Vertical both paint through Fill,
 * which leaves the pen off and the brush set, so the steps after them set their own pen and brush.
 * DrawBackground chooses the drawing from a function table by index.
 */
#include "tools/skingen/Backgrounds.h"

#include "tools/skingen/SkinPainter.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace skin {

namespace {

// Every background is laid out in these units, and Fill covers exactly 0 to kWidth by 0 to
// kHeight.
constexpr qreal kWidth = 1000;
constexpr qreal kHeight = 640;

// Paints the whole grid with the brush and no outline. It leaves the pen off and this brush set,
// so anything stroked afterwards must set both.
void Fill(QPainter& painter, const QBrush& brush)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRect(QRectF(0, 0, kWidth, kHeight));
}

// A soft light at a point, fading out over radius.
void Glow(QPainter& painter, QPointF centre, qreal radius, QColor colour)
{
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, colour);
    // The outer stop is the same colour fully transparent, so the light fades out rather than
    // darkening. With the gradient's default pad spread, everything beyond the radius stays
    // transparent, so Fill can cover the whole grid and still change only the circle.
    colour.setAlpha(0);
    glow.setColorAt(1, colour);
    Fill(painter, glow);
}

void Vertical(QPainter& painter, const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(0, 0, 0, kHeight);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    Fill(painter, gradient);
}

// The default: the window colour with a faint accent light from the top
// right and fine diagonal lines.
void Default(QPainter& painter)
{
    Fill(painter, kWindow);
    Glow(painter, {900, 40}, 700, QColor(0x00, 0x99, 0xFF, 34));
    painter.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 6), 1));
    // Lines rise at 45 degrees from (x, 640) to (x + 640, 0), 24 apart. Starting at x = -640 makes
    // the first line end at the top-left corner, so the lower-left triangle is striped too.
    for (qreal x = -kHeight; x < kWidth; x += 24)
        painter.drawLine(QPointF(x, kHeight), QPointF(x + kHeight, 0));
}

// Night blue with wide arcs around the lower left.
void Arcs(QPainter& painter)
{
    Vertical(painter, QColor(0x10, 0x17, 0x26), QColor(0x0B, 0x0E, 0x16));
    // Vertical left its gradient as the brush. Without clearing it, each ring would be filled and
    // hide everything beneath it.
    painter.setBrush(Qt::NoBrush);
    for (int ring = 0; ring < 9; ++ring) {
        painter.setPen(QPen(QColor(0x4D, 0x8D, 0xFF, 18 - ring), 2));
        // Radii run from 220 to 780 while alpha falls from 18 to 10. The centre lies below the 640
        // bottom edge, so only the rings' upper arcs show.
        const qreal radius = 220 + ring * 70;
        painter.drawEllipse(QPointF(80, 700), radius, radius);
    }
    Glow(painter, {80, 700}, 500, QColor(0x24, 0x5C, 0xC8, 40));
}

// Dark teal with a faint honeycomb.
void Honeycomb(QPainter& painter)
{
    Vertical(painter, QColor(0x0E, 0x1E, 0x21), QColor(0x0A, 0x12, 0x15));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x3F, 0xD0, 0xC8, 12), 1.2));
    const qreal side = 28;
    // Hexagons of side 28 have centres about 48.5 apart along a row, and rows are 42 apart. Every
    // odd row is shifted half a step so the cells interlock, and both loops run one cell past each
    // edge so no edge shows a gap.
    const qreal step = side * std::sqrt(3.0);
    for (int row = 0; row * side * 1.5 < kHeight + side; ++row)
        for (int col = 0; col * step < kWidth + step; ++col) {
            const QPointF centre(col * step + (row % 2 ? step / 2 : 0), row * side * 1.5);
            QPainterPath hexagon;
            // Seven corners close the outline, since the last equals the first. Angles from -30 to
            // 330 in 60-degree steps put a corner straight above and straight below the centre.
            for (int corner = 0; corner <= 6; ++corner) {
                const qreal angle = (60 * corner - 30) * M_PI / 180;
                const QPointF point = centre + QPointF(side * std::cos(angle), side * std::sin(angle));
                corner == 0 ? hexagon.moveTo(point) : hexagon.lineTo(point);
            }
            painter.drawPath(hexagon);
        }
    Glow(painter, {500, 320}, 560, QColor(0x1F, 0x8F, 0x8A, 30));
}

// Graphite with broad diagonal bands.
void Bands(QPainter& painter)
{
    Fill(painter, QColor(0x17, 0x18, 0x1B));
    painter.setPen(Qt::NoPen);
    for (int band = 0; band < 7; ++band) {
        painter.setBrush(QColor(0xFF, 0xFF, 0xFF, band % 2 ? 5 : 9));
        QPainterPath shape;
        // Band starts run from x = -300 to 1020 in steps of 220. Each band is a parallelogram 120
        // wide whose top sits 420 to the right of its bottom, with alpha alternating 9 and 5.
        const qreal x = -300 + band * 220;
        shape.moveTo(x, kHeight);
        shape.lineTo(x + 120, kHeight);
        shape.lineTo(x + 120 + 420, 0);
        shape.lineTo(x + 420, 0);
        shape.closeSubpath();
        painter.drawPath(shape);
    }
    Glow(painter, {0, 0}, 520, QColor(0xF5, 0xA5, 0x24, 14));
}

// Deep violet with soft round lights.
void Lights(QPainter& painter)
{
    Vertical(painter, QColor(0x17, 0x12, 0x24), QColor(0x0E, 0x0B, 0x16));
    const struct {
        QPointF centre;
        qreal radius;
        int alpha;
    } lights[] = {{{180, 140}, 260, 40}, {{760, 420}, 320, 34}, {{560, 80}, 160, 26}, {{920, 600}, 200, 22}};
    for (const auto& light : lights)
        Glow(painter, light.centre, light.radius, QColor(0x97, 0x7B, 0xFC, light.alpha));
}

// Near black with contour lines, like a map of hills.
void Contours(QPainter& painter)
{
    Fill(painter, QColor(0x0F, 0x11, 0x12));
    painter.setBrush(Qt::NoBrush);
    for (int line = 0; line < 26; ++line) {
        painter.setPen(QPen(QColor(0x2E, 0xC2, 0x7E, line % 5 == 0 ? 22 : 11), line % 5 == 0 ? 1.6 : 1));
        QPainterPath contour;
        // Baselines run from -40 to 660, 28 apart. Two sine waves with amplitudes 34 and 18 bend
        // each line, their phases shifted by the line number so neighbours differ, and every fifth
        // line is brighter and thicker.
        const qreal base = -40 + line * 28;
        for (int x = 0; x <= kWidth; x += 10) {
            const qreal y = base + 34 * std::sin(x / 140.0 + line * 0.35) + 18 * std::sin(x / 53.0 - line * 0.2);
            x == 0 ? contour.moveTo(x, y) : contour.lineTo(x, y);
        }
        painter.drawPath(contour);
    }
}

} // namespace

void DrawBackground(QPainter& painter, int which)
{
    using Drawing = void (*)(QPainter&);
    static constexpr Drawing kDrawings[kBackgroundCount] = {Default, Arcs, Honeycomb, Bands, Lights, Contours};
    // The index wraps, so which = 7 draws Arcs (7 % 6 = 1), and the table's order fixes which
    // background each index gets.
    kDrawings[which % kBackgroundCount](painter);
}

void DrawResetGlyph(QPainter& painter)
{
    painter.setPen(GlyphPen());
    painter.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree. The arc starts at 100 degrees and sweeps 290
    // counter-clockwise round (8, 8) at radius 5, leaving a 70-degree gap between 30 and 100
    // degrees.
    painter.drawArc(QRectF(3, 3, 10, 10), 100 * 16, 290 * 16);
    QPainterPath head;
    head.moveTo(2.5, 2.5);
    head.lineTo(6.5, 3.2);
    head.lineTo(4.2, 6.6);
    painter.drawPath(head);
}

void DrawPictureGlyph(QPainter& painter)
{
    painter.setPen(GlyphPen());
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2.5, 3.5, 11, 9), 1.5, 1.5);
    QPainterPath hills;
    hills.moveTo(3, 11.5);
    hills.lineTo(6.5, 8);
    hills.lineTo(9, 10.5);
    hills.lineTo(10.5, 9);
    hills.lineTo(13, 11.5);
    painter.drawPath(hills);
    // The sun is a single point whose size comes from the width of GlyphPen.
    painter.drawPoint(QPointF(10.5, 6));
}

} // namespace skin
