#pragma once

#include <QPainter>

// The recoil page's gun pictures: side views of four guns on a 200 x 80
// grid, in the secondary text colour with the accent on the muzzle.
namespace skin {

void DrawGunPicture(QPainter& painter, int gun);

} // namespace skin
