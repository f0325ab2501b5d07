#pragma once

#include <QPainter>

// The glyphs of the title bar buttons, light strokes on a transparent 16 x 16
// grid; the buttons give them their hot and pushed backgrounds.
namespace skin {

void DrawCloseGlyph(QPainter& painter);
void DrawMinimiseGlyph(QPainter& painter);
void DrawMaximiseGlyph(QPainter& painter);
void DrawRestoreGlyph(QPainter& painter);
void DrawSkinGlyph(QPainter& painter);
void DrawSettingsGlyph(QPainter& painter);
void DrawLightGlyph(QPainter& painter);
// The profile panel's expand and collapse button.
void DrawChevronDownGlyph(QPainter& painter);
void DrawChevronUpGlyph(QPainter& painter);
// The selector's previous and next device buttons.
void DrawChevronLeftGlyph(QPainter& painter);
void DrawChevronRightGlyph(QPainter& painter);

} // namespace skin
