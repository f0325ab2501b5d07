#pragma once

#include "tools/skingen/LedRingPicture.h"

#include <string>

// The mouse pad page's picture: the pad seen from above on a 300 x 200 grid,
// placed at kScale (300 x 200 pixels at 1x). Its 15 LEDs ("light_" N) are
// short segments of the lit edge, clockwise from the top centre, evenly
// spaced so that LEDs k and 15 - k mirror each other across the pad's
// vertical centre line, as the wave and the rings run round it. The body is
// one image; each LED's white shape is one the program tints with its colour.
namespace skin::mousepad {

constexpr int kWidth = 300;
constexpr int kHeight = 200;
constexpr qreal kScale = 1.0;
constexpr int kPanelWidth = 300;
constexpr int kPanelHeight = 200;
constexpr int kLeds = 15;

using Part = PicturePart;

Part Led(int index);

// The body over the whole grid; an LED's shape with its box's origin at 0, 0.
void DrawBody(QPainter& painter);
void DrawLedShape(QPainter& painter, int index);

// The picture's layout: its "SelectPanel" with the LEDs placed.
std::string PictureLayout();

} // namespace skin::mousepad
