#pragma once

#include "models/mouse/MouseDeviceInfo.h"

#include <string_view>

// DPI values as the page shows them and as the mouse keeps them (in DPI
// steps of its sensor): DPI = steps × step + minimum. The coarse-step sensor
// counts each step above 48 as 200 DPI.
namespace MouseDpi {

int DpiFromSteps(const MouseDeviceInfo& info, int steps);

// A number the user typed: empty counts as 0, below the minimum as the
// minimum; other sensors take whole steps down (integer division), the
// coarse-step sensor the nearest step, so that the steps of every shown
// value come back unchanged. The result stays within 0 and the number of
// steps the device has (when it gave one).
int StepsFromText(const MouseDeviceInfo& info, std::string_view text);

} // namespace MouseDpi
