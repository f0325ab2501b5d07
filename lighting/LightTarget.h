#pragma once

#include "device/light/AudioLightInfoRecord.h"
#include "device/light/LightInfoRecord.h"

// What the lighting page changes on a device: its light state (kept in the
// profile too), the profile file, the host lighting that renders the state,
// the settings record the device runs its own lighting from, and the flag
// that hands the device's LEDs to synchronised lighting. The device objects
// answer it; the page never keeps a light record of its own.
class LightTarget {
public:
    virtual ~LightTarget() = default;

    virtual LightInfoRecord LightState() const = 0;
    // Stores the record in the device and its profile document.
    virtual void SetLightState(const LightInfoRecord& record) = 0;
    virtual void SaveProfile() = 0;
    // The profile's record becomes the light state the light thread renders.
    virtual int ApplyLightSettings() = 0;
    virtual int WriteProfileRecord(int profile, int firstByte, int flag, int width, int height) = 0;
    virtual void SetSyncLighting(int flag) = 0;
    // Whether `mode` is an index of the device's mode list.
    virtual bool HasLightMode(int mode) const = 0;
    // A custom colour group was chosen: the keyboard loads that group's
    // colours and shows them before the choice is stored.
    virtual void ShowCustomLightGroup(int) {}
    // The music-lighting record: kept in the device and the profile
    // document, and shown on the lighting page. A device without music
    // lighting ignores it.
    virtual void StoreAudioLightRecord(const AudioLightInfoRecord&) {}
};
