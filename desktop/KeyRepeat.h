#pragma once

#include <memory>
#include <string>

// The desktop's key repeat as the keyboard's page sets it: the delay before
// a held key repeats and the time between repeats, in milliseconds.
struct KeyRepeat {
    int delayMs = 500;
    int intervalMs = 33;

    bool operator==(const KeyRepeat&) const = default;

    // Delay option i (0 to 3; another counts as 0) is (i + 1) × 250 ms; rate
    // slider 0 to 31 (clamped) runs evenly from 2.5 to 30 repeats a second.
    static KeyRepeat FromPage(int delayOption, int rateValue);
};

// Where the repeat goes: the desktop's own setting, so every program's keys
// repeat as chosen. Apply answers false when the desktop did not take it.
class DesktopKeyRepeat {
public:
    virtual ~DesktopKeyRepeat() = default;
    virtual bool Apply(const KeyRepeat& repeat) = 0;
    // Which desktop setting it writes, for the trace.
    virtual std::string Name() const = 0;

    // GNOME's setting ("org.gnome.desktop.peripherals.keyboard") on GNOME,
    // else the X server's XKB controls when there is a display; null when
    // neither is there (the repeat then stays in the profile only).
    static std::unique_ptr<DesktopKeyRepeat> ForThisDesktop();
};
