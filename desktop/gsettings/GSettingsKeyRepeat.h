#pragma once

#include "desktop/KeyRepeat.h"

#include <memory>

// GNOME's keyboard setting "org.gnome.desktop.peripherals.keyboard": "delay"
// and "repeat-interval" in milliseconds, with "repeat" on. GNOME's settings
// daemon hands it to the X server or the compositor.
class GSettingsKeyRepeat : public DesktopKeyRepeat {
public:
    static constexpr const char* kSchema = "org.gnome.desktop.peripherals.keyboard";

    // Null when the schema is not installed.
    static std::unique_ptr<GSettingsKeyRepeat> Open();
    ~GSettingsKeyRepeat() override;

    bool Apply(const KeyRepeat& repeat) override;
    std::string Name() const override { return kSchema; }

private:
    explicit GSettingsKeyRepeat(void* settings) : settings_(settings) {}
    void* settings_; // the GSettings object
};
