#pragma once

#include "device/protocol/DeviceProtocol.h"
#include "device/light/LedColour.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Turns a device's LED frame into light frame packets (command 0x12) and
// sends them, as the light tick asks. The device keeps showing the last frame
// it took, so a frame equal to that one goes out again only as a keep-alive,
// kKeepAliveMs after the last send: a device that falls back to its own
// lighting when host frames stop keeps the host's, at the cost of one small
// report a second. After a failed send nothing is sent for kFailurePauseMs;
// the frame goes out again after that even when it has not changed. Never
// allocates.
class LightFrameSender {
public:
    static constexpr size_t kBufferSize = 512;
    // Three bytes per LED; LEDs past this many have no room and are not sent.
    static constexpr size_t kMaxLeds = kBufferSize / 3;
    static constexpr uint32_t kFailurePauseMs = 200;
    static constexpr uint32_t kKeepAliveMs = 1000;

    enum class Outcome { Sent, Unchanged, Paused, Dropped, Failed };

    // Clears the buffer and writes LED i as bytes 3i to 3i + 2: red, green and
    // blue, each × intensity ÷ 256.
    void Encode(std::span<const LedColour> frame);
    const std::array<uint8_t, kBufferSize>& Buffer() const { return buffer_; }
    size_t Length() const { return length_; }

    // Sends the encoded frame on the channel's direct route unless it is what
    // the device already shows (and its keep-alive is not due) or a failure
    // is less than the pause ago. Dropped: a command was in progress and some
    // packets gave way (sent again on the next call).
    Outcome Send(DeviceProtocol& channel, uint32_t nowMs);
    // The same for a device that takes its frames its own way: `stream`
    // gets the encoded frame and answers a result code (kResultOk sent).
    template <class Stream>
    Outcome SendWith(Stream&& stream, uint32_t nowMs)
    {
        if (const std::optional<Outcome> held = Held(nowMs))
            return *held;
        return Finish(stream(buffer_.data(), length_), 0, nowMs);
    }
    // Milliseconds until Send sends an unchanged frame again (its keep-alive
    // or the retry after a failure); 0: it sends whatever comes next.
    uint32_t NextDueMs(uint32_t nowMs) const;
    // The device may have lost what it showed (interface reopened, route
    // changed, host lighting switched): the next frame goes out whatever it is.
    void Forget();

private:
    // Paused or unchanged: the outcome without sending.
    std::optional<Outcome> Held(uint32_t nowMs);
    Outcome Finish(int result, size_t dropped, uint32_t nowMs);

    std::array<uint8_t, kBufferSize> buffer_{};
    std::array<uint8_t, kBufferSize> shown_{};
    size_t length_ = 0;
    size_t shownLength_ = 0;
    bool haveShown_ = false;
    uint32_t shownAtMs_ = 0;
    bool paused_ = false;
    uint32_t pausedSinceMs_ = 0;
};
