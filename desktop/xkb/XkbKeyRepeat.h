#pragma once

#include "desktop/KeyRepeat.h"

#include <string>

// The X server's key repeat (XKB controls "RepeatKeys"): what `xset r rate`
// sets, for desktops without a setting of their own. Each Apply connects,
// changes the repeat alone and disconnects.
class XkbKeyRepeat : public DesktopKeyRepeat {
public:
    explicit XkbKeyRepeat(std::string display) : display_(std::move(display)) {}

    bool Apply(const KeyRepeat& repeat) override;
    std::string Name() const override { return "XKB on " + display_; }

private:
    std::string display_;
};
