#pragma once

#include <cstddef>
#include <cstdint>

// Where a device hands the power status record it has read: the page set's
// battery and power widget. The device knows only this, not the widget.
class PowerStatusDisplay {
public:
    virtual void SetPower(const uint8_t* record, size_t length) = 0;

protected:
    ~PowerStatusDisplay() = default;
};
