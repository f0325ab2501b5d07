#pragma once

#include "tools/skingen/LedRingPicture.h"

#include <string>

// The headset page's picture: the headset from its left side on a 240 x 240
// grid, placed at kScale (200 x 200 pixels at 1x), the headband over the top and the
// microphone boom forward. Its 13 LEDs ("light_" N) are segments of the
// ring round the ear cup, clockwise from the top, spaced as 15 positions of
// which the last two (where the headband meets the cup) carry none: so LEDs
// k and 15 - k face each other across the cup, as the rings run round it.
// Both ear cups show the same colours; the picture shows one. The body is
// one image; each LED's white shape is one the program tints.
namespace skin::headset {

constexpr int kWidth = 240;
constexpr int kHeight = 240;
constexpr qreal kScale = 200.0 / 240.0;
constexpr int kPanelWidth = 200;
constexpr int kPanelHeight = 200;
constexpr int kLeds = 13;

using Part = PicturePart;

Part Led(int index);

// The body over the whole grid; an LED's shape with its box's origin at 0, 0.
void DrawBody(QPainter& painter);
void DrawLedShape(QPainter& painter, int index);

// The picture's layout: its "SelectPanel" with the LEDs placed.
std::string PictureLayout();

} // namespace skin::headset
