#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class CKestrelUSBDevice;

// The two rings of the devices with LEDs round an edge (the mouse pad, the
// headset's ear cups). The single ring turns through 23 positions, position
// N lighting LED N (positions past the frame are the dark stretch before the
// light comes round again). The pair ring has 8: position 0 is LED 0,
// position k the LEDs k and 15 - k, which face each other; LEDs past the
// frame are left out. Every second pass the lit positions restart at full
// intensity and the ring turns one position in the light state's direction;
// every pass the positions fade. Runs on the light thread.
class LedRingEffect {
public:
    static constexpr int kRingPositions = 23;
    static constexpr int kPairPositions = 8;
    static constexpr int kPairSpan = 15;

    // One lit position at LED 0 in each ring, the next pass lights it.
    void Reset();
    void RunRing(CKestrelUSBDevice& device);
    void RunPairRing(CKestrelUSBDevice& device);

private:
    template <size_t Positions>
    void Run(CKestrelUSBDevice& device, std::array<uint8_t, Positions>& ring,
             const std::array<std::array<int, 2>, Positions>& leds);

    std::array<uint8_t, kRingPositions> ring_{};
    std::array<uint8_t, kPairPositions> pairRing_{};
    bool ringPass_ = false;
};
