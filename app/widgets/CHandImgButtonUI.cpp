/*
 * A Button that draws its "handimage" over the status image. After Button's own handling it passes
 * each event to PointerNotices.
 */
#include "app/widgets/CHandImgButtonUI.h"

#include "app/widgets/PointerNotices.h"

bool CHandImgButtonUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "HandImgButton") || Button::IsClass(name);
}

bool CHandImgButtonUI::SetAttribute(std::string_view name, std::string_view value)
{
    if (name == "handimage") {
        handImage_ = value;
        Invalidate();
        return true;
    }
    // The pictures of a delete box the button does not offer.
    if (name == "deletenormalimage" || name == "deletehotimage")
        return true;
    return Button::SetAttribute(name, value);
}

void CHandImgButtonUI::DoEvent(ui::UiEvent& event)
{
    Button::DoEvent(event);
    PointerNotices::Send(*this, event);
    // While the button holds the capture, each pointer move repaints it.
    if (event.type == ui::EventType::PointerMove && (state_ & ui::ControlState::Captured))
        Invalidate();
}

void CHandImgButtonUI::PaintStatusImage(ui::Canvas& canvas)
{
    Button::PaintStatusImage(canvas);
    if (!handImage_.empty())
        DrawImage(canvas, handImage_);
}
