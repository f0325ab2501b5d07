/*
 * Shares one lighting effect across all connected devices. The device lists are published to
 * sync_, which runs a thread in its own worker slot. CopyLightingToAll turns the current device's
 * mode into a shared effect, maps that effect back to a mode for each open device and writes it
 * there. UpdateSyncMarks then marks the selector entries. Starting publishes the devices before
 * the thread starts, and stopping publishes an empty list before the thread stops.
 */
#include "app/CMainWnd.h"

#include "app/CDeviceOptionUI.h"
#include "base/Trace.h"
#include "lighting/CLightControlUI.h"
#include "models/CKestrelUSBDevice.h"

#include <algorithm>

// Synchronised lighting: "deng_same_mode", the thread in its worker slot and
// the selector's marks.

void CMainWnd::StartSyncLighting()
{
    PublishSyncDevices();
    if (services_.startSynchronisation && !workers_.Start(WorkerSlots::kSynchronisationSlot, sync_->ThreadBody()))
        Trace("main window: the synchronisation thread did not start");
}

void CMainWnd::StopSyncLighting()
{
    sync_->PublishDevices({});
    workers_.Stop(WorkerSlots::kSynchronisationSlot);
}

void CMainWnd::PublishSyncDevices()
{
    // Published in this order: mice, mouse pads, headsets, keyboards.
    std::vector<CKestrelUSBDevice*> devices(mice_);
    for (const auto* list : {&mousePads_, &headsets_, &keyboards_})
        devices.insert(devices.end(), list->begin(), list->end());
    sync_->PublishDevices(std::move(devices));
}

void CMainWnd::CopyLightingToAll()
{
    CKestrelUSBDevice* current = CurrentDevice();
    if (!current)
        return;
    const LightInfoRecord state = current->LightState();
    const std::optional<uint8_t> effect = SyncLightingModes::EffectOf(current->Kind(), state.mode);
    // A mode without a shared effect ends the call before sync_'s parameters change, so no device
    // is touched.
    if (!effect) {
        Trace("main window: mode %u of kind %d cannot be shared", state.mode, current->Kind());
        return;
    }
    sync_->SetParameters({*effect, state.brightness, state.speed, state.direction, state.multiColor, state.red,
                          state.green, state.blue});
    // Closed devices are skipped. The first open device whose kind has no mode for the effect ends
    // the loop: devices already switched stay switched, later ones are left as they are, and the
    // thread is still woken and the marks updated.
    for (const auto* list : {&keyboards_, &mice_, &mousePads_, &headsets_})
        for (CKestrelUSBDevice* device : *list) {
            if (!device->Driver().IsCommandOpen())
                continue;
            const std::optional<uint8_t> mode = SyncLightingModes::ModeOf(device->Kind(), *effect);
            if (!mode) {
                Trace("main window: kind %d has no mode for effect %u", device->Kind(), *effect);
                sync_->Wake();
                UpdateSyncMarks();
                return;
            }
            // Set first: from now on the device's light thread leaves its
            // frame to the shared effect.
            device->SetSyncLighting(1);
            LightInfoRecord record = state;
            record.mode = *mode;
            if (CLightControlUI* page = device->LightPage())
                page->ShowLightInfo(record);
            device->SetLightState(record);
            device->SaveProfile();
            device->ApplyLightSettings();
            device->WriteProfileRecord(0, 0, 1, screenWidth_, screenHeight_);
        }
    sync_->Wake();
    UpdateSyncMarks();
}

void CMainWnd::UpdateSyncMarks()
{
    const auto synchronised = [](CDeviceOptionUI* entry) {
        return entry->IsOwnVisible() && entry->Device() && entry->Device()->SyncLighting() != 0;
    };
    // Marks are shown only when at least two visible entries are synchronised. A single
    // synchronised device gets no mark.
    const auto count = std::count_if(selectorEntries_.begin(), selectorEntries_.end(), synchronised);
    for (CDeviceOptionUI* entry : selectorEntries_)
        entry->SetSynchronised(count >= 2 && synchronised(entry));
}
