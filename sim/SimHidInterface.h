#pragma once

#include "device/hid/HidCollection.h"
#include "device/hid/HidTypes.h"
#include "sim/SimHidConnection.h"
#include "sim/SimReportHandler.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One USB HID interface of a simulated product, with its own report
// descriptor. Its top-level collections are listed and opened like those of
// a hidraw node; output reports go to the handler (the device model), input
// reports from SendInput reach every open connection of the collection that
// owns the report id.
class SimHidInterface : public std::enable_shared_from_this<SimHidInterface> {
public:
    SimHidInterface(std::string productName, HidAttributes attributes, uint16_t interfaceNumber,
                    std::vector<uint8_t> reportDescriptor);

    const std::string& ProductName() const { return productName_; }
    HidAttributes Attributes() const;
    // The release number the interface reports from now on (a firmware
    // update changes it).
    void SetVersionNumber(uint16_t version);
    uint16_t InterfaceNumber() const { return interfaceNumber_; }
    // Empty when the descriptor does not parse.
    const std::vector<HidCollection>& Collections() const { return collections_; }

    void SetHandler(std::shared_ptr<SimReportHandler> handler);
    // Queues an input report (first byte its report id) for every open
    // reader of its collection, readable after `delayMs`. False when the
    // interface is unplugged.
    bool SendInput(const std::vector<uint8_t>& report, int delayMs = 0);
    bool IsPlugged() const;

    // Used by the backend.
    std::shared_ptr<SimHidConnection> Connect(size_t collectionIndex, const HidOpenMode& mode);
    void SetPlugged(bool plugged);
    bool DeliverOutput(const uint8_t* report, size_t length);
    // Input reports sent and not yet read, over all open connections.
    size_t PendingInput() const;
    // Whether a reader waits in Read on an open connection of the collection
    // with nothing it could take yet: what was sent and is due has been
    // taken (and handled, when the reader loops back to its next Read).
    bool HasWaitingReader(size_t collectionIndex) const;
    // Reports sent to the collection's open connections that a Read could
    // take now (their delay is over).
    size_t ReadableInput(size_t collectionIndex) const;

private:
    std::vector<std::shared_ptr<SimHidConnection>> OpenConnections() const;

    const std::string productName_;
    HidAttributes attributes_;
    const uint16_t interfaceNumber_;
    std::vector<HidCollection> collections_;
    mutable std::mutex lock_;
    std::shared_ptr<SimReportHandler> handler_;
    std::vector<std::weak_ptr<SimHidConnection>> connections_;
    bool plugged_ = false;
};
