#pragma once

#include "device/driver/KeyAssignment.h"

#include <vector>

// Key assignments that play a macro name it by its position in the device's
// macro list; these keep them right when a macro goes.

// Whether any key's current assignment plays macro `index`.
bool RefersToMacro(const std::vector<KeyAssignmentEntry>& keys, int index);
// Macro `index` has been removed from the list: keys that played it get
// their factory assignment back, keys that played a later macro follow it
// one place up. True when any key changed.
bool ForgetMacro(std::vector<KeyAssignmentEntry>& keys, int index);
