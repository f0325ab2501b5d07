/*
 * Implements the row behaviour shared by row controls, and is instantiated below for Control and
 * HorizontalLayout bases. Select records the flag and mirrors it into the Selected state. DoEvent
 * handles hover itself, then offers the event to HandleRowEvent, and only then to the base.
 * Activate tells the owner once the base has accepted. GetText and the background defer to the
 * owner's item style.
 */
#include "ui/ListItemBase.h"

#include "ui/ResourceManager.h"

namespace ui {

template <class Base>
bool ListItemBase<Base>::Select(bool selected)
{
    selected_ = selected;
    this->SetState(ControlState::Selected, selected);
    return true;
}

template <class Base>
void ListItemBase<Base>::DoEvent(UiEvent& event)
{
    if (event.type == EventType::PointerEnter) {
        // Hot is set only when the row is enabled, so a disabled row does not highlight under the
        // pointer.
        this->SetState(ControlState::Hot, this->IsEnabled());
        return;
    }
    if (event.type == EventType::PointerLeave) {
        this->SetState(ControlState::Hot, false);
        return;
    }
    // When HandleRowEvent consumes the event, the base control never sees it.
    if (HandleRowEvent(*this, event))
        return;
    Base::DoEvent(event);
}

template <class Base>
bool ListItemBase<Base>::Activate()
{
    // If the base refuses activation, the owner is not told.
    if (!Base::Activate())
        return false;
    if (owner_)
        owner_->ItemActivated(this);
    return true;
}

template <class Base>
std::string ListItemBase<Base>::GetText() const
{
    // The raw text_ is treated as a language text id and translated only when the row has no
    // resourcetext of its own and its owner's item style asks for one.
    if (!this->resourceText_ && owner_ && owner_->GetItemStyle().resourceText)
        return ResourceManager::Instance().Translate(this->text_);
    return Base::GetText();
}

template <class Base>
void ListItemBase<Base>::PaintBkColor(Canvas& canvas)
{
    PaintRowBackground(*this, canvas, this->bkColor_);
}

// These explicit instantiations match the header's extern declarations, so other units use these
// compiled copies.
template class ListItemBase<Control>;
template class ListItemBase<HorizontalLayout>;

} // namespace ui
