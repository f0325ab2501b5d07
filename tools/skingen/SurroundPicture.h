#pragma once

#include <QPainter>

namespace skin {

// The surround page's picture on a 360 x 240 grid: the listener seen from
// above, seven speakers round the head (front left, centre and right, both
// sides, both rear) and the sound rings reaching the head from all round.
void DrawSurroundPicture(QPainter& painter);

} // namespace skin
