/*
 * Paints a menu row's text using the same colour, font and padding fallbacks as other rows. Unlike
 * the list label, it always draws with the row's own textStyle_ and never the owner's.
 */
#include "ui/MenuElement.h"

#include "ui/PaintManager.h"

namespace ui {

std::string_view MenuElement::GetClass() const { return "MenuElementUI"; }

bool MenuElement::IsClass(std::string_view name) const
{
    return MatchesClass(name, "MenuElement") || ListContainerElement::IsClass(name);
}

void MenuElement::PaintText(Canvas& canvas)
{
    std::string text = GetText();
    if (text.empty())
        return;
    uint32_t colour = RowTextColour(*this, CurrentTextColor());
    // A zero colour means none was set, so the manager's default for the enabled state is used.
    if (colour == 0 && manager_)
        colour = manager_->DefaultTextColor(IsEnabled());
    // The menu's item attributes (itemtextpadding, itemfont) unless the row
    // has its own.
    const ListItemStyle* style = owner_ ? &owner_->GetItemStyle() : nullptr;
    // Without a manager the text is drawn with a default-constructed FontInfo.
    const FontInfo font = manager_ ? manager_->GetFont(font_ >= 0 ? font_ : (style ? style->font : -1)) : FontInfo{};
    const Rect padding = textPadding_.IsEmpty() && style ? style->textPadding : textPadding_;
    canvas.DrawText(pos_.Deflate(Scale(padding)), text, font, colour, textStyle_);
}

} // namespace ui
