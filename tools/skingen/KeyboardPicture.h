#pragma once

#include <QPainter>
#include <QRect>
#include <string>

// The keyboard page's picture, placed from the keyboard's key table: a
// plate (one image), and for each page key with a place a cap ("key_" N, a
// nine-slice image with the key's name as its legend) and a glow over it
// ("light_" N, a white rim the program tints with the key's colour; it takes
// no pointer input, so a press reaches the cap). Keys 104 and 126 to 169
// have no place and get neither.
namespace skin::keyboard {

constexpr int kPanelWidth = 672;
constexpr int kPanelHeight = 206;
// The cap and glow images are drawn once at this size and stretched by
// their nine-slice corners to each key's size.
constexpr int kCapSize = 24;
constexpr int kCapCorner = 6;

// A key's rectangle on the page (empty for a key without a place).
QRect KeyBox(int key);

void DrawPlate(QPainter& painter);
enum class CapState { Normal, Hot, Pushed, KeySet };
void DrawCap(QPainter& painter, CapState state);
void DrawGlow(QPainter& painter);
// The lighting page's two custom colour buttons (28 x 28): the chosen
// colour (a lit key), black (a dark key), and the frame of the chosen one.
enum class CustomPick { Bright, Off, Frame };
void DrawCustomPick(QPainter& painter, CustomPick pick);

// The picture's layout: the "keyboard_device_key_light" select panel with
// every cap and glow.
std::string PictureLayout();

} // namespace skin::keyboard
