/*
 * One detection pass: it lists HID interfaces and claims catalogue entries for new ones, then
 * probes each connected entry and releases those whose interface no longer opens. The listener
 * hears each claim and release before the pass continues, so the owner's handling fits between the
 * pass's own changes to the table. The two flags record what the last Run did, for the thread to
 * choose its wait.
 */
#include "device/catalogue/DetectionPass.h"

DetectionPass::DetectionPass(std::shared_ptr<DeviceEntryTable> entries, std::shared_ptr<DetectionListener> listener)
    : entries_(std::move(entries)), listener_(std::move(listener))
{
}

bool DetectionPass::Run()
{
    // Both flags describe this pass only, so they are reset before anything can set them.
    leftCandidates_ = false;
    released_ = false;
    // Once every entry is claimed, listing is skipped and the pass only probes for removals.
    if (!entries_->AllEntriesClaimed()) {
        if (!ClaimArrivals())
            return false;
        // Announced after the first listing that succeeds, and only once for the life of this pass
        // object.
        if (!announced_) {
            announced_ = true;
            listener_->FirstPassDone();
        }
    }
    ProbeConnected();
    return true;
}

bool DetectionPass::ClaimArrivals()
{
    if (!device_.Enumerate())
        return false;
    // Path fields are parsed before any open, so IsCandidate can rule out interfaces that no free
    // entry could take.
    while (const auto path = device_.NextPath()) {
        DeviceIdentity identity;
        identity.vendorId = HidDevice::ParseHexField(*path, "vid_");
        identity.productId = HidDevice::ParseHexField(*path, "pid_");
        identity.interfaceNumber = HidDevice::ParseHexField(*path, "&mi_");
        identity.collectionNumber = HidDevice::ParseHexField(*path, "&col");
        identity.devicePath = *path;
        if (!entries_->IsCandidate(identity))
            continue;
        if (!device_.Open(*path, true, false, true, false)) {
            leftCandidates_ = true;
            continue;
        }
        const HidAttributes attributes = device_.Attributes();
        const HidCaps caps = device_.Caps();
        // The opened device's attributes replace the ids parsed from the path; usage page and
        // usage, unknown until now, complete the six values that ClaimEntry matches on.
        identity.vendorId = attributes.vendorId;
        identity.productId = attributes.productId;
        identity.usagePage = caps.usagePage;
        identity.usage = caps.usage;
        // Closed before the listener hears of it: the owner opens the
        // interface itself while it handles the arrival.
        device_.Close();
        if (const auto row = entries_->ClaimEntry(identity))
            listener_->InterfaceArrived(*row);
        else
            leftCandidates_ = true;
    }
    device_.FreePathList();
    return true;
}

void DetectionPass::ProbeConnected()
{
    for (size_t row = 0; row < entries_->size(); ++row) {
        const DeviceIdentity& entry = (*entries_)[row];
        if (!entry.connected)
            continue;
        // An interface that still opens is present. One that fails is taken as gone, and its entry
        // is released before the listener hears, so the table already shows it free while the
        // owner handles the removal.
        if (device_.Open(entry.devicePath, false, false, false, false)) {
            device_.Close();
            continue;
        }
        device_.Close();
        entries_->ReleaseEntry(row);
        released_ = true;
        listener_->InterfaceRemoved(row);
    }
}
