#pragma once

#include "sim/SimAudioChip.h"
#include "sim/SimFirmware.h"
#include "sim/SimHeadset.h"
#include "sim/SimHidBackend.h"
#include "sim/SimMemoryStore.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The simulated products with their firmware, ready to plug: the fixture of
// device tests and the devices of --demo. Each product keeps its firmware
// (and memory) across unplug and plug; the mouse and the mouse through its
// receiver share one memory, as do the two keyboard routes. Given a state
// folder, the products keep their memory there from one run to the next
// (SimMemoryStore); the headset keeps nothing (its lights are streamed).
class SimDevices {
public:
    // Installs its own simulated backend with the transport; the destructor removes it.
    explicit SimDevices(const std::string& stateFolder = {});
    ~SimDevices();
    SimDevices(const SimDevices&) = delete;
    SimDevices& operator=(const SimDevices&) = delete;

    SimHidBackend& Backend() { return *backend_; }

    // mouse, mouse-receiver, keyboard, keyboard-receiver, mousepad; null for
    // an unknown name or the headset.
    SimFirmware* Plug(std::string_view name);
    SimHeadset& PlugHeadset();
    void Unplug(std::string_view name);
    // What --demo shows: mouse (`mouse`: "mouse" on its cable or
    // "mouse-receiver", then switched on or off), keyboard, mouse pad and headset.
    void PlugDemoSet(std::string_view mouse = "mouse", bool mouseOn = true);

    // The firmware version a product reports as its interfaces' release
    // number; it is kept in the device information record (bytes 2 and 3,
    // little-endian), so both routes of a device and a --demo state folder
    // share it. Interfaces plugged later report it too.
    void SetVersionNumber(std::string_view name, uint16_t version);
    uint16_t VersionNumber(std::string_view name);

    // The product's firmware or headset, plugged or not (created on first use).
    SimFirmware* Firmware(std::string_view name);
    SimHeadset& Headset();
    // The headset's audio chip, the library of every "sim:" headset path
    // while this object lives.
    SimAudioChip& AudioChip() { return *audioChip_; }
    // Without it a "sim:" headset has no audio library (a headset whose
    // sound card the system does not show).
    void SetAudioChipPresent(bool present);

    // The vendor command collection (the headset's only collection) and the
    // consumer-control collection of a product.
    static std::string CommandPath(std::string_view name);
    static std::string NotificationPath(std::string_view name);

private:
    struct Product {
        std::vector<std::shared_ptr<SimHidInterface>> interfaces;
        std::shared_ptr<SimFirmware> firmware;
        std::shared_ptr<SimHeadset> headset;
    };
    Product* Find(std::string_view name);
    std::shared_ptr<SimDeviceMemory> MemoryFor(std::string_view name);

    std::shared_ptr<SimHidBackend> backend_;
    std::shared_ptr<SimAudioChip> audioChip_;
    std::unique_ptr<SimMemoryStore> store_;
    std::map<std::string, Product, std::less<>> products_;
    std::map<std::string, std::shared_ptr<SimDeviceMemory>, std::less<>> memories_;
};
