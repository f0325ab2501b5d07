/*
 * Paints the single text of a list row. The row's own font and padding are used when set,
 * otherwise the owner's item style supplies them. The owner's text style always wins whenever
 * there is an owner. The colour comes from RowTextColour, with the manager's default as a
 * fallback.
 */
#include "ui/ListLabelElement.h"

#include "ui/PaintManager.h"

namespace ui {

std::string_view ListLabelElement::GetClass() const { return "ListLabelElementUI"; }

bool ListLabelElement::IsClass(std::string_view name) const
{
    return MatchesClass(name, "ListLabelElement") || MatchesClass(name, "ListItem") || Control::IsClass(name);
}

void ListLabelElement::PaintText(Canvas& canvas)
{
    std::string text = GetText();
    if (text.empty())
        return;
    const ListItemStyle* style = owner_ ? &owner_->GetItemStyle() : nullptr;
    uint32_t colour = RowTextColour(*this, CurrentTextColor());
    // A colour of 0 counts as unset and falls back to the manager's default for the enabled or
    // disabled state.
    if (colour == 0 && manager_)
        colour = manager_->DefaultTextColor(IsEnabled());
    // A negative font_ means the row has no font of its own. Without an owner either, -1 selects
    // the default font.
    int fontId = font_ >= 0 ? font_ : (style ? style->font : -1);
    // The row's padding is used unless it is empty and an owner style exists. It is DPI-scaled
    // before deflating pos_.
    Rect padding = textPadding_.IsEmpty() && style ? style->textPadding : textPadding_;
    // Whenever there is an owner, its text style replaces the row's textStyle_.
    unsigned textStyle = style ? style->textStyle : textStyle_;
    const FontInfo font = manager_ ? manager_->GetFont(fontId) : FontInfo{};
    canvas.DrawText(pos_.Deflate(Scale(padding)), text, font, colour, textStyle);
}

} // namespace ui
