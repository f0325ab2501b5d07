#pragma once

#include "ui/UiEvent.h"

namespace ui {
class Control;
}

// What the picture buttons tell their window when the pointer comes and
// goes over an enabled button: "msenter" and "msleave".
namespace PointerNotices {

void Send(ui::Control& control, const ui::UiEvent& event);

} // namespace PointerNotices
