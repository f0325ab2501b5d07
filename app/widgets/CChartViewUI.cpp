/*
 * Draws a pie chart or a bar chart of labelled values added with AddItem, configured through
 * layout attributes. SetAttribute reads the view kind, images, sizes, label flags and font index.
 * DoPaint clips to the control and paints one of the two kinds. The pie scales its slices to the
 * sum of the values and can show a legend of coloured squares to its right. The bars scale to the
 * largest value and draw image pillars above optional labels.
 */
#include "app/widgets/CChartViewUI.h"

#include "ui/AttributeValue.h"
#include "ui/Canvas.h"
#include "ui/FontInfo.h"
#include "ui/PaintManager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

// Slice colours with red in the low byte, as the palette was written.
constexpr std::array<uint32_t, 18> kSlices = {0xF5963F, 0x015AFF, 0xC0F46A, 0x6AEAF5, 0x977BFC, 0x3FF5A2,
                                              0xFC909D, 0xFC90D2, 0xCBB07F, 0x71C4F4, 0x85C2A2, 0x1717BD,
                                              0xB317BD, 0xBD1761, 0xBD2B17, 0x4C8812, 0x127988, 0x122688};
// Legend layout in pixels: the column reserved beside the pie, the side of a swatch, the row
// pitch, and where the text starts from the swatch's left edge.
constexpr int kLegendWidth = 100;
constexpr int kLegendSquare = 18;
constexpr int kLegendRow = 22;
constexpr int kLegendTextOffset = 23;
// Height kept free below the bars for their labels when labels are shown.
constexpr int kBarLabelHeight = 25;
constexpr uint32_t kOuterShadow = 0x1E1E1E1E; // ARGB (30, 30, 30, 30)
constexpr uint32_t kInnerShadow = 0x64646464; // ARGB (100, 100, 100, 100)

// Returns true only when the whole text parses as a decimal int.
bool Decimal(std::string_view text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

bool CChartViewUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "ChartView") || Control::IsClass(name);
}

uint32_t CChartViewUI::SliceColour(size_t i)
{
    const uint32_t bgr = kSlices[i % kSlices.size()];
    // Swaps the low and high bytes and adds full alpha; for example, 0x123456 becomes 0xFF563412.
    // Indices past the palette wrap around it.
    return 0xFF000000u | (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

bool CChartViewUI::SetAttribute(std::string_view name, std::string_view value)
{
    // The base class sees every attribute first, and its answer is returned only for names this
    // class does not handle.
    const bool own = Control::SetAttribute(name, value);
    // "view" always answers true; any value other than the two known ones leaves the chart kind
    // unchanged.
    if (name == "view") {
        if (value == "pie")
            kind_ = Kind::Pie;
        else if (value == "histpgram")
            kind_ = Kind::Bars;
        return true;
    }
    if (name == "shadowimage")
        shadowImage_ = value;
    else if (name == "pillarimage")
        pillarImage_ = value;
    else if (name == "shadowimageheight")
        return Decimal(value, shadowHeight_);
    else if (name == "pillarimagewidth")
        return Decimal(value, pillarWidth_);
    else if (name == "showhtml")
        formattedLabels_ = value == "true";
    else if (name == "showtext")
        showLabels_ = value == "true";
    else if (name == "font")
        return Decimal(value, labelFont_);
    else
        return own;
    // Only the string and flag attributes reach this point; the numeric ones return earlier
    // without invalidating.
    Invalidate();
    return true;
}

void CChartViewUI::AddItem(std::string label, double value)
{
    items_.push_back({std::move(label), value});
    Invalidate();
}

void CChartViewUI::DoPaint(ui::Canvas& canvas, const ui::Rect& dirty)
{
    Control::DoPaint(canvas, dirty);
    // Nothing is drawn when the control is hidden or the dirty area misses it. The clip keeps
    // slices, legend text and pillars inside the control.
    if (!IsVisible() || pos_.Intersect(dirty).IsEmpty())
        return;
    canvas.PushClip(pos_);
    if (kind_ == Kind::Pie)
        PaintPie(canvas);
    else
        PaintBars(canvas);
    canvas.PopClip();
}

void CChartViewUI::PaintLabel(ui::Canvas& canvas, const ui::Rect& box, const std::string& text, unsigned align)
{
    // Formatted labels show their text as it is: the toolkit draws plain text.
    uint32_t colour = CurrentTextColor();
    // A zero text colour falls back to the paint manager's default colour for the enabled state.
    if (!colour && manager_)
        colour = manager_->DefaultTextColor(IsEnabled());
    const ui::FontInfo font = manager_ ? manager_->GetFont(labelFont_) : ui::FontInfo{};
    canvas.DrawText(box, text, font, colour, align | ui::TextStyle::VCenter | ui::TextStyle::SingleLine);
}

void CChartViewUI::PaintPie(ui::Canvas& canvas)
{
    if (items_.empty())
        return;
    const int legend = showLabels_ ? kLegendWidth : 0;
    const int width = pos_.Width();
    const int height = pos_.Height();
    // The diameter leaves a 5-pixel margin on each side and room for the legend column. For
    // example, a 300 by 200 control with labels gives min(190, 190) = 190.
    const int d = std::min(width - legend - 10, height - 10);
    if (d <= 0)
        return;
    // Centres the circle in the space left of the legend; in the same example, (300 - 100 - 10 -
    // 190) / 2 + 5 puts it 5 pixels in from the left.
    const int x0 = pos_.left + (width - legend - 10 - d) / 2 + 5;
    const int y0 = pos_.top + (height - 10 - d) / 2 + 5;
    canvas.SetAntialias(true);
    // The two shadow rings extend 4 pixels and 1 pixel beyond the circle. They are drawn first so
    // the slices cover their middle.
    canvas.FillEllipse({x0 - 4, y0 - 4, x0 + d + 4, y0 + d + 4}, kOuterShadow);
    canvas.FillEllipse({x0 - 1, y0 - 1, x0 + d + 1, y0 + d + 1}, kInnerShadow);
    double sum = 0;
    for (const Item& item : items_)
        sum += item.value;
    // Each slice starts where the one before ended; the last closes the circle.
    double reached = 0;
    int start = 0;
    // Each slice's end angle comes from the rounded running total, so rounding errors do not build
    // up. For example, values 1, 1, 1 give end angles 120, 240 and 360. A slice that rounds to no
    // width is skipped, and a sum that is not positive draws only the shadows.
    for (size_t i = 0; i < items_.size() && sum > 0; ++i) {
        reached += items_[i].value;
        const int end = static_cast<int>(std::lround(reached / sum * 360.0));
        if (end > start)
            canvas.FillPie({x0, y0, x0 + d, y0 + d}, start, end - start, SliceColour(i));
        start = end;
    }
    if (!showLabels_)
        return;
    const int n = static_cast<int>(items_.size());
    // The legend is centred vertically but never starts less than 5 pixels below the top; rows
    // that run past the bottom are cut off by the clip.
    int top = std::max(pos_.top + (height - 10 - kLegendRow * n) / 2, pos_.top + 5);
    const int left = x0 + d + 10;
    for (size_t i = 0; i < items_.size(); ++i, top += kLegendRow) {
        canvas.FillRect({left, top, left + kLegendSquare, top + kLegendSquare}, SliceColour(i));
        PaintLabel(canvas, {left + kLegendTextOffset, top, pos_.right, top + kLegendSquare}, items_[i].label,
                   ui::TextStyle::Left);
    }
}

void CChartViewUI::PaintBars(ui::Canvas& canvas)
{
    const int labels = showLabels_ ? kBarLabelHeight : 0;
    const int base = pos_.bottom - labels;
    // A shadow image that fails to draw is cleared, so later paints do not try it again; the
    // pillar image below is handled the same way.
    if (!shadowImage_.empty() &&
        !DrawImage(canvas, shadowImage_, {pos_.left, base - shadowHeight_, pos_.right, base}))
        shadowImage_.clear();
    if (items_.empty() || pillarWidth_ <= 0)
        return;
    double most = 0;
    for (const Item& item : items_)
        most = std::max(most, item.value);
    // The gap is twice the number of pillar widths that fit across the control. For example, a
    // width of 400 with 20-pixel pillars gives a gap of 40, and the first pillar starts one gap
    // in.
    const int gap = pos_.Width() / pillarWidth_ * 2;
    int x = gap;
    for (const Item& item : items_) {
        const int left = pos_.left + x;
        // Heights scale so the largest value reaches the top of the area above the labels; when no
        // value is positive, every pillar has height 0.
        const int rise = most > 0 ? static_cast<int>((pos_.Height() - labels) * item.value / most) : 0;
        if (!pillarImage_.empty() && !DrawImage(canvas, pillarImage_, {left, base - rise, left + pillarWidth_, base}))
            pillarImage_.clear();
        if (showLabels_)
            PaintLabel(canvas, {left - gap, base, left + pillarWidth_ + gap, pos_.bottom}, item.label,
                       ui::TextStyle::Center);
        x += gap + pillarWidth_;
    }
}
