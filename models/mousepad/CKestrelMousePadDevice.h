#pragma once

#include "models/CKestrelUSBDevice.h"
#include "models/LedRingEffect.h"

#include <array>
#include <cstdint>
#include <span>

// The lighted mouse pad (kind 3, on its cable only): 15 LEDs round its
// edge, no keys, no battery. It keeps one settings record per profile with
// its lighting; the host keeps a copy of the current one and writes it back
// with the light state's bytes. Its light thread draws the pad's modes: the
// base effects, a wave along the edge and two rings that run round it.
//
// Every device sequence runs on the UI thread and returns 0 without sending
// anything while the command channel is closed.
class CKestrelMousePadDevice : public CKestrelUSBDevice {
public:
    static constexpr int kLeds = 15;
    static constexpr size_t kInfoLength = 34;
    // The settings record of profile p lies at p × kRecordStride (byte 0 of
    // the memory, the first byte of record 0, is the profile in use); the
    // host reads and writes its first kRecordLength bytes.
    static constexpr uint16_t kRecordStride = 64;
    static constexpr size_t kRecordLength = 21;
    static constexpr int kProfiles = 8;
    // The modes the pad's light thread draws itself.
    static constexpr int kModeRing = 6;
    static constexpr int kModePairRing = 7;
    // The rings' positions (see LedRingEffect): positions 0 to 14 of the
    // single ring are LEDs 0 to 14.
    static constexpr int kRingPositions = LedRingEffect::kRingPositions;
    static constexpr int kPairPositions = LedRingEffect::kPairPositions;

    explicit CKestrelMousePadDevice(ConstructionKey key);

    std::string_view GetClass() const override { return "KestrelMousePadDevice"; }
    bool IsClass(std::string_view name) const override;

    void ConnectDevice() override;
    void ReadDeviceSettings() override;
    int WriteProfileRecord(int profile, int firstByte, int flag, int width, int height) override;

    // The device information record.
    int ReadInfo();
    // Reads the profile in use and its settings record into the host copy
    // and takes its lighting into the light state and the profile. A failed
    // read answers its code and changes nothing.
    int ReadCurrentSettings();

    const std::array<uint8_t, kInfoLength>& DeviceInfo() const { return info_; }
    int CurrentProfileIndex() const { return currentProfile_; }
    // The record as last read, byte 0 replaced by the profile index (all 0
    // before the first read).
    const std::array<uint8_t, kRecordLength>& SettingsCopy() const { return settingsCopy_; }
    // The record WriteProfileRecord sends: the copy with bytes 1 to 8 from
    // the light state.
    std::array<uint8_t, kRecordLength> RecordToWrite() const;

    // The pad's mode code for a mode index and back: a mode the code list
    // does not know is its own code.
    static uint8_t ModeCode(int mode, std::span<const int> modeCodes);
    static int ModeIndex(uint8_t code, std::span<const int> modeCodes);

protected:
    std::span<const LightModeRow> LightModes() const override;
    // A pad pass was a 1 ms wait and a 1 ms sleep, each rounded up to the
    // system timer's 1/64 s on the platform the speeds were tuned on: two
    // light ticks a pass.
    std::chrono::nanoseconds LightTickLength() const override { return 2 * LightThread::kTick; }
    uint32_t ReadSettingsDelayMs() const override { return 500; }
    // A ring starts afresh from LED 0 whenever the mode changes.
    void LightModeChangedLocked(uint8_t mode) override;
    std::string NotificationExitLine() const override { return "MS设备同步线程设定退出"; }

private:
    void EffectRing();
    void EffectPairRing();

    std::array<uint8_t, kInfoLength> info_{};
    std::array<uint8_t, kRecordLength> settingsCopy_{};
    int currentProfile_ = 0;

    // Light thread data, under the driver's light lock.
    LedRingEffect rings_;
};
