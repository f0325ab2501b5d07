#include "models/keyboard/KeyboardPatterns.h"
#include "tests/models/KeyboardDeviceFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The keyboard's light thread drawing its patterns while the UI thread
// changes the light state and the keyboard's key events arrive.
using KeyboardThreads = KeyboardDeviceFixture;

TEST_F(KeyboardThreads, PatternsRunOnTheLightThreadWhileKeysArriveAndModesChange)
{
    SimFirmware& firmware = Connect("keyboard");
    constexpr int kU = 49;
    constexpr int kI = 50;
    device->Driver().SetClock([] { return static_cast<uint32_t>(Clock::now().time_since_epoch() / 1ms); });
    device->SetLightState(LightInfoRecord{KeyboardPatterns::kRipple, 4, 4, 0, 1, 0, 0, 0});
    device->StartLightThread();
    const uint8_t u = static_cast<uint8_t>(device->KeyMaps().DeviceKey(kU));

    // A press of U sends a ring over its neighbour I.
    firmware.KeyEvent(u, true);
    firmware.KeyEvent(u, false);
    EXPECT_TRUE(Loop().WaitUntil([&] { return LedColour::Unpack(device->GetLedColour(kI)).intensity > 0; }, 300000));

    // Every pattern in turn from a dark board, each until it has lit
    // something, with keys arriving all along.
    const auto litKeys = [&] {
        int lit = 0;
        for (int led = 0; led < CKestrelKeyboardDevice::kLeds; ++led)
            lit += LedColour::Unpack(device->GetLedColour(led)).intensity > 0;
        return lit;
    };
    constexpr uint8_t kOff = 28;
    for (int mode : {2, 3, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 21, 22, 24, 25}) {
        SCOPED_TRACE(mode);
        device->SetLightState(LightInfoRecord{kOff, 4, 4, 1, 1, 10, 20, 30});
        ASSERT_TRUE(Loop().WaitUntil([&] { return litKeys() == 0; }, 300000));
        device->SetLightState(LightInfoRecord{static_cast<uint8_t>(mode), 4, 4, 1, 1, 10, 20, 30});
        EXPECT_TRUE(Loop().WaitUntil(
            [&] {
                firmware.KeyEvent(u, true);
                return litKeys() > 0;
            },
            300000));
    }
    device->Driver().StopLightThread();
    EXPECT_FALSE(device->Driver().IsLightThreadRunning());
}

} // namespace
