#pragma once

#include "app/script/ScriptDeviceMemory.h"

class SimDevices;

// What sim-set, sim-notify, expect-memory and wait-memory reach on --demo:
// the simulated devices' memory and firmware. A device is named as the
// simulation names its routes (mouse, mouse-receiver, keyboard,
// keyboard-receiver, mousepad); both routes share one memory.
class SimScriptMemory : public ScriptDeviceMemory {
public:
    explicit SimScriptMemory(SimDevices& devices) : devices_(devices) {}

    std::string Set(const ScriptMemoryRef& place) override;
    std::string Read(const ScriptMemoryRef& place, size_t length, std::vector<uint8_t>& bytes) override;
    // A device named without its route uses the receiver's when the cable's
    // is not plugged.
    std::string Notify(const std::string& device, uint16_t code) override;

private:
    SimDevices& devices_;
};
