#pragma once

// What a device page needs of the control that pictures one key (a
// "DeviceKeyButton" of the page's "SelectPanel"): it marks the key whose
// assignment the key-set panel shows.
class KeyMarkControl {
public:
    virtual ~KeyMarkControl() = default;
    virtual void SetKeySetHidden(bool hidden) = 0;
};
