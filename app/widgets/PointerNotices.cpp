/*
 * Sends "msenter" or "msleave" through the control's manager for pointer entry and exit. Other
 * events, disabled controls and controls without a manager send nothing.
 */
#include "app/widgets/PointerNotices.h"

#include "ui/Control.h"
#include "ui/PaintManager.h"

namespace PointerNotices {

void Send(ui::Control& control, const ui::UiEvent& event)
{
    const bool enter = event.type == ui::EventType::PointerEnter;
    if ((!enter && event.type != ui::EventType::PointerLeave) || !control.IsEnabled() || !control.GetManager())
        return;
    control.GetManager()->SendNotify(&control, enter ? "msenter" : "msleave");
}

} // namespace PointerNotices
