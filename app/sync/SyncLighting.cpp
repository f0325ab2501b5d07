#include "app/sync/SyncLighting.h"

#include "base/Trace.h"
#include "models/CKestrelUSBDevice.h"

#include <algorithm>

namespace {

uint32_t SteadyMs()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool Synchronised(const CKestrelUSBDevice& device)
{
    return device.SyncLighting() != 0 && device.Driver().IsCommandOpen();
}

} // namespace

SyncLighting::SyncLighting() : clock_(SteadyMs) {}

void SyncLighting::SetParameters(const SyncLightingParameters& parameters)
{
    std::lock_guard guard(parametersLock_);
    parameters_ = parameters;
}

SyncLightingParameters SyncLighting::Parameters() const
{
    std::lock_guard guard(parametersLock_);
    return parameters_;
}

void SyncLighting::PublishDevices(std::vector<CKestrelUSBDevice*> devices)
{
    std::lock_guard guard(devicesLock_);
    devices_ = std::move(devices);
}

bool SyncLighting::AnySynchronised() const
{
    std::lock_guard guard(devicesLock_);
    return std::any_of(devices_.begin(), devices_.end(),
                       [](const CKestrelUSBDevice* device) { return Synchronised(*device); });
}

bool SyncLighting::AnyFlagged() const
{
    std::lock_guard guard(devicesLock_);
    return std::any_of(devices_.begin(), devices_.end(),
                       [](const CKestrelUSBDevice* device) { return device->SyncLighting() != 0; });
}

void SyncLighting::Wake()
{
    wake_.Set();
}

int SyncLighting::RunPass(int elapsedTicks)
{
    if (!AnySynchronised()) {
        ticks_ = 0;
        return 0;
    }
    const SyncLightingParameters parameters = Parameters();
    const int threshold = SyncLightingEffect::Threshold(parameters.speed);
    ticks_ += std::max(elapsedTicks, 1);
    if (ticks_ < threshold)
        return threshold - ticks_;
    ticks_ = 0;
    if (const std::optional<LedColour> colour = effect_.Step(parameters, clock_()))
        SendColourToAll(*colour);
    return threshold;
}

void SyncLighting::SendColourToAll(const LedColour& colour)
{
    // The lock keeps the list as it is until every colour is stored; the UI
    // thread publishes a new one (or none, at shutdown) only between passes.
    std::lock_guard guard(devicesLock_);
    for (CKestrelUSBDevice* device : devices_)
        if (Synchronised(*device))
            device->SetAllLedColours(colour.Packed());
}

WorkerThread::Body SyncLighting::ThreadBody()
{
    return [this](const StopEvent& stop, ThreadGate& gate) {
        using Clock = std::chrono::steady_clock;
        Clock::time_point last = Clock::now();
        int waitTicks = 0;
        for (;;) {
            if (waitTicks == 0) {
                // Idle. A wake-up costs this thread more CPU than its look, so
                // with no flag set it sleeps until the UI thread sets one.
                const bool poll = wake_.Fd() < 0 || AnyFlagged();
                const StopEvent::Wake woken =
                    stop.WaitWith(wake_.Fd(), poll ? Clock::duration(kIdleWait) : Clock::duration(-1));
                if (woken == StopEvent::Wake::Stopped)
                    break;
                wake_.Reset();
            } else if (stop.WaitFor(std::max(last + waitTicks * kTick - Clock::now(), Clock::duration::zero()))) {
                break;
            }
            // The ticks that passed, at least one; a late wake-up does not
            // make up the missed ones in a burst.
            const Clock::time_point now = Clock::now();
            const int elapsed = waitTicks == 0 ? 1 : std::clamp(static_cast<int>((now - last) / kTick), 1, waitTicks);
            last = waitTicks == 0 || now - (last + elapsed * kTick) > kTick ? now : last + elapsed * kTick;
            const ThreadGate::Pass pass = gate.Enter();
            if (!pass)
                return;
            waitTicks = RunPass(elapsed);
        }
        Trace("同步灯光线程设定退出");
    };
}
