#pragma once

#include <QPainter>

// The macro page's glyphs on a transparent 16 x 16 grid: the recorder's
// buttons, the arrows of the editing buttons and the inserted moves, the
// marks of keyboard and mouse actions and of presses and releases.
namespace skin {

// Direction of an arrow glyph; the "To" ones end at a bar (to the top, to
// the bottom of the list).
enum class MacroArrow { Up, Down, Left, Right, ToTop, ToBottom };

// The recorder's buttons: a filled dot (record) and a filled square (stop),
// white on the button's red.
void DrawRecordGlyph(QPainter& painter);
void DrawStopGlyph(QPainter& painter);
void DrawMacroArrow(QPainter& painter, MacroArrow arrow);
// A pencil: rename the macro.
void DrawPencilGlyph(QPainter& painter);
// A waste bin: delete one action.
void DrawDeleteGlyph(QPainter& painter);
// A list crossed out: delete every action.
void DrawClearListGlyph(QPainter& painter);
// The kind of an action row: a key cap or a mouse.
void DrawKeyCapGlyph(QPainter& painter);
void DrawMouseGlyph(QPainter& painter);
// The state of an action row: a press (down, green) or a release (up, amber).
void DrawPressMark(QPainter& painter, bool down);

} // namespace skin
