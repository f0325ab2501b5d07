/*
 * Draws the lighting page's LED preview: ShowFrame samples the device frame into at most maxdots
 * dots and invalidates when they change, SetAttribute reads the dot size, dot limit and socket
 * colour, and PaintStatusImage centres a row of sockets with each LED's intensity-scaled colour
 * inside.
 */
#include "lighting/LightPreviewUI.h"

#include "ui/AttributeValue.h"
#include "ui/Canvas.h"

#include <algorithm>

std::string_view LightPreviewUI::GetClass() const
{
    return "LightPreviewUI";
}

bool LightPreviewUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "LightPreview") || ui::Control::IsClass(name);
}

void LightPreviewUI::ShowFrame(std::span<const LedColour> frame, bool repaint)
{
    // max(maxDots_, 1) keeps count above zero for a nonempty frame; an empty frame gives count 0
    // and clears the dots.
    const size_t count = std::min(frame.size(), static_cast<size_t>(std::max(maxDots_, 1)));
    bool changed = dots_.size() != count;
    dots_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // Even sampling: 60 LEDs shown as 24 dots take frame indices 0, 2, 5, 7 and so on, since
        // i*60/24 truncates.
        const LedColour& led = frame[i * frame.size() / count];
        changed = changed || dots_[i] != led;
        dots_[i] = led;
    }
    if (changed && repaint)
        Invalidate();
}

bool LightPreviewUI::SetAttribute(std::string_view name, std::string_view value)
{
    if (name == "dotsize" || name == "maxdots") {
        const std::optional<int> number = ui::ParseInt(value);
        if (!number || *number < 1)
            return false;
        (name == "dotsize" ? dotSize_ : maxDots_) = *number;
        return true;
    }
    if (name == "socketcolor") {
        const std::optional<uint32_t> colour = ui::ParseColour(value);
        if (colour)
            socketColour_ = *colour;
        return colour.has_value();
    }
    return ui::Control::SetAttribute(name, value);
}

void LightPreviewUI::PaintStatusImage(ui::Canvas& canvas)
{
    if (dots_.empty())
        return;
    const int count = static_cast<int>(dots_.size());
    const int width = pos_.Width();
    // The size is the scaled dotsize, shrunk so the dots fill at most two thirds of the width but
    // never below 2: 24 dots in 360 pixels gives 720/72 = 10.
    const int size = std::min(Scale(dotSize_), std::max(2, width * 2 / (count * 3)));
    const int gap = count > 1 ? (width - count * size) / (count - 1) : 0;
    const int spread = count * size + (count - 1) * gap;
    int x = pos_.left + (width - spread) / 2;
    const int y = pos_.top + (pos_.Height() - size) / 2;
    canvas.SetAntialias(true);
    for (const LedColour& led : dots_) {
        const ui::Rect dot{x, y, x + size, y + size};
        canvas.FillEllipse(dot, socketColour_);
        // What the device shows: the colour at the LED's intensity.
        const auto shown = [&](uint8_t channel) { return static_cast<uint32_t>(channel * led.intensity / 255); };
        const uint32_t colour = 0xFF000000u | (shown(led.red) << 16) | (shown(led.green) << 8) | shown(led.blue);
        if ((colour & 0xFFFFFF) != 0)
            canvas.FillEllipse({dot.left + 1, dot.top + 1, dot.right - 1, dot.bottom - 1}, colour);
        x += size + gap;
    }
}
