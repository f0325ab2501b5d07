/*
 * A list row that builds its children from kLayout on init and keeps pointers to three of them by
 * name. It ignores the image attributes so the list decides the look. Its own event switch handles
 * keys, presses, hover, timers, menus and double clicks. Everything else goes through PassOn to
 * the owning list's DoEvent. If there is no owning control, it goes to the plain Control handling,
 * which bypasses ListContainerElement::DoEvent.
 */
#include "app/widgets/CComboEditContainerElementUI.h"

#include "ui/LayoutBuilder.h"
#include "ui/PaintManager.h"

namespace {

bool IsPointerEvent(ui::EventType type)
{
    switch (type) {
    case ui::EventType::PointerEnter:
    case ui::EventType::PointerLeave:
    case ui::EventType::PointerMove:
    case ui::EventType::ButtonDown:
    case ui::EventType::ButtonUp:
    case ui::EventType::DoubleClick:
    case ui::EventType::RightButtonDown:
    case ui::EventType::RightButtonUp:
    case ui::EventType::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

bool CComboEditContainerElementUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "ComboEditContainerElement") || ListContainerElement::IsClass(name);
}

void CComboEditContainerElementUI::DoInit()
{
    // Clearing first means a repeated init replaces the built children instead of adding a second
    // set.
    RemoveAll();
    ui::LayoutBuilder builder;
    builder.Build(kLayout, manager_, manager_ ? manager_->GetFactoryCallback() : nullptr, this);
    // Without a manager, the layout is still built, but the three child pointers are not looked
    // up.
    if (!manager_)
        return;
    text1_ = manager_->FindSubControlByName(this, "text1");
    text2_ = manager_->FindSubControlByName(this, "text2");
    delay_ = manager_->FindSubControlByName(this, "delay_edit");
}

bool CComboEditContainerElementUI::SetAttribute(std::string_view name, std::string_view value)
{
    // The row's look is the list's.
    if (name == "normalimage" || name == "hotimage" || name == "selectedimage")
        return true;
    return ListContainerElement::SetAttribute(name, value);
}

void CComboEditContainerElementUI::PassOn(ui::UiEvent& event)
{
    // The owner is only used if it is also a Control; otherwise the row handles the event itself.
    if (auto* list = GetOwner() ? dynamic_cast<ui::Control*>(GetOwner()) : nullptr)
        list->DoEvent(event);
    else
        Control::DoEvent(event);
}

void CComboEditContainerElementUI::DoEvent(ui::UiEvent& event)
{
    // With mouse input turned off, every pointer, button and wheel event skips the row and goes to
    // the list.
    if (!IsMouseEnabled() && IsPointerEvent(event.type)) {
        PassOn(event);
        return;
    }
    const bool enabled = IsEnabled();
    switch (event.type) {
    case ui::EventType::KeyDown:
        // Enter on a disabled row, or any other key, falls through to PassOn.
        if (event.key == ui::Key::Return && enabled) {
            Activate();
            Invalidate();
            Notify("return");
            return;
        }
        break;
    case ui::EventType::ButtonDown:
        if (enabled) {
            // Ctrl toggles only this row. A plain press lets an owning list select by index, and
            // without a list the row selects itself.
            if (event.modifiers & ui::Modifier::Control)
                Select(!IsSelected());
            else if (GetOwner())
                GetOwner()->SelectItem(GetIndex(), true, true);
            else
                Select(true);
            Invalidate();
        }
        // A press is consumed even when the row is disabled, so it never reaches the list.
        return;
    case ui::EventType::ButtonUp:
        if (enabled)
            Notify("itemclick");
        return;
    case ui::EventType::PointerMove:
        return;
    case ui::EventType::PointerEnter:
    case ui::EventType::PointerLeave:
        // Entry sets hot only on an enabled row; leaving always clears it.
        SetState(ui::ControlState::Hot, event.type == ui::EventType::PointerEnter && enabled);
        Invalidate();
        return;
    case ui::EventType::Timer:
        Notify("timer", event.wParam, event.lParam);
        return;
    case ui::EventType::ContextMenu:
        if (IsContextMenuUsed()) {
            Notify("menu", event.wParam, event.lParam);
            return;
        }
        break;
    // A double click activates the row without the "return" notice that Enter sends.
    case ui::EventType::DoubleClick:
        if (enabled) {
            Activate();
            Invalidate();
        }
        return;
    default:
        break;
    }
    PassOn(event);
}
