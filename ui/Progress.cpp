/*
 * A progress bar built on Label. The value, clamped to [min, max], fills a proportional share of
 * the control: from the left when horizontal, from the bottom otherwise. The fill is either a
 * colour or the matching share of a foreground image. FilledRect computes that share and both
 * paint steps use it; the colour is painted only when no foreground image is set. The min, max,
 * value and hor attributes are handled here, and others pass to Label.
 */
#include "ui/Progress.h"

#include "ui/AttributeValue.h"
#include "ui/Canvas.h"
#include "ui/FontInfo.h"
#include "ui/PaintManager.h"
#include "ui/ResourceManager.h"

#include <algorithm>

namespace ui {

// By default the label text is centred on a single line.
Progress::Progress() { textStyle_ = TextStyle::Center | TextStyle::VCenter | TextStyle::SingleLine; }

std::string_view Progress::GetClass() const { return "ProgressUI"; }

bool Progress::IsClass(std::string_view name) const { return MatchesClass(name, "Progress") || Label::IsClass(name); }

void Progress::SetMinValue(int v)
{
    min_ = v;
    Invalidate();
}

void Progress::SetMaxValue(int v)
{
    max_ = v;
    Invalidate();
}

void Progress::SetValue(int v)
{
    value_ = v;
    Invalidate();
}

Rect Progress::FilledRect() const
{
    // An empty or inverted range gives an empty fill. Otherwise, with width 200, min 0, max 50 and
    // value 20, right = left + 200*20/50 = left + 80. Values outside the range are clamped first.
    if (max_ <= min_)
        return {};
    // In 64 bits: the span of two ints does not fit one.
    const long long done = static_cast<long long>(std::clamp(value_, min_, max_)) - min_;
    const long long range = static_cast<long long>(max_) - min_;
    Rect rc = pos_;
    if (horizontal_)
        rc.right = rc.left + static_cast<int>(rc.Width() * done / range);
    else
        rc.top = rc.bottom - static_cast<int>(rc.Height() * done / range);
    return rc;
}

void Progress::PaintForeColor(Canvas& canvas)
{
    // A foreground colour of 0 means none.
    if (foreColor_ == 0 || !foreImage_.empty())
        return;
    Rect filled = FilledRect();
    if (!filled.IsEmpty())
        canvas.FillRect(filled, foreColor_);
}

void Progress::PaintForeImage(Canvas& canvas)
{
    if (foreImage_.empty())
        return;
    Rect filled = FilledRect();
    if (filled.IsEmpty())
        return;
    ResourceManager& resources = ResourceManager::Instance();
    const auto& parsed = resources.Images().Parse(foreImage_);
    if (!parsed)
        return;
    const ScaledImage picture =
        resources.Images().GetForDpi(resources.ResolvePath(parsed->file), GetManager() ? GetManager()->GetDpi() : 96);
    if (!picture.image)
        return;
    const LoadedImage& image = *picture.image;
    // Show the matching share of the picture in the filled part.
    ImageDescription part = InPicturePixels(*parsed, picture.pixelScale);
    Rect source = part.source.value_or(Rect{0, 0, image.Width(), image.Height()});
    // The picture is cut in the same proportion as the bar. A 300-pixel-wide source with 80 of 200
    // filled keeps 300*80/200 = 120 pixels. The destination is expressed relative to pos_.
    if (horizontal_ && pos_.Width() > 0)
        source.right = source.left + source.Width() * filled.Width() / pos_.Width();
    else if (!horizontal_ && pos_.Height() > 0)
        source.top = source.bottom - source.Height() * filled.Height() / pos_.Height();
    part.source = source;
    part.dest = Rect{filled.left - pos_.left, filled.top - pos_.top, filled.right - pos_.left, filled.bottom - pos_.top};
    canvas.DrawImage(pos_, part, image, nullptr);
}

bool Progress::SetAttribute(std::string_view name, std::string_view value)
{
    auto is = [&](const char* key) { return EqualsNoCase(name, key); };
    // An unparsable number returns false and changes nothing. min and max are not reordered, and
    // value_ is not clamped here; clamping happens only when painting.
    if (is("min") || is("max") || is("value")) {
        auto v = ParseInt(value);
        if (!v)
            return false;
        if (is("min"))
            SetMinValue(*v);
        else if (is("max"))
            SetMaxValue(*v);
        else
            SetValue(*v);
        return true;
    }
    if (is("hor")) {
        auto on = ParseBool(value);
        if (!on)
            return false;
        horizontal_ = *on;
        Invalidate();
        return true;
    }
    return Label::SetAttribute(name, value);
}

} // namespace ui
