#pragma once

#include "ui/Button.h"

#include <string>

// A button with a second picture over its status image ("handimage", in
// image-text form) that tells its window when the pointer comes and goes
// ("msenter", "msleave"). "deletenormalimage" and "deletehotimage" are
// accepted; the button offers no delete box.
class CHandImgButtonUI : public ui::Button {
public:
    std::string_view GetClass() const override { return "HandImgButton"; }
    bool IsClass(std::string_view name) const override;
    bool SetAttribute(std::string_view name, std::string_view value) override;
    void DoEvent(ui::UiEvent& event) override;

    const std::string& GetHandImage() const { return handImage_; }

protected:
    void PaintStatusImage(ui::Canvas& canvas) override;

private:
    std::string handImage_;
};
