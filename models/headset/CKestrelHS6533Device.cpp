#include "models/headset/CKestrelHS6533Device.h"

#include "device/light/HeadsetLightReports.h"
#include "lighting/CLightControlUI.h"
#include "models/PowerStatusDisplay.h"

#include <algorithm>

CKestrelHS6533Device::CKestrelHS6533Device(ConstructionKey key)
    : CKestrelUSBDevice(key, std::make_unique<CHs6533Profiledata>())
{
}

bool CKestrelHS6533Device::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "KestrelHS6533Device") || CKestrelUSBDevice::IsClass(name);
}

CHs6533Profiledata& CKestrelHS6533Device::HeadsetProfile()
{
    return static_cast<CHs6533Profiledata&>(Profile());
}

void CKestrelHS6533Device::ConnectDevice()
{
    // The headset has no battery: its power widget shows nothing.
    if (auto* power = dynamic_cast<PowerStatusDisplay*>(PowerWidget()))
        power->ShowPowerLayout(false);
    LoadProfile();
    ConnectAudio();
    ShowSettings();
    StartLightThread();
}

int CKestrelHS6533Device::LoadProfile()
{
    if (!CKestrelUSBDevice::LoadProfile())
        return 0;
    LoadAudioState();
    return 1;
}

void CKestrelHS6533Device::LoadAudioState()
{
    CHs6533Profiledata& profile = HeadsetProfile();
    audio_ = profile.GetSystemSettings();
    curveNames_ = profile.GetCustomEqNames();
    // A curve index outside the list is no curve.
    if (audio_.customEqIndex < 0 || static_cast<size_t>(audio_.customEqIndex) >= curveNames_.size())
        audio_.customEqIndex = -1;
    gains_.fill(0);
    if (audio_.eqType == kCustomEq) {
        if (audio_.customEqIndex >= 0) {
            const std::vector<int> gains = profile.GetCustomEqValues(audio_.customEqIndex);
            std::copy_n(gains.begin(), std::min(gains.size(), gains_.size()), gains_.begin());
        }
    } else {
        const std::vector<int> gains = profile.GetEqValues(audio_.eqType);
        std::copy_n(gains.begin(), std::min(gains.size(), gains_.size()), gains_.begin());
    }
}

void CKestrelHS6533Device::ReloadProfile()
{
    // The chip's audio settings are not written again: the profile's are
    // shown, the chip keeps what it has until the user changes something.
    ApplyLightSettings();
    LoadAudioState();
    SaveProfile();
    ShowSettings();
}

void CKestrelHS6533Device::SendLightFrame()
{
    DeviceDriver& driver = Driver();
    if (driver.HostLighting() == 0 || !driver.FrameShowsState())
        return;
    const std::span<const LedColour> frame = driver.CopyFrame();
    PageControlsMutable().Preview(frame, WindowActive() != 0);
    if (CLightControlUI* page = LightPage())
        page->ShowFrame(frame, WindowActive() != 0);
    DeviceProtocol& channel = driver.CommandChannel();
    driver.SendFrameWith(frame, [&channel](const uint8_t* scaled, size_t length) {
        // Every report goes out even when one before it failed; the frame
        // counts as sent only when all did.
        bool all = true;
        std::lock_guard io(channel.IoLock());
        for (const HeadsetLightReports::Report& report : HeadsetLightReports::BuildScaled({scaled, length}))
            all = channel.DirectInterface().SetOutputReport(report.data(), report.size()) && all;
        return all ? kResultOk : kResultWriteFailed;
    });
}
