#pragma once

#include <QPainter>

// The settings window's update images on a 16-unit grid: the check box of a
// list row in its states, the status line's icons, a row's done mark, the
// frames of the busy ring and the update badge of the settings button.
namespace skin {

enum class CheckState { Normal, Hot, Selected, Disabled, SelectedDisabled };
void DrawCheckBox(QPainter& painter, CheckState state);

enum class UpdateStatusIcon { Available, Offline, Latest, Updating };
void DrawUpdateStatusIcon(QPainter& painter, UpdateStatusIcon icon);

void DrawDoneMark(QPainter& painter);
// Frame `frame` of `frames`: an accent arc turned by a step each frame.
void DrawBusyRing(QPainter& painter, int frame, int frames);
void DrawUpdateBadge(QPainter& painter);

} // namespace skin
