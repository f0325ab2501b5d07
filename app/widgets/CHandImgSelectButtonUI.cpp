/*
 * A draggable viewer for a picture loaded from the "handimage" text. Loading records the picture
 * size and a control-sized window at the picture's origin. A picture larger than the control is
 * drawn through that window. A press inside the control captures the pointer and stores its point.
 * Each move pans the window with PanAxis and makes the window the drawn source. Presses, double
 * clicks, releases and moves stay here. Other events reach Button and then PointerNotices.
 */
#include "app/widgets/CHandImgSelectButtonUI.h"

#include "app/widgets/PointerNotices.h"
#include "ui/AttributeValue.h"
#include "ui/ResourceManager.h"

#include <array>

namespace {

// The pointer shapes a layout may ask for; the host draws each.
constexpr std::array<std::string_view, 14> kCursors = {"arrow",    "ibeam",    "wait",   "cross",  "uparrow",
                                                       "size",     "icon",     "sizenwse", "sizenesw", "sizewe",
                                                       "sizens",   "sizeall",  "no",     "hand"};

// Moves one edge pair of the window along an axis after the pointer moved
// from `from` to `to`: against the pointer, kept from going below 0.
void PanAxis(int from, int to, int& low, int& high, int pictureExtent)
{
    const int distance = to < from ? from - to : to - from;
    // Take a pointer moving left from 50 to 40: low and high both grow by 10 while high is still
    // below the picture's extent.
    if (to < from) {
        if (high < pictureExtent) {
            low += distance;
            high += distance;
        }
    } else if (low > 0) {
        // The shift is capped at low so the window stops at 0. For example, low 5 with a distance
        // of 20 shifts by 5.
        const int shift = distance >= low ? low : distance;
        low -= shift;
        high -= shift;
    }
}

} // namespace

bool CHandImgSelectButtonUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "HandImgSelectButton") || Button::IsClass(name);
}

bool CHandImgSelectButtonUI::SetAttribute(std::string_view name, std::string_view value)
{
    if (name == "handimage") {
        SetHandImage(std::string(value));
        return true;
    }
    if (name == "cursor") {
        // The cursor name is matched without case, and the list's lowercase spelling is passed on.
        // An unknown name rejects the attribute.
        for (std::string_view known : kCursors)
            if (ui::EqualsNoCase(value, known))
                return Button::SetAttribute(name, known);
        return false;
    }
    return Button::SetAttribute(name, value);
}

void CHandImgSelectButtonUI::SetHandImage(std::string text)
{
    handImage_ = std::move(text);
    Invalidate();
    ui::ResourceManager& resources = ui::ResourceManager::Instance();
    const auto& description = resources.Images().Parse(handImage_);
    // When the text does not parse or the file does not load, the old picture, window and drawn
    // description stay.
    if (!description)
        return;
    const auto image = resources.Images().Get(resources.ResolvePath(description->file));
    if (!image)
        return;
    picture_ = {image->Width(), image->Height()};
    window_ = {0, 0, pos_.Width(), pos_.Height()};
    drawn_ = *description;
    // A picture that fits the control both ways is drawn from its full description, without a
    // window.
    if (pos_.Width() < picture_.cx || pos_.Height() < picture_.cy)
        drawn_->source = window_;
}

void CHandImgSelectButtonUI::ShowWindowPart()
{
    if (drawn_)
        drawn_->source = window_;
}

void CHandImgSelectButtonUI::Pan(ui::Point to)
{
    PanAxis(last_.x, to.x, window_.left, window_.right, picture_.cx);
    PanAxis(last_.y, to.y, window_.top, window_.bottom, picture_.cy);
    last_ = to;
    ShowWindowPart();
}

void CHandImgSelectButtonUI::DoEvent(ui::UiEvent& event)
{
    switch (event.type) {
    case ui::EventType::ButtonDown:
    case ui::EventType::DoubleClick:
        // A press or double click outside the control, or while it is disabled, is dropped without
        // reaching Button.
        if (IsEnabled() && pos_.Contains(event.pt)) {
            SetState(ui::ControlState::Pushed | ui::ControlState::Captured, true);
            last_ = event.pt;
            dragging_ = true;
            Invalidate();
        }
        return;
    case ui::EventType::ButtonUp:
        if (state_ & ui::ControlState::Captured) {
            SetState(ui::ControlState::Pushed | ui::ControlState::Captured, false);
            Invalidate();
        }
        // Any release ends the drag, even one that arrives without the capture.
        dragging_ = false;
        return;
    case ui::EventType::PointerMove:
        if (dragging_)
            Pan(event.pt);
        if (state_ & ui::ControlState::Captured)
            SetState(ui::ControlState::Pushed, pos_.Contains(event.pt));
        Invalidate();
        return;
    default:
        break;
    }
    Button::DoEvent(event);
    PointerNotices::Send(*this, event);
}

void CHandImgSelectButtonUI::PaintStatusImage(ui::Canvas& canvas)
{
    Button::PaintStatusImage(canvas);
    // The picture, or its windowed part, is stretched into the control's rectangle.
    if (drawn_)
        DrawImage(canvas, *drawn_, pos_);
}
