/*
 * Implements the driver half of one device object. Channel calls go through to DeviceChannels,
 * while the LED frame, light state and key effects live here behind lightLock_, and the per-LED
 * records behind ledRecordsLock_. The light thread calls RunTick, which steps the page's handler;
 * NoteFrame then compares the frame with the last noted copy and tells the frame listener at most
 * once per pending change. SendFrame encodes the frame that CopyFrame copied and sends it only on
 * the direct route. Opening or switching the command interface resets the frame sender with
 * Forget.
 */
#include "device/driver/DeviceDriver.h"

#include "device/driver/ThreadStopTrace.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

uint32_t SteadyMs()
{
    // Truncated to 32 bits, so the value wraps after 2^32 ms, about 49.7 days.
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void SleepMs(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

// The real clock and sleep are only defaults; SetClock and SetSleep replace them.
DeviceDriver::DeviceDriver() : clock_(SteadyMs), sleep_(SleepMs) {}

DeviceDriver::~DeviceDriver()
{
    StopThreads();
}

// Channels.

bool DeviceDriver::OpenCommandInterface(const DeviceIdentity& entry)
{
    if (!channels_.OpenCommand(entry))
        return false;
    // Identity and sender are updated only on success, so a failed open keeps both as they were.
    identity_ = entry;
    frameSender_.Forget();
    return true;
}

void DeviceDriver::CloseCommandInterface()
{
    channels_.CloseCommand();
}

bool DeviceDriver::SwitchCommandInterface(const DeviceIdentity& entry)
{
    const bool opened = channels_.SwitchCommand(entry);
    // Unlike OpenCommandInterface, the identity and the sender reset follow the entry even when
    // the open failed.
    identity_ = entry;
    frameSender_.Forget();
    return opened;
}

uint16_t DeviceDriver::CommandVersionNumber()
{
    DeviceProtocol& channel = channels_.Command();
    if (!channel.IsOpened())
        return 0;
    HidDevice& route = channel.ViaReceiver() ? channel.ReceiverInterface() : channel.DirectInterface();
    return route.Attributes().versionNumber;
}

bool DeviceDriver::CommandLinkUp()
{
    DeviceProtocol& channel = channels_.Command();
    // Only the receiver route has a link to check, so the direct route always reports false here.
    return channel.IsOpened() && channel.ViaReceiver() && channel.IsLinkUp();
}

bool DeviceDriver::OpenNotificationInterface(const DeviceIdentity& entry, NotificationListener::Handler handler,
                                             std::string exitLine)
{
    return channels_.OpenNotification(entry, std::move(handler), std::move(exitLine));
}

void DeviceDriver::CloseNotificationInterface(int kind)
{
    channels_.CloseNotification(kind);
}

// Light data.

void DeviceDriver::SetLedCount(size_t count)
{
    {
        std::lock_guard guard(lightLock_);
        // All three buffers are sized together, so CopyFrame and NoteFrame can copy between them
        // without resizing. Clearing the flags means nothing is noted or sent until an effect
        // fills the new frame.
        frame_.assign(count, LedColour{});
        frameCopy_.assign(count, LedColour{});
        notedFrame_.assign(count, LedColour{});
        frameNoted_ = false;
        frameShowsState_ = false;
    }
    {
        std::lock_guard guard(ledRecordsLock_);
        // The records have their own lock, which is taken only after the light lock is released,
        // so the two locks are never held together here.
        ledRecords_.assign(count, LightInfoRecord{});
    }
    WakeLightThread();
}

size_t DeviceDriver::LedCount() const
{
    std::lock_guard guard(lightLock_);
    return frame_.size();
}

LightInfoRecord DeviceDriver::LightState() const
{
    std::lock_guard guard(lightLock_);
    return lightState_;
}

void DeviceDriver::SetLightState(const LightInfoRecord& record)
{
    std::lock_guard guard(lightLock_);
    lightState_ = record;
    lightStateLoaded_ = true;
    // Wakes a thread that RunTick kept idle while no state was loaded, so stepping starts at once.
    WakeLightThread();
}

EffectCounters DeviceDriver::Counters() const
{
    std::lock_guard guard(lightLock_);
    return counters_;
}

std::vector<LedColour> DeviceDriver::Frame() const
{
    std::lock_guard guard(lightLock_);
    return frame_;
}

void DeviceDriver::SetLedColour(int index, uint32_t value)
{
    std::lock_guard guard(lightLock_);
    if (index < 0 || static_cast<size_t>(index) >= frame_.size())
        return;
    frame_[static_cast<size_t>(index)] = LedColour::Unpack(value);
    // Marks the frame as showing the state only if a state is loaded; before that the colour is
    // stored but neither noted nor sent.
    FrameFilled();
    WakeLightThread();
}

uint32_t DeviceDriver::GetLedColour(int index) const
{
    std::lock_guard guard(lightLock_);
    if (index < 0 || static_cast<size_t>(index) >= frame_.size())
        return 0;
    return frame_[static_cast<size_t>(index)].Packed();
}

std::vector<LightInfoRecord> DeviceDriver::LedRecords() const
{
    std::lock_guard guard(ledRecordsLock_);
    return ledRecords_;
}

void DeviceDriver::SetLedRecords(std::vector<LightInfoRecord> records)
{
    std::lock_guard guard(ledRecordsLock_);
    // Cuts or pads the list with default records to the current LED count: 200 records for a
    // 170-LED frame keep the first 170.
    records.resize(ledRecords_.size());
    ledRecords_ = std::move(records);
}

KeyEffectState DeviceDriver::KeyEffects() const
{
    std::lock_guard guard(lightLock_);
    return keyEffects_;
}

void DeviceDriver::ChangeKeyEffects(const std::function<void(KeyEffectState&)>& change)
{
    std::lock_guard guard(lightLock_);
    change(keyEffects_);
}

void DeviceDriver::SetHostLighting(int state)
{
    // Any change of the switch resets the sender, in either direction.
    if (state != hostLighting_)
        frameSender_.Forget();
    hostLighting_ = state;
    // Only a keyboard identity enables host lighting on the device; other kinds just record the
    // state.
    if (state != 0 && identity_.kind == kKindKeyboard)
        channels_.Command().EnableHostLighting();
}

// The light tick.

std::span<const LedColour> DeviceDriver::CopyFrame()
{
    std::lock_guard guard(lightLock_);
    // frameCopy_ was sized together with frame_ in SetLedCount, so std::copy fits without
    // resizing.
    std::copy(frame_.begin(), frame_.end(), frameCopy_.begin());
    return frameCopy_;
}

void DeviceDriver::SendFrame(std::span<const LedColour> frame)
{
    if (!frameShowsState_)
        return;
    frameSender_.Encode(frame);
    // Encoding happens on every call, so the sender holds the latest frame; only the send itself
    // needs an open direct route.
    if (IsCommandOpen() && !ViaReceiver())
        frameSender_.Send(channels_.Command(), NowMs());
}

// Threads.

void DeviceDriver::StartLightThread(LightThread::TickHandler tick, std::string exitLine)
{
    StopLightThread();
    {
        std::lock_guard guard(lightLock_);
        // Reset under the light lock because effects read and write it through TickCountLocked
        // while they hold that lock.
        tickCount_ = 0;
    }
    lightThread_.Start(channels_.SharedCommand(), std::move(tick), lightWake_, std::move(exitLine));
}

int DeviceDriver::RunTick(int elapsedTicks, const LightThread::TickHandler& step)
{
    // An all-zero state is nobody's lighting: wait until it is loaded.
    if (!lightStateLoaded_)
        return LightThread::kSteady;
    // The step's answer, ticks until it has work again or kSteady, goes back to the thread
    // unchanged.
    const int next = step(elapsedTicks);
    NoteFrame();
    return next;
}

void DeviceDriver::NoteFrame()
{
    {
        std::lock_guard guard(lightLock_);
        // Ticks before the first step has drawn have nothing to tell.
        if (!frameShowsState_)
            return;
        // The first frame counts as a change even when it is dark: a device
        // sent nothing goes on with its own lighting.
        if (frameNoted_ && std::equal(frame_.begin(), frame_.end(), notedFrame_.begin(), notedFrame_.end()))
            return;
        std::copy(frame_.begin(), frame_.end(), notedFrame_.begin());
        frameNoted_ = true;
    }
    // The counter is atomic, so it is counted after the lock is released.
    ++frameChanges_;
    // While the lighting is released nothing is shown: switching it on sends
    // the frame as it is then.
    if (hostLighting_ != 0 && frameListener_ && !frameChangePending_.exchange(true) && !frameListener_())
        frameChangePending_ = false;
}

void DeviceDriver::StopLightThread()
{
    TraceThreadStop(lightThread_.Stop());
}

void DeviceDriver::StopThreads()
{
    StopLightThread();
    // One kind of each route: the direct and the receiver interface.
    CloseNotificationInterface(kKindMouse);
    CloseNotificationInterface(kKindMouseReceiver);
}
