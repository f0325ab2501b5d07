/*
 * A list row that marks itself hot while the pointer is over it. It turns context menus into a
 * "menu" notice and sends "itemactivate" only when no list owns it. Over the base background, a
 * hot, unselected row gets a one-pixel frame.
 */
#include "app/widgets/CCloudShareListItemUI.h"

#include "ui/Canvas.h"

bool CCloudShareListItemUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "CloudShareListItem") || ListContainerElement::IsClass(name);
}

void CCloudShareListItemUI::DoEvent(ui::UiEvent& event)
{
    switch (event.type) {
    case ui::EventType::PointerEnter:
        // A disabled row does not turn hot on entry, but leaving always clears the hot state.
        if (IsEnabled()) {
            SetState(ui::ControlState::Hot, true);
            Invalidate();
        }
        return;
    case ui::EventType::PointerLeave:
        SetState(ui::ControlState::Hot, false);
        Invalidate();
        return;
    case ui::EventType::ContextMenu:
        // When the row uses no context menu, the event falls through to the base handling.
        if (IsContextMenuUsed()) {
            Notify("menu", event.wParam, event.lParam);
            return;
        }
        break;
    default:
        break;
    }
    ListContainerElement::DoEvent(event);
}

bool CCloudShareListItemUI::Activate()
{
    if (!ListContainerElement::Activate())
        return false;
    // An owned row's list sends it already.
    if (!GetOwner())
        Notify("itemactivate");
    return true;
}

void CCloudShareListItemUI::PaintBkColor(ui::Canvas& canvas)
{
    ListContainerElement::PaintBkColor(canvas);
    if (!IsHot() || IsSelected())
        return;
    // A line colour of 0 from the list, or having no list at all, selects the accent colour.
    const uint32_t line = GetOwner() ? GetOwner()->GetItemStyle().lineColor : 0;
    canvas.DrawRect(pos_, 1, line ? line : kAccent);
}
