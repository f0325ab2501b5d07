#pragma once

#include "tools/skingen/LedRingPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <string>
#include <vector>

// The mouse page's picture: a top view of the mouse drawn on a 200 x 300
// grid and placed on the page at kScale (160 x 240 pixels at 1x), so it fits
// above the lighting page. The body is one image; each of its 11 buttons ("key_" N,
// in the page-button order) and 15 LEDs ("light_" N) is a shape of its own
// that the page places over the body: the buttons' highlight images and the
// LEDs' white light shapes, which the program tints with each LED's colour.
// The LEDs run along both flanks as seven rows from front to back (LEDs i
// and 13 - i, the rear row 6, 14 and 7), as the wave lights them.
namespace skin::mouse {

constexpr int kWidth = 200;
constexpr int kHeight = 300;
constexpr qreal kScale = 0.8;
constexpr int kPanelWidth = 160;
constexpr int kPanelHeight = 240;
constexpr int kKeys = 11;
constexpr int kLeds = 15;

// A part's box is its scaled shape's bounds.
PicturePart Key(int index);
PicturePart Led(int index);
// The logo's rectangle on the page; its image is drawn on a 24 x 24 grid.
QRect LogoBox();
// The second preview: one dot per LED below the body.
QRect DotBox(int index);

// Each image is drawn in grid units: the body's over the whole grid, a
// part's with its box's origin at 0, 0.
void DrawBody(QPainter& painter);
void DrawKeyHighlight(QPainter& painter, int index);
void DrawLedShape(QPainter& painter, int index);
void DrawLogo(QPainter& painter);
void DrawDot(QPainter& painter);

// The picture's layout (its "SelectPanel" with the buttons, LEDs, dots and
// logo placed), generated from the same shapes.
std::string PictureLayout();

} // namespace skin::mouse
