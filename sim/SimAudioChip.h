#pragma once

#include "audio/AudioConfigLibrary.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// The headset's audio chip as its configuration library shows it: endpoints
// of both data flows (by default one playback endpoint of type 1 and one
// recording endpoint of type 2, both active), a "GetSupportFeature" answer
// per endpoint (the recording one with the voice changer bit 0x20000), and
// properties kept as written, per endpoint, name and parameter. Volume
// levels are taken as floats, every other property as an integer; a
// property never written reads as a failure, except the volume ranges and
// the microphone's and side-tone's levels and mutes a new headset has.
// Failures can be injected per property, and every call is logged.
class SimAudioChip : public AudioConfigLibrary {
public:
    static constexpr int kFailed = 1;

    struct CallRecord {
        std::string name; // the property, or the function for the others
        int32_t endpoint = 0;
        bool write = false;
        std::string parameter; // "-", a channel, or "4,-1,0"
        std::string value;     // the text read or the value written
        int result = 0;

        bool operator==(const CallRecord&) const = default;
    };
    enum class Access { Read, Write, Both };

    SimAudioChip();

    int ConfLibInit() override;
    int CreateDeviceList() override;
    int GetDeviceCount(int flow, int32_t* count) override;
    int GetDeviceById(int flow, int32_t index, AudioDeviceInfo* info) override;
    int PropertyControl(AudioDeviceInfo device, const char16_t* name, uint8_t** value, uint8_t** parameter,
                        int write) override;

    void SetEndpoints(int flow, std::vector<AudioDeviceInfo> endpoints);
    void SetFeatures(int32_t endpoint, std::string answer);
    // Sets the text a read gives (`parameter` as the log writes it).
    void SetProperty(int32_t endpoint, const std::string& name, const std::string& parameter, std::string text);
    std::optional<std::string> Property(int32_t endpoint, const std::string& name,
                                        const std::string& parameter = "-") const;
    // Forgets every property but the ranges.
    void ClearProperties();
    // Answers `result` to the property's reads, writes or both until Heal.
    void Fail(const std::string& name, Access access, int result = kFailed);
    void Heal();
    // Reads of the property fill the whole buffer with digits and no NUL
    // (a broken library's answer).
    void SetUnterminated(const std::string& name, bool on);

    std::vector<CallRecord> Calls() const;
    // Property calls only, as "read NAME" or "write NAME=VALUE".
    std::vector<std::string> PropertyCalls() const;
    void ClearCalls();

    static constexpr int32_t kPlaybackId = 1;
    static constexpr int32_t kRecordingId = 2;

private:
    using Key = std::tuple<int32_t, std::string, std::string>;
    static bool IsFloat(const std::string& name);

    mutable std::mutex lock_;
    std::vector<AudioDeviceInfo> playback_;
    std::vector<AudioDeviceInfo> recording_;
    std::map<int32_t, std::string> features_;
    std::map<Key, std::string> properties_;
    std::map<std::string, std::pair<Access, int>> failures_;
    std::set<std::string> unterminated_;
    std::vector<CallRecord> calls_;
};
