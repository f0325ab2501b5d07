/*
 * Draws the sample strip: first a white fill, then one black bar per slot every two pixels, scaled
 * so that kFullScale reaches the control's full height.
 */
#include "app/widgets/CAudioRecordUI.h"

#include "ui/Canvas.h"

namespace {

constexpr size_t kCountedSlots = 256;
constexpr uint32_t kPaper = 0xFFFFFFFF;
constexpr uint32_t kBar = 0xFF000000;

} // namespace

CAudioRecordUI::CAudioRecordUI()
{
    for (size_t i = 0; i < kCountedSlots; ++i)
        samples_[i] = static_cast<int32_t>(i);
}

bool CAudioRecordUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "AudioRecord") || Label::IsClass(name);
}

void CAudioRecordUI::PaintBkColor(ui::Canvas& canvas)
{
    canvas.FillRect(pos_, kPaper);
    const int height = pos_.Height();
    // Drawing stops at the right edge, so a control narrower than 1000 pixels shows fewer than all
    // 500 slots.
    for (size_t p = 0; p < kSlots && static_cast<int>(2 * p) < pos_.Width(); ++p) {
        const int x = pos_.left + static_cast<int>(2 * p);
        // The product is taken in 64 bits so a large sample times the height cannot overflow. For
        // example, a sample of 4096 in a 100-pixel control gives a 50-pixel bar.
        const int64_t bar = static_cast<int64_t>(samples_[p]) * height / kFullScale;
        const int top = pos_.top + height - static_cast<int>(bar);
        // A sample of zero or less puts top at or below the bottom, so no bar is drawn.
        if (top < pos_.bottom)
            canvas.FillRect({x, top, x + 1, pos_.bottom}, kBar);
    }
}
