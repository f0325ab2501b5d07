#pragma once

#include "ui/Button.h"
#include "ui/ImageDescription.h"

#include <optional>
#include <string>

// A picture viewer: a picture larger than the control shows the part under
// a window of the control's size, which the user pans by dragging (the
// window moves against the pointer). Tells its window when the pointer comes
// and goes ("msenter", "msleave"); sends no "click".
class CHandImgSelectButtonUI : public ui::Button {
public:
    std::string_view GetClass() const override { return "HandImgSelectButton"; }
    bool IsClass(std::string_view name) const override;
    bool SetAttribute(std::string_view name, std::string_view value) override;
    void DoEvent(ui::UiEvent& event) override;

    // Shows the picture of an image text; one that does not load changes
    // nothing but the text kept.
    void SetHandImage(std::string text);
    const std::string& GetHandImage() const { return handImage_; }
    // The part of the picture shown, in picture pixels.
    const ui::Rect& Window() const { return window_; }
    ui::Size PictureSize() const { return picture_; }
    bool IsDragging() const { return dragging_; }

protected:
    void PaintStatusImage(ui::Canvas& canvas) override;

private:
    void Pan(ui::Point to);
    void ShowWindowPart();

    std::string handImage_;
    // What is drawn: the picture's description, with the window as its
    // source once the picture is larger than the control.
    std::optional<ui::ImageDescription> drawn_;
    ui::Size picture_;
    ui::Rect window_;
    ui::Point last_;
    bool dragging_ = false;
};
