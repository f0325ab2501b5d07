#pragma once

#include "base/StopEvent.h"
#include "device/catalogue/DeviceIdentity.h"
#include "device/driver/DeviceChannels.h"
#include "device/light/LightEffects.h"
#include "device/light/KeyEffectState.h"
#include "device/light/LedColour.h"
#include "device/light/LightFrameSender.h"
#include "device/light/LightInfoRecord.h"
#include "device/light/LightListPlayer.h"
#include "device/light/LightThread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

// The driver side of one device object: its identity, the command and
// notification channels with their threads, the light state, the LED frame
// and its records, and the light thread. It knows no toolkit; the device's
// page owns it and tells it what to run on its threads.
//
// Threads: the UI thread calls everything unless noted. The light thread runs
// the tick handler the page gave it under the light lock; effects reach the
// light data through the *Locked accessors while they hold that lock. The
// destructor stops every thread before any member goes.
class DeviceDriver {
public:
    DeviceDriver();
    ~DeviceDriver();
    DeviceDriver(const DeviceDriver&) = delete;
    DeviceDriver& operator=(const DeviceDriver&) = delete;

    // Identity: the catalogue row of the device's command interface, set by
    // the main window and by the command interface's opening. Kind() and
    // Role() answer from it.
    void SetIdentity(const DeviceIdentity& identity) { identity_ = identity; }
    const DeviceIdentity& Identity() const { return identity_; }
    int Kind() const { return identity_.kind; }
    int Role() const { return identity_.role; }

    // Command interface: opens `entry`'s path on the route of its kind (the
    // receiver for kinds 6 and 9) for reading and writing; once it is open
    // the identity is `entry`'s, so Kind() names the route (6 or 9 through
    // the receiver).
    bool OpenCommandInterface(const DeviceIdentity& entry);
    void CloseCommandInterface();
    // Closes both routes and opens `entry`'s; true when that open succeeded.
    // The route and the identity follow `entry` either way.
    bool SwitchCommandInterface(const DeviceIdentity& entry);
    DeviceProtocol& CommandChannel() { return channels_.Command(); }
    bool IsCommandOpen() const { return channels_.IsCommandOpen(); }
    bool ViaReceiver() const { return channels_.ViaReceiver(); }
    // The release number the open command interface reports in its HID
    // attributes (the device's firmware version); 0 when it is closed.
    uint16_t CommandVersionNumber();
    // The interface the command channel last opened: the identity follows it.
    const DeviceIdentity& CommandInterface() const { return identity_; }
    // Opened, routed through the receiver and answering.
    bool CommandLinkUp();

    // Notification interfaces (direct for kinds 1, 2, 3; receiver for 6, 9),
    // each with its listener thread calling `handler` with each device event.
    bool OpenNotificationInterface(const DeviceIdentity& entry, NotificationListener::Handler handler,
                                   std::string exitLine);
    void CloseNotificationInterface(int kind);
    bool IsNotificationOpen(bool receiver) const { return channels_.IsNotificationOpen(receiver); }
    bool IsNotificationListening(bool receiver) const { return channels_.IsListening(receiver); }

    // The LED frame and the per-LED records, resized and zeroed (even when
    // the count is unchanged).
    void SetLedCount(size_t count);
    size_t LedCount() const;
    // Every LED of the frame to `value` (as SetLedColour), one wake-up.
    void FillFrame(uint32_t value);
    LightInfoRecord LightState() const;
    // The device's light state, as loaded from its profile or changed since.
    void SetLightState(const LightInfoRecord& record);
    // Until the first SetLightState the state is all zeros, not the device's,
    // and until an effect (or SetLedColour) has filled the frame since, the
    // frame is not the state's: nothing is shown or sent before both, so a
    // device never goes dark at start. Resizing the frame clears it again.
    bool LightStateLoaded() const { return lightStateLoaded_; }
    bool FrameShowsState() const { return frameShowsState_; }
    // An effect has filled the frame from the loaded state.
    void FrameFilled() { frameShowsState_ = lightStateLoaded_.load(); }
    EffectCounters Counters() const;
    std::vector<LedColour> Frame() const;
    // value: red in the low byte, then green, blue, intensity; an index
    // outside the frame changes nothing and reads 0.
    void SetLedColour(int index, uint32_t value);
    uint32_t GetLedColour(int index) const;
    std::vector<LightInfoRecord> LedRecords() const;
    void SetLedRecords(std::vector<LightInfoRecord> records);
    KeyEffectState KeyEffects() const;
    // Runs `change` on the per-key effect state under the light lock.
    void ChangeKeyEffects(const std::function<void(KeyEffectState&)>& change);
    LightListPlayer& LightList() { return lightList_; }

    // The main window's lighting-control switch: while 0 no frame is sent;
    // switching it on makes the keyboard on its cable take host lighting.
    void SetHostLighting(int state);
    int HostLighting() const { return hostLighting_; }

    // The frame as the light tick sends it: copied under the light lock into
    // a buffer sized with the frame, so the tick allocates nothing.
    std::span<const LedColour> CopyFrame();
    // Encodes `frame` and sends it on the direct route when it changed or
    // its resend (keep-alive, retry) is due.
    void SendFrame(std::span<const LedColour> frame);
    // The same for a device that takes its frames in reports of its own:
    // `stream` gets the encoded frame (three bytes an LED, each colour ×
    // intensity ÷ 256) and answers a result code; the keep-alive and the
    // pause after a failure are SendFrame's.
    template <class Stream>
    void SendFrameWith(std::span<const LedColour> frame, Stream&& stream)
    {
        if (!frameShowsState_)
            return;
        frameSender_.Encode(frame);
        if (IsCommandOpen() && !ViaReceiver())
            frameSender_.SendWith(stream, NowMs());
    }
    const LightFrameSender& FrameSender() const { return frameSender_; }
    // Milliseconds until SendFrame has something to send although the frame
    // stays as it is (see LightFrameSender::NextDueMs).
    uint32_t NextSendDueMs() const { return frameSender_.NextDueMs(NowMs()); }

    // The millisecond clock of blinking and of the pause after a failed frame.
    void SetClock(std::function<uint32_t()> clock) { clock_ = std::move(clock); }
    uint32_t NowMs() const { return clock_(); }
    // How the UI thread waits between link checks of a route switch.
    void SetSleep(std::function<void(uint32_t ms)> sleep) { sleep_ = std::move(sleep); }
    void Sleep(uint32_t ms) const { sleep_(ms); }

    // Called on the light thread when a light tick changed the frame while
    // frames are wanted (light state loaded, host lighting on); it answers
    // whether the news reached the UI side. After a call that did, nothing
    // more is called until TakeFrameChange, so a busy UI gets one call, not
    // a queue. Set before the light thread starts.
    void SetFrameListener(std::function<bool()> listener) { frameListener_ = std::move(listener); }
    // The UI side takes the change it was told of; the next one calls again.
    void TakeFrameChange() { frameChangePending_ = false; }
    // Counts the frame changes the light thread has seen.
    uint32_t FrameChanges() const { return frameChanges_; }

    // The light thread runs `tick` while the command channel is open (an
    // existing thread is stopped first, the tick count starts again from 0);
    // `tick` answers the ticks until it has something to do again, or
    // LightThread::kSteady until WakeLightThread.
    void StartLightThread(LightThread::TickHandler tick, std::string exitLine,
                          std::chrono::nanoseconds tickLength = LightThread::kTick);
    // A light tick as the thread runs it: `step` (the device's modes, told
    // the ticks that passed) once the light state is loaded, then a changed
    // frame is noted and told. While the state is not loaded nothing runs
    // and the frame counts as steady, so the thread waits for the state.
    int RunTick(int elapsedTicks, const LightThread::TickHandler& step);
    void StopLightThread();
    bool IsLightThreadRunning() const { return lightThread_.IsRunning(); }
    // Wakes a light thread that sleeps on a steady frame; whatever changes
    // the light state or the frame calls it.
    void WakeLightThread() { lightWake_->Set(); }
    // Wakes it to step at once rather than at its next tick (fresh music
    // levels: the frame follows the sound without a tick's delay).
    void WakeLightThreadNow()
    {
        lightThread_.StepAtNextWake();
        lightWake_->Set();
    }
    // Stops the light thread and both notification threads.
    void StopThreads();

    // For the effects, with the light lock held.
    std::recursive_mutex& LightLock() const { return lightLock_; }
    std::span<LedColour> FrameLocked() { return frame_; }
    LightInfoRecord& StateLocked() { return lightState_; }
    const LightInfoRecord& StateLocked() const { return lightState_; }
    EffectCounters& CountersLocked() { return counters_; }
    KeyEffectState& KeyEffectsLocked() { return keyEffects_; }
    // Ticks since the current mode last stepped (at most 255).
    int& TickCountLocked() { return tickCount_; }

private:
    // After a light tick, on the light thread: notes a changed frame and
    // tells the frame listener.
    void NoteFrame();

    DeviceIdentity identity_;
    DeviceChannels channels_;

    mutable std::recursive_mutex lightLock_;
    std::vector<LedColour> frame_;
    // The frame as the light thread last noted it.
    std::vector<LedColour> notedFrame_;
    bool frameNoted_ = false;
    LightInfoRecord lightState_;
    std::atomic<bool> lightStateLoaded_{false};
    std::atomic<bool> frameShowsState_{false};
    EffectCounters counters_;
    int tickCount_ = 0;
    KeyEffectState keyEffects_;
    std::vector<LedColour> frameCopy_;
    mutable std::mutex ledRecordsLock_;
    std::vector<LightInfoRecord> ledRecords_;
    LightListPlayer lightList_;
    LightFrameSender frameSender_;
    std::atomic<int> hostLighting_{0};
    std::function<uint32_t()> clock_;
    std::function<void(uint32_t)> sleep_;
    std::function<bool()> frameListener_;
    std::atomic<bool> frameChangePending_{false};
    std::atomic<uint32_t> frameChanges_{0};

    std::shared_ptr<StopEvent> lightWake_ = std::make_shared<StopEvent>();
    // Last: destroyed first, after the destructor has stopped it.
    LightThread lightThread_;
};
