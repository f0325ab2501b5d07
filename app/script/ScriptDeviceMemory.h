#pragma once

#include "app/script/ScriptLine.h"

#include <cstdint>
#include <string>
#include <vector>

// The simulated devices a script reaches with sim-set, sim-notify,
// expect-memory and wait-memory (those of --demo). Each call answers an
// empty text when it was done, else what stood in the way.
class ScriptDeviceMemory {
public:
    virtual ~ScriptDeviceMemory() = default;
    // Changes the device's memory as the device itself would (no notice to
    // the host: a sim-notify line sends that).
    virtual std::string Set(const ScriptMemoryRef& place) = 0;
    // `length` bytes from the place's offset, into `bytes`.
    virtual std::string Read(const ScriptMemoryRef& place, size_t length, std::vector<uint8_t>& bytes) = 0;
    // A notification with the code on the device's consumer-control collection.
    virtual std::string Notify(const std::string& device, uint16_t code) = 0;
};
