#pragma once

#include "audio/AudioConfigLibrary.h"
#include "audio/alsa/MixerControls.h"

#include <memory>
#include <optional>
#include <string>

// The audio chip library on a system without the chip maker's one: the
// headset's sound card mixer stands for the chip. The card has one playback
// and one recording endpoint (types 1 and 2, state 1; ids 2 × card + 1 and
// + 2, so two headsets never share one), none without a mixer. What a mixer
// can do is kept:
//   recording: "GetMaxVol", "GetMinVol", "GetVolStep" (dB), "VolumeControl"
//   (dB), "VolumeScalarControl" (0.0-1.0 over the raw range), "MuteControl"
//   (1: the capture switch is off) on the capture controls of "Mic", else
//   "Capture"; the side-tone's "GetAAMaxVol", "GetAAMinVol", "GetAAVolStep",
//   "AAVolumeControl", "AAVolumeScalarControl", "AAMuteControl" on the
//   playback controls of "Mic", else "Sidetone";
//   both: "GetSupportFeature" reads seven zeros.
// Every other property (the equaliser, voice changer, surround, noise
// cancellation and room effect the card's mixer does not have) fails, so
// the pages say the setting is kept in the profile only.
class MixerAudioLibrary : public AudioConfigLibrary {
public:
    static constexpr int kFailed = 1;

    // `mixer` null: a headset without a sound card.
    MixerAudioLibrary(int card, std::shared_ptr<MixerControls> mixer);

    int ConfLibInit() override { return 0; }
    int CreateDeviceList() override { return 0; }
    int GetDeviceCount(int flow, int32_t* count) override;
    int GetDeviceById(int flow, int32_t index, AudioDeviceInfo* info) override;
    int PropertyControl(AudioDeviceInfo device, const char16_t* name, uint8_t** value, uint8_t** parameter,
                        int write) override;

private:
    struct Target {
        std::string element;
        MixerControls::Direction direction;
    };
    // The element that has a volume (or a switch) in that direction.
    std::optional<Target> VolumeTarget(bool sideTone);
    std::optional<Target> SwitchTarget(bool sideTone);
    std::optional<std::string> Read(const std::string& name, bool recording);
    bool Write(const std::string& name, bool recording, const uint8_t* value);

    int card_;
    std::shared_ptr<MixerControls> mixer_;
};
