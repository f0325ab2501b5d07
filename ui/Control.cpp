/*
 * Holds the base behaviour every control shares. Setters store the new value and then either
 * repaint the control's own rectangle through Invalidate or, for values that affect layout, ask
 * the paint manager for a new layout through NeedParentUpdate. Visibility and enabling combine the
 * control's own flag with what its parents or container set, and the paint manager learns of a
 * control going from shown to hidden. DoEvent keeps the focus bit and passes pointer input and
 * unclaimed context menus up the parent chain.
 */
#include "ui/Control.h"

#include "ui/AttributeValue.h"
#include "ui/FontInfo.h"
#include "ui/PaintManager.h"
#include "ui/ResourceManager.h"

#include <algorithm>

namespace ui {

// Case-insensitive; it also accepts the tag followed by "UI". For example, "buttonui" against
// "Button" has 8 = 6 + 2 characters, "button" matches the tag and "ui" matches "UI", so it answers
// true; "ButtonX" answers false.
bool MatchesClass(std::string_view name, std::string_view tag)
{
    if (EqualsNoCase(name, tag))
        return true;
    return name.size() == tag.size() + 2 && EqualsNoCase(name.substr(0, tag.size()), tag) &&
           EqualsNoCase(name.substr(tag.size()), "UI");
}

Control::Control() : textStyle_(TextStyle::VCenter | TextStyle::SingleLine) {}

// While attached, the control hands itself to the manager's ReapControl before it goes away.
Control::~Control()
{
    if (manager_)
        manager_->ReapControl(this);
}

std::string_view Control::GetClass() const { return "ControlUI"; }

bool Control::IsClass(std::string_view name) const { return MatchesClass(name, "Control"); }

// Moving to a different manager reaps the control from the old one first. DoInit runs only when
// init is true and a manager is given, and only once, because initialised_ stays set across later
// reattachments; ComboDropWindow passes false when it hands rows back.
void Control::SetManager(PaintManager* manager, Control* parent, bool init)
{
    if (manager_ && manager_ != manager)
        manager_->ReapControl(this);
    manager_ = manager;
    parent_ = parent;
    if (init && manager_ && !initialised_) {
        initialised_ = true;
        DoInit();
    }
}

Control* Control::FindIf(const std::function<bool(Control*)>& visit) { return visit(this) ? this : nullptr; }

Control* Control::HitTest(Point pt)
{
    // A control with mouse input off is skipped by hit testing even though it still paints.
    if (!IsVisible() || !pos_.Contains(pt) || !mouseEnabled_)
        return nullptr;
    return this;
}

std::string Control::GetText() const
{
    // The translation is looked up on every call; text_ keeps the id.
    if (resourceText_)
        return ResourceManager::Instance().Translate(text_);
    return text_;
}

void Control::SetText(std::string text)
{
    // With resource text on, this compares the raw id, and an unchanged value causes no repaint.
    if (text == text_)
        return;
    text_ = std::move(text);
    Invalidate();
}

void Control::SetResourceText(bool on)
{
    resourceText_ = on;
    Invalidate();
}

std::string Control::GetToolTip() const
{
    return resourceText_ ? ResourceManager::Instance().Translate(toolTip_) : toolTip_;
}

std::string Control::GetToolTipTitle() const
{
    return resourceText_ ? ResourceManager::Instance().Translate(toolTipTitle_) : toolTipTitle_;
}

void Control::SetVisible(bool visible)
{
    if (visible_ == visible)
        return;
    // The shown state is read before the change, so ControlHidden fires only on a real
    // shown-to-hidden step; the layout update is requested both ways.
    bool wasShown = IsVisible();
    visible_ = visible;
    if (!IsVisible() && wasShown && manager_)
        manager_->ControlHidden(this);
    NeedParentUpdate();
}

void Control::SetInternVisible(bool visible)
{
    // Unlike SetVisible, this neither skips equal values nor requests a layout.
    bool wasShown = IsVisible();
    internVisible_ = visible;
    if (!IsVisible() && wasShown && manager_)
        manager_->ControlHidden(this);
}

bool Control::IsEnabled() const
{
    // A parent's flag is never copied into its children, so enabling the parent again restores
    // each child's own state.
    for (const Control* control = this; control; control = control->parent_)
        if (!control->enabled_)
            return false;
    return true;
}

void Control::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Hot, Pushed and Captured are dropped so a control disabled mid-press does not keep its
    // pressed look; Focused and Selected stay.
    if (!enabled)
        state_ &= ~(ControlState::Hot | ControlState::Pushed | ControlState::Captured);
    Invalidate();
}

void Control::SetFocus()
{
    if (manager_)
        manager_->SetFocus(this);
}

void Control::SetPos(const Rect& rect)
{
    Rect old = pos_;
    pos_ = rect;
    // Both the old and the new rectangles are repainted so the vacated area is cleared; no layout
    // is requested here.
    if (manager_ && old != rect) {
        manager_->Invalidate(old);
        manager_->Invalidate(rect);
    }
}

void Control::SetFixedWidth(int width)
{
    // Negative sizes clamp to 0, which means the control stretches.
    fixedWidth_ = std::max(width, 0);
    NeedParentUpdate();
}

void Control::SetFixedHeight(int height)
{
    fixedHeight_ = std::max(height, 0);
    NeedParentUpdate();
}

void Control::SetMinWidth(int v)
{
    minWidth_ = std::max(v, 0);
    NeedParentUpdate();
}

void Control::SetMinHeight(int v)
{
    minHeight_ = std::max(v, 0);
    NeedParentUpdate();
}

void Control::SetMaxWidth(int v)
{
    maxWidth_ = std::max(v, 0);
    NeedParentUpdate();
}

void Control::SetMaxHeight(int v)
{
    maxHeight_ = std::max(v, 0);
    NeedParentUpdate();
}

void Control::SetPadding(const Rect& padding)
{
    padding_ = padding;
    NeedParentUpdate();
}

void Control::SetFloat(bool on)
{
    float_ = on;
    NeedParentUpdate();
}

void Control::SetFloatPos(const Rect& pos)
{
    floatPos_ = pos;
    NeedParentUpdate();
}

// Without a manager, values stay at 96 DPI.
int Control::Scale(int value) const { return manager_ ? manager_->Scale(value) : value; }

Rect Control::Scale(const Rect& rect) const
{
    return {Scale(rect.left), Scale(rect.top), Scale(rect.right), Scale(rect.bottom)};
}

void Control::SetBkColor(uint32_t argb)
{
    bkColor_ = argb;
    Invalidate();
}

void Control::SetSelectedBkColor(uint32_t argb)
{
    selectedBkColor_ = argb;
    Invalidate();
}

void Control::SetForeColor(uint32_t argb)
{
    foreColor_ = argb;
    Invalidate();
}

void Control::SetBorderColor(uint32_t argb)
{
    borderColor_ = argb;
    Invalidate();
}

void Control::SetBorderSize(int size)
{
    borderSize_ = std::max(size, 0);
    Invalidate();
}

void Control::SetBorderRound(Size round)
{
    borderRound_ = round;
    Invalidate();
}

void Control::SetBkImage(std::string image)
{
    bkImage_ = std::move(image);
    bkImageDescription_.reset();
    Invalidate();
}

void Control::SetBkImageDescription(std::optional<ImageDescription> description)
{
    bkImageDescription_ = std::move(description);
    bkImage_.clear();
    Invalidate();
}

void Control::SetForeImage(std::string image)
{
    foreImage_ = std::move(image);
    Invalidate();
}

void Control::SetNormalImage(std::string image)
{
    normalImage_ = std::move(image);
    Invalidate();
}

void Control::SetTextColor(uint32_t argb)
{
    textColor_ = argb;
    Invalidate();
}

void Control::SetDisabledTextColor(uint32_t argb)
{
    disabledTextColor_ = argb;
    Invalidate();
}

void Control::SetFont(int id)
{
    font_ = id;
    Invalidate();
}

void Control::SetTextStyle(unsigned style)
{
    textStyle_ = style;
    Invalidate();
}

void Control::SetTextPadding(const Rect& padding)
{
    textPadding_ = padding;
    Invalidate();
}

bool Control::ApplyAttributeList(std::string_view list)
{
    // An unparsable list answers false and sets nothing.
    auto pairs = ParseAttributeList(list);
    if (!pairs)
        return false;
    bool allKnown = true;
    for (const auto& [name, value] : *pairs)
        allKnown = SetAttribute(name, value) && allKnown;
    return allKnown;
}

void Control::Invalidate()
{
    // Hidden or detached controls request no repaint.
    if (manager_ && IsVisible())
        manager_->Invalidate(pos_);
}

void Control::NeedUpdate()
{
    if (manager_)
        manager_->NeedUpdate();
}

// Here this is the same manager-wide update as NeedUpdate.
void Control::NeedParentUpdate() { NeedUpdate(); }

void Control::SetState(uint32_t bits, bool on)
{
    uint32_t old = state_;
    state_ = on ? (state_ | bits) : (state_ & ~bits);
    // Repaints only when some bit actually changed.
    if (old != state_)
        Invalidate();
}

void Control::Notify(const char* type, WParam wParam, LParam lParam)
{
    if (manager_)
        manager_->SendNotify(this, type, wParam, lParam);
}

void Control::DoEvent(UiEvent& event)
{
    switch (event.type) {
    case EventType::SetFocus:
        SetState(ControlState::Focused, true);
        break;
    case EventType::KillFocus:
        SetState(ControlState::Focused, false);
        break;
    case EventType::Timer:
        Notify("timer", event.wParam, event.lParam);
        break;
    case EventType::ContextMenu:
        // Without its own menu, the nearest ancestor that has one sends "menu".
        if (contextMenu_)
            Notify("menu", event.wParam, event.lParam);
        else if (parent_)
            parent_->DoEvent(event);
        break;
    case EventType::Wheel:
    case EventType::ButtonDown:
    case EventType::ButtonUp:
    case EventType::DoubleClick:
    case EventType::RightButtonDown:
    case EventType::RightButtonUp:
        // Pointer input a control does not use goes up the tree, so a press
        // on a list row's label selects the row and the wheel scrolls the
        // nearest scrolling container.
        if (parent_)
            parent_->DoEvent(event);
        break;
    default:
        break;
    }
}

// The base action only reports whether the control could act: it must be shown and enabled,
// counting its parents.
bool Control::Activate() { return IsVisible() && IsEnabled(); }

} // namespace ui
