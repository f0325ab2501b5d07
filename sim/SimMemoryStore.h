#pragma once

#include "sim/SimDeviceMemory.h"

#include <chrono>
#include <memory>
#include <string>

// Keeps the memory of simulated devices in a folder, one document per
// product ("mouse.json", see SimMemoryDocument), as a device keeps it across
// a power cycle: loaded when the device is made, written back whole and
// atomically soon after the firmware changes it. A burst of changes (one
// settings download) becomes one write, made on a thread of the store's
// own, so no command and no light frame waits for the disk. Whatever is
// still pending is written when the store goes.
class SimMemoryStore {
public:
    // A change is written once this long has passed without another one, and
    // at the latest this long after the first one.
    static constexpr std::chrono::milliseconds kSettle{100};
    static constexpr std::chrono::milliseconds kLatest{1000};

    explicit SimMemoryStore(std::string folder);
    ~SimMemoryStore();
    SimMemoryStore(const SimMemoryStore&) = delete;
    SimMemoryStore& operator=(const SimMemoryStore&) = delete;

    // Fills the product's memory from its document and keeps it from now on.
    // Without a document the factory memory stays (and is written at its
    // first change); a document that does not parse or fit the product is
    // renamed to ".bak" beside it and noted on the trace channel.
    void Keep(const std::string& product, std::shared_ptr<SimDeviceMemory> memory);
    // Writes every changed document now.
    void Flush();

    const std::string& Folder() const { return folder_; }
    std::string DocumentPath(const std::string& product) const;

private:
    struct Shared;
    const std::string folder_;
    std::shared_ptr<Shared> shared_;
};
