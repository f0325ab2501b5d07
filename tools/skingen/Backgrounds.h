#pragma once

#include <QPainter>

// The window backgrounds the skin chooser offers, drawn on a 1000 x 640 grid:
// dark and calm, so the pages' light text stays readable over every one.
namespace skin {

constexpr int kBackgroundCount = 6;
// Background 0 is the skin's default ("common/background.png").
void DrawBackground(QPainter& painter, int which);

// The chooser's button glyphs on a 16 x 16 grid.
void DrawResetGlyph(QPainter& painter);
void DrawPictureGlyph(QPainter& painter);

} // namespace skin
