/*
 * Holds a simulated interface's plug state, attributes, handler and weak list of open connections
 * under lock_. Connect makes connections that share ownership of the interface, while the
 * interface holds only weak references back, so no cycle forms. SendInput fans a report out to
 * every live connection whose collection declares that input report id, and SetPlugged(false)
 * kills and forgets them. Output reports go the other way, from a connection's Write through
 * DeliverOutput to the handler. The counting queries take a snapshot of the open connections, then
 * ask each one outside lock_.
 */
#include "sim/SimHidInterface.h"

#include "device/hid/HidReportDescriptor.h"

SimHidInterface::SimHidInterface(std::string productName, HidAttributes attributes, uint16_t interfaceNumber,
                                 std::vector<uint8_t> reportDescriptor)
    : productName_(std::move(productName)), attributes_(attributes), interfaceNumber_(interfaceNumber)
{
    // If parsing fails, collections_ stays empty and every Connect fails its range check.
    HidReportDescriptor::Parse(reportDescriptor.data(), reportDescriptor.size(), collections_);
}

HidAttributes SimHidInterface::Attributes() const
{
    std::lock_guard guard(lock_);
    return attributes_;
}

void SimHidInterface::SetVersionNumber(uint16_t version)
{
    std::lock_guard guard(lock_);
    attributes_.versionNumber = version;
}

void SimHidInterface::SetHandler(std::shared_ptr<SimReportHandler> handler)
{
    std::lock_guard guard(lock_);
    handler_ = std::move(handler);
}

bool SimHidInterface::IsPlugged() const
{
    std::lock_guard guard(lock_);
    return plugged_;
}

bool SimHidInterface::SendInput(const std::vector<uint8_t>& report, int delayMs)
{
    if (report.empty())
        return false;
    // A delay of zero or less gives a due time not in the future, so the report is readable at
    // once.
    const auto due = SimHidConnection::Clock::now() + std::chrono::milliseconds(delayMs);
    std::lock_guard guard(lock_);
    if (!plugged_)
        return false;
    // Pruning expired entries keeps closed handles from piling up in the list.
    std::erase_if(connections_, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : connections_)
        if (auto connection = weak.lock(); connection && connection->Collection().HasReport(HidReportType::Input,
                                                                                            report[0]))
            connection->Deliver(report, due);
    return true;
}

std::shared_ptr<SimHidConnection> SimHidInterface::Connect(size_t collectionIndex, const HidOpenMode& mode)
{
    std::lock_guard guard(lock_);
    if (!plugged_ || collectionIndex >= collections_.size())
        return nullptr;
    auto connection = std::make_shared<SimHidConnection>(attributes_, collections_[collectionIndex], collectionIndex,
                                                         shared_from_this(), mode.read, mode.write);
    std::erase_if(connections_, [](const auto& weak) { return weak.expired(); });
    connections_.push_back(connection);
    return connection;
}

void SimHidInterface::SetPlugged(bool plugged)
{
    std::lock_guard guard(lock_);
    plugged_ = plugged;
    // Plugging in again does not revive old handles; callers must Connect anew.
    if (plugged)
        return;
    // A pulled device's open handles stay dead, as a vanished node's do.
    for (const auto& weak : connections_)
        if (auto connection = weak.lock())
            connection->Kill();
    // Cleared so that input sent after a replug never reaches handles that were killed.
    connections_.clear();
}

bool SimHidInterface::DeliverOutput(const uint8_t* report, size_t length)
{
    std::shared_ptr<SimReportHandler> handler;
    {
        std::lock_guard guard(lock_);
        if (!plugged_)
            return false;
        // Copied and called outside the lock, so the handler may call SendInput; the copy keeps it
        // alive if SetHandler replaces it meanwhile. With no handler, the output fails.
        handler = handler_;
    }
    return handler && handler->OnOutputReport(*this, report, length);
}

std::vector<std::shared_ptr<SimHidConnection>> SimHidInterface::OpenConnections() const
{
    // Returns strong references, so callers query each connection without holding lock_.
    std::lock_guard guard(lock_);
    std::vector<std::shared_ptr<SimHidConnection>> open;
    for (const auto& weak : connections_)
        if (auto connection = weak.lock())
            open.push_back(std::move(connection));
    return open;
}

size_t SimHidInterface::PendingInput() const
{
    size_t pending = 0;
    // Counts over every collection, not just one.
    for (const auto& connection : OpenConnections())
        pending += connection->Pending();
    return pending;
}

bool SimHidInterface::HasWaitingReader(size_t collectionIndex) const
{
    for (const auto& connection : OpenConnections())
        if (connection->CollectionIndex() == collectionIndex && connection->ReaderWaits())
            return true;
    return false;
}

size_t SimHidInterface::ReadableInput(size_t collectionIndex) const
{
    size_t readable = 0;
    for (const auto& connection : OpenConnections())
        if (connection->CollectionIndex() == collectionIndex)
            readable += connection->Readable();
    return readable;
}
