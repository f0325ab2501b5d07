#include "tools/skingen/ShootGlyphs.h"

#include "tools/skingen/SkinPainter.h"

#include <QPainterPath>

namespace skin {

namespace {

// The proportions of each gun: barrel length, body length, stock length,
// magazine depth and slant, grip height.
struct GunShape {
    qreal barrel;
    qreal body;
    qreal stock;
    qreal magazine;
    qreal slant;
    qreal grip;
};

constexpr GunShape kGuns[] = {
    {52, 70, 44, 26, 8, 20},  // rifle
    {40, 62, 36, 30, 12, 18}, // carbine with a curved magazine
    {70, 74, 46, 18, 2, 20},  // marksman rifle
    {24, 58, 22, 34, 4, 18},  // submachine gun
};

} // namespace

void DrawGunPicture(QPainter& painter, int gun)
{
    const GunShape& g = kGuns[gun];
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal top = 30;
    const qreal stockLeft = 12;
    const qreal bodyLeft = stockLeft + g.stock;
    const qreal barrelLeft = bodyLeft + g.body;

    QPainterPath gunPath;
    // Stock: narrowing towards the body.
    gunPath.moveTo(stockLeft, top + 2);
    gunPath.lineTo(bodyLeft, top);
    gunPath.lineTo(bodyLeft, top + 14);
    gunPath.lineTo(stockLeft, top + 20);
    gunPath.closeSubpath();
    // Body.
    gunPath.addRoundedRect(QRectF(bodyLeft, top - 4, g.body, 18), 2, 2);
    // Barrel and the sight on the body.
    gunPath.addRect(QRectF(barrelLeft, top + 1, g.barrel, 5));
    gunPath.addRect(QRectF(bodyLeft + g.body * 0.35, top - 9, 14, 5));
    // Grip behind the magazine.
    QPainterPath grip;
    grip.moveTo(bodyLeft + 8, top + 14);
    grip.lineTo(bodyLeft + 20, top + 14);
    grip.lineTo(bodyLeft + 16, top + 14 + g.grip);
    grip.lineTo(bodyLeft + 5, top + 14 + g.grip);
    grip.closeSubpath();
    gunPath.addPath(grip);
    // Magazine, slanted forward.
    QPainterPath magazine;
    const qreal magLeft = bodyLeft + g.body * 0.55;
    magazine.moveTo(magLeft, top + 14);
    magazine.lineTo(magLeft + 12, top + 14);
    magazine.lineTo(magLeft + 12 + g.slant, top + 14 + g.magazine);
    magazine.lineTo(magLeft + g.slant, top + 14 + g.magazine);
    magazine.closeSubpath();
    gunPath.addPath(magazine);
    painter.fillPath(gunPath.simplified(), kSecondary);
    painter.fillRect(QRectF(barrelLeft + g.barrel - 6, top, 6, 7), kAccent);
}

} // namespace skin
