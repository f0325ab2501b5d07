/*
 * Button subclass whose "redioimage" attribute only stores the text, without a repaint, for
 * GetRedioImage to return. Every other attribute name goes on to Button.
 */
#pragma once

#include "ui/Button.h"

#include <string>

// A toolkit button that also keeps a "redioimage" text for its page.
class CRedioMacroButtonUI : public ui::Button {
public:
    std::string_view GetClass() const override { return "RedioMacroButton"; }
    bool IsClass(std::string_view name) const override
    {
        return ui::MatchesClass(name, "RedioMacroButton") || Button::IsClass(name);
    }
    bool SetAttribute(std::string_view name, std::string_view value) override
    {
        if (name != "redioimage")
            return Button::SetAttribute(name, value);
        redioImage_ = value;
        return true;
    }
    const std::string& GetRedioImage() const { return redioImage_; }

private:
    std::string redioImage_;
};
