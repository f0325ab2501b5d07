#pragma once

#include "device/catalogue/DetectionListener.h"
#include "device/catalogue/DeviceEntryTable.h"
#include "device/hid/HidDevice.h"

#include <memory>

// One pass of device detection: while some device entry is free, list the HID
// interfaces, match them against the catalogue and claim entries (the
// listener hears each arrival and handles it before the pass goes on); then
// probe every connected entry and release the ones whose interface is gone. The interfaces are matched
// by the fields of their paths before anything is opened, so a pass opens only
// interfaces that could fill a free entry.
//
// The device entry table is the owner's; the pass changes it without a
// lock, which is safe because the owner changes it only while it handles an
// arrival or removal, and the pass waits for those.
class DetectionPass {
public:
    DetectionPass(std::shared_ptr<DeviceEntryTable> entries, std::shared_ptr<DetectionListener> listener);

    // False when the interfaces could not be listed (detection then ends).
    bool Run();
    // Whether the last pass left a candidate interface it could not open or
    // claim (tried again on the next pass).
    bool LeftCandidates() const { return leftCandidates_; }
    // Whether the last pass freed an entry: an interface already present
    // (a second device of the same product) may claim it on the next pass.
    bool Released() const { return released_; }

private:
    bool ClaimArrivals();
    void ProbeConnected();

    std::shared_ptr<DeviceEntryTable> entries_;
    std::shared_ptr<DetectionListener> listener_;
    HidDevice device_; // the pass's own, used by its thread alone
    bool announced_ = false;
    bool leftCandidates_ = false;
    bool released_ = false;
};
