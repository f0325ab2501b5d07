/*
 * Paints a control in fixed stages, each drawn over the ones before, clipped to the control's
 * rectangle. State-dependent colours and status images are chosen by priority: disabled first,
 * then selected, pushed, hot and focused. A zero colour or an empty image name means "not set", so
 * the chooser falls back or the stage draws nothing. Images are named by text that the resource
 * manager parses, then loaded at a scale suited to the window's DPI before the canvas draws them.
 */
#include "ui/Canvas.h"
#include "ui/Control.h"
#include "ui/PaintManager.h"
#include "ui/ResourceManager.h"

namespace ui {

// Painting order: background colour, background image, status image,
// foreground colour, foreground image, text, border. Program controls hook
// into the stage they extend.
void Control::DoPaint(Canvas& canvas, const Rect& dirty)
{
    // A control lying wholly outside the dirty region draws nothing, so a partial repaint skips
    // it.
    if (!IsVisible() || pos_.Intersect(dirty).IsEmpty())
        return;
    // No stage returns early from here, so every PushClip is matched by the PopClip below.
    canvas.PushClip(pos_);
    PaintBkColor(canvas);
    PaintBkImage(canvas);
    PaintStatusImage(canvas);
    PaintForeColor(canvas);
    PaintForeImage(canvas);
    PaintText(canvas);
    PaintBorder(canvas);
    canvas.PopClip();
}

void Control::PaintBkColor(Canvas& canvas)
{
    // For a control that is both pushed and hot, a set pushed colour wins; if only the hot colour
    // is set, the hot one is used.
    uint32_t colour = bkColor_;
    if (!IsEnabled() && disabledBkColor_)
        colour = disabledBkColor_;
    else if ((state_ & ControlState::Selected) && selectedBkColor_)
        colour = selectedBkColor_;
    else if ((state_ & ControlState::Pushed) && pushedBkColor_)
        colour = pushedBkColor_;
    else if ((state_ & ControlState::Hot) && hotBkColor_)
        colour = hotBkColor_;
    // Zero stands for "no colour", so a control with none set leaves its background untouched.
    if (colour == 0)
        return;
    // Rounding radii are in layout pixels and are scaled, like the border, to the window's DPI.
    Size round = borderRound_;
    if (round.cx > 0 || round.cy > 0)
        canvas.FillRoundRect(pos_, {Scale(round.cx), Scale(round.cy)}, colour);
    else
        canvas.FillRect(pos_, colour);
}

void Control::PaintBkImage(Canvas& canvas)
{
    // A parsed description set on the control takes precedence over the image text.
    if (bkImageDescription_)
        DrawImage(canvas, *bkImageDescription_, pos_);
    else if (!bkImage_.empty())
        DrawImage(canvas, bkImage_);
}

std::string_view Control::CurrentStatusImage() const
{
    // An empty name falls back, so chained picks reach the first state image that is set.
    auto pick = [](std::string_view wanted, std::string_view fallback) -> std::string_view {
        return wanted.empty() ? fallback : wanted;
    };
    if (!IsEnabled())
        return pick(disabledImage_, normalImage_);
    // Selected images apply only when the plain selected image is set; otherwise the unselected
    // rules below are used.
    if ((state_ & ControlState::Selected) && !selectedImage_.empty()) {
        if (state_ & ControlState::Pushed)
            return pick(selectedPushedImage_, pick(selectedHotImage_, selectedImage_));
        if (state_ & ControlState::Hot)
            return pick(selectedHotImage_, selectedImage_);
        return selectedImage_;
    }
    // Pushed falls back to hot before normal: a pushed control with only a hot image shows the hot
    // image.
    if (state_ & ControlState::Pushed)
        return pick(pushedImage_, pick(hotImage_, normalImage_));
    if (state_ & ControlState::Hot)
        return pick(hotImage_, normalImage_);
    // Focus ranks below pushed and hot, so a focused control under the mouse shows its hot image.
    if (state_ & ControlState::Focused)
        return pick(focusedImage_, normalImage_);
    return normalImage_;
}

uint32_t Control::CurrentTextColor() const
{
    // A disabled control never takes the state colours, only its disabled colour or its plain text
    // colour.
    if (!IsEnabled())
        return disabledTextColor_ ? disabledTextColor_ : textColor_;
    if ((state_ & ControlState::Selected) && selectedTextColor_)
        return selectedTextColor_;
    if ((state_ & ControlState::Pushed) && pushedTextColor_)
        return pushedTextColor_;
    if ((state_ & ControlState::Hot) && hotTextColor_)
        return hotTextColor_;
    return textColor_;
}

void Control::PaintStatusImage(Canvas& canvas)
{
    std::string_view image = CurrentStatusImage();
    if (!image.empty())
        DrawImage(canvas, image);
}

void Control::PaintForeColor(Canvas&) {}

void Control::PaintForeImage(Canvas& canvas)
{
    if (!foreImage_.empty())
        DrawImage(canvas, foreImage_);
}

void Control::PaintText(Canvas& canvas)
{
    std::string text = GetText();
    if (text.empty())
        return;
    uint32_t colour = CurrentTextColor();
    // With no colour at all, the manager's default for the enabled state is used; a detached
    // control keeps zero.
    if (colour == 0 && manager_)
        colour = manager_->DefaultTextColor(IsEnabled());
    // The font attribute is an index that the manager resolves; without a manager the default
    // FontInfo is used.
    const FontInfo font = manager_ ? manager_->GetFont(font_) : FontInfo{};
    // Text is laid out inside the control less its scaled text padding, using the alignment bits
    // built by the attributes.
    canvas.DrawText(pos_.Deflate(Scale(textPadding_)), text, font, colour, textStyle_);
}

void Control::PaintBorder(Canvas& canvas)
{
    // The focus colour replaces the normal border colour only while focused and only when it is
    // set.
    uint32_t colour = (IsFocused() && focusBorderColor_) ? focusBorderColor_ : borderColor_;
    // A zero border size or a zero colour draws no border.
    if (borderSize_ <= 0 || colour == 0)
        return;
    if (borderRound_.cx > 0 || borderRound_.cy > 0)
        canvas.DrawRoundRect(pos_, {Scale(borderRound_.cx), Scale(borderRound_.cy)}, Scale(borderSize_), colour);
    else
        canvas.DrawRect(pos_, Scale(borderSize_), colour);
}

bool Control::DrawImage(Canvas& canvas, std::string_view imageText, const ImageTint* tint)
{
    return DrawImage(canvas, imageText, pos_, tint);
}

bool Control::DrawImage(Canvas& canvas, std::string_view imageText, const Rect& area, const ImageTint* tint)
{
    ResourceManager& resources = ResourceManager::Instance();
    // Text that does not parse draws nothing and answers false.
    const auto& description = resources.Images().Parse(imageText);
    return description && DrawImage(canvas, *description, area, tint);
}

bool Control::DrawImage(Canvas& canvas, const ImageDescription& description, const Rect& area, const ImageTint* tint)
{
    ResourceManager& resources = ResourceManager::Instance();
    // A program-described file (a picture the user chose) keeps its absolute
    // path as it is and has no double-size companion; the skin's pictures
    // have one.
    const ScaledImage picture =
        description.file.starts_with('/')
            ? ScaledImage{resources.Images().Get(description.file), 1}
            : resources.Images().GetForDpi(resources.ResolvePath(description.file), manager_ ? manager_->GetDpi() : 96);
    // A picture that cannot be loaded answers false rather than drawing.
    if (!picture.image)
        return false;
    // The description's source coordinates are converted into the loaded picture's own pixels,
    // which differ for a higher-resolution companion.
    ImageDescription scaled = InPicturePixels(description, picture.pixelScale);
    // The destination is in layout pixels and follows the control's DPI scaling.
    if (scaled.dest)
        scaled.dest = Scale(*scaled.dest);
    canvas.DrawImage(area, scaled, *picture.image, tint);
    return true;
}

} // namespace ui
