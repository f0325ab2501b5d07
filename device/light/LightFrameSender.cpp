/*
 * Encode fills the buffer from a frame. Send or SendWith then ask Held whether to skip, and Finish
 * records either what the device now shows or the start of a failure pause. NextDueMs tells the
 * caller how long it may wait, and Forget clears both records. Send always sends the buffer's
 * current contents, so Encode comes first for each new frame.
 */
#include "device/light/LightFrameSender.h"

#include <algorithm>
#include <cstring>

void LightFrameSender::Encode(std::span<const LedColour> frame)
{
    // Zeroing clears the bytes of a longer earlier frame.
    buffer_.fill(0);
    const size_t leds = std::min(frame.size(), kMaxLeds);
    for (size_t i = 0; i < leds; ++i) {
        const LedColour& led = frame[i];
        buffer_[3 * i] = static_cast<uint8_t>((led.red * led.intensity) >> 8);
        buffer_[3 * i + 1] = static_cast<uint8_t>((led.green * led.intensity) >> 8);
        buffer_[3 * i + 2] = static_cast<uint8_t>((led.blue * led.intensity) >> 8);
    }
    // A 200-LED frame is cut to 170 LEDs, that is 510 bytes.
    length_ = 3 * leds;
}

std::optional<LightFrameSender::Outcome> LightFrameSender::Held(uint32_t nowMs)
{
    if (paused_) {
        // After the pause the flag clears. haveShown_ was cleared by the failure, so the frame
        // then goes out even when it is unchanged.
        if (nowMs - pausedSinceMs_ < kFailurePauseMs)
            return Outcome::Paused;
        paused_ = false;
    }
    // Length and bytes must both match, and the last send must be under a second ago. A frame
    // shown at 5000 counts as unchanged at 5999 and is sent again at 6000.
    if (haveShown_ && shownLength_ == length_ && std::memcmp(shown_.data(), buffer_.data(), length_) == 0 &&
        nowMs - shownAtMs_ < kKeepAliveMs)
        return Outcome::Unchanged;
    return std::nullopt;
}

LightFrameSender::Outcome LightFrameSender::Send(DeviceProtocol& channel, uint32_t nowMs)
{
    if (const std::optional<Outcome> held = Held(nowMs))
        return *held;
    size_t dropped = 0;
    const int result = channel.StreamLightFrame(buffer_.data(), length_, &dropped);
    return Finish(result, dropped, nowMs);
}

LightFrameSender::Outcome LightFrameSender::Finish(int result, size_t dropped, uint32_t nowMs)
{
    if (result != kResultOk) {
        // Dropping the record makes the frame go out once the pause ends.
        haveShown_ = false;
        paused_ = true;
        pausedSinceMs_ = nowMs;
        return Outcome::Failed;
    }
    if (dropped > 0) {
        // The device may hold only part of the frame, so the next call sends it again.
        haveShown_ = false;
        return Outcome::Dropped;
    }
    shown_ = buffer_;
    shownLength_ = length_;
    haveShown_ = true;
    shownAtMs_ = nowMs;
    return Outcome::Sent;
}

uint32_t LightFrameSender::NextDueMs(uint32_t nowMs) const
{
    if (paused_) {
        const uint32_t since = nowMs - pausedSinceMs_;
        // Paused at 1000 and asked at 1150, this gives 50.
        return since < kFailurePauseMs ? kFailurePauseMs - since : 0;
    }
    if (!haveShown_)
        return 0;
    const uint32_t since = nowMs - shownAtMs_;
    return since < kKeepAliveMs ? kKeepAliveMs - since : 0;
}

void LightFrameSender::Forget()
{
    haveShown_ = false;
    paused_ = false;
}
