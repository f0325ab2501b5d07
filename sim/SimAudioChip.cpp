/*
 * Stands in for the audio configuration library with an in-memory chip that tests can steer and
 * inspect. One mutex guards all of its state: the endpoint lists, the "GetSupportFeature" answers,
 * a property store keyed by endpoint id, property name and parameter text, the injected failures,
 * the names whose reads come back unterminated, and the call log. Test code can therefore set or
 * inspect that state while the code under test calls in from another thread. PropertyControl turns
 * the name and parameter into text and answers an injected failure first. It then checks the
 * endpoint and either stores a written value as text or copies stored text into the caller's
 * buffer.
 */
#include "sim/SimAudioChip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// What the chip's ranges read (dB) until a test sets others.
void SetRanges(std::map<std::tuple<int32_t, std::string, std::string>, std::string>& properties)
{
    // Only the recording endpoint gets ranges, each keyed by parameter "-", which is the text
    // ParameterText gives a call without a parameter buffer.
    const int32_t r = SimAudioChip::kRecordingId;
    for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"GetMaxVol", "30.0"},
             {"GetMinVol", "-12.0"},
             {"GetVolStep", "0.5"},
             {"GetAAMaxVol", "0.0"},
             {"GetAAMinVol", "-30.0"},
             {"GetAAVolStep", "1.0"}})
        properties[{r, name, "-"}] = text;
}

std::string ParameterText(const uint8_t* const* parameter, const std::string& name)
{
    // A missing parameter pointer, or one pointing to null, is logged and keyed as "-".
    if (!parameter || !*parameter)
        return "-";
    // The buffer is read as three int32 words copied out with memcpy, so its alignment does not
    // matter.
    int32_t words[3];
    std::memcpy(words, *parameter, sizeof(words));
    // Only this property keys on all three words, so {4, -1, 0} gives "4,-1,0". Every other
    // property uses the first word alone, like the "-1" and "0" channel keys the constructor sets.
    if (name == "VirtualSurroundEffectControl")
        return std::to_string(words[0]) + "," + std::to_string(words[1]) + "," + std::to_string(words[2]);
    return std::to_string(words[0]);
}

} // namespace

SimAudioChip::SimAudioChip()
    : playback_{{kPlaybackId, 1, 0, 1}}, recording_{{kRecordingId, 2, 0, 1}},
      features_{{kPlaybackId, "0,0,0,0,0,0,0"}, {kRecordingId, "131072,0,0,0,0,0,0"}}
{
    // Ranges go in first, then the recording endpoint's levels and mutes under the same keys a
    // read would build. For example, a VolumeScalarControl read whose parameter word is -1 finds
    // "0.8".
    SetRanges(properties_);
    // As a new headset comes: the microphone on at 80 %, the side-tone off at 50 %.
    properties_[{kRecordingId, "VolumeScalarControl", "-1"}] = "0.8";
    properties_[{kRecordingId, "MuteControl", "-"}] = "0";
    properties_[{kRecordingId, "AAVolumeScalarControl", "0"}] = "0.5";
    properties_[{kRecordingId, "AAMuteControl", "-"}] = "1";
}

// These four names carry 32-bit floats in the value buffer; every other property is treated as an
// int32.
bool SimAudioChip::IsFloat(const std::string& name)
{
    return name == "VolumeControl" || name == "VolumeScalarControl" || name == "AAVolumeControl" ||
           name == "AAVolumeScalarControl";
}

int SimAudioChip::ConfLibInit()
{
    std::lock_guard guard(lock_);
    calls_.push_back({"ConfLibInit", 0, false, "-", "", 0});
    return 0;
}

int SimAudioChip::CreateDeviceList()
{
    std::lock_guard guard(lock_);
    calls_.push_back({"CreateDeviceList", 0, false, "-", "", 0});
    return 0;
}

int SimAudioChip::GetDeviceCount(int flow, int32_t* count)
{
    std::lock_guard guard(lock_);
    // Any flow other than kPlayback counts as recording. Neither this call nor GetDeviceById is
    // logged.
    const std::vector<AudioDeviceInfo>& list = flow == kPlayback ? playback_ : recording_;
    *count = static_cast<int32_t>(list.size());
    return 0;
}

int SimAudioChip::GetDeviceById(int flow, int32_t index, AudioDeviceInfo* info)
{
    std::lock_guard guard(lock_);
    const std::vector<AudioDeviceInfo>& list = flow == kPlayback ? playback_ : recording_;
    // An index outside the list answers kFailed and leaves *info untouched.
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return kFailed;
    *info = list[static_cast<size_t>(index)];
    return 0;
}

int SimAudioChip::PropertyControl(AudioDeviceInfo device, const char16_t* wide, uint8_t** value, uint8_t** parameter,
                                  int write)
{
    std::string name;
    // Each UTF-16 unit is narrowed to one char, which keeps ASCII property names intact. This loop
    // runs before the lock because it touches no shared state.
    for (const char16_t* c = wide; *c; ++c)
        name += static_cast<char>(*c);
    std::lock_guard guard(lock_);
    const std::string parameterText = ParameterText(parameter, name);
    CallRecord call{name, device.id, write != 0, parameterText, "", 0};
    const auto failure = failures_.find(name);
    // An injected failure matches when its access is Both, or when "its access is Write" agrees
    // with "this call is a write". A Read failure therefore matches a read, since false equals
    // false. A matching call is logged with the injected result and an empty value, and nothing is
    // stored.
    if (failure != failures_.end() &&
        (failure->second.first == Access::Both || (failure->second.first == Access::Write) == (write != 0))) {
        call.result = failure->second.second;
        calls_.push_back(call);
        return call.result;
    }
    // The endpoint id must appear in either list. An unknown id or a missing value buffer fails
    // before anything is stored or read.
    const bool known = std::any_of(playback_.begin(), playback_.end(), [&](auto& e) { return e.id == device.id; }) ||
                       std::any_of(recording_.begin(), recording_.end(), [&](auto& e) { return e.id == device.id; });
    if (!known || !value || !*value) {
        call.result = kFailed;
    } else if (write) {
        char text[32];
        if (IsFloat(name)) {
            float number = 0;
            std::memcpy(&number, *value, sizeof(number));
            // %g prints short forms: a written 0.8f is stored as "0.8", the same text the
            // constructor uses.
            std::snprintf(text, sizeof(text), "%g", static_cast<double>(number));
        } else {
            int32_t number = 0;
            std::memcpy(&number, *value, sizeof(number));
            std::snprintf(text, sizeof(text), "%d", number);
        }
        call.value = text;
        // Stored under the call's own parameter text, so a later read with the same parameter
        // words returns it.
        properties_[{device.id, name, parameterText}] = text;
    } else if (name == "GetSupportFeature") {
        // This name is answered from the features map, not the property store. An endpoint without
        // an entry fails with an empty answer.
        const auto found = features_.find(device.id);
        call.value = found != features_.end() ? found->second : "";
        call.result = found != features_.end() ? 0 : kFailed;
    } else {
        const auto found = properties_.find({device.id, name, parameterText});
        // A key that was never written or set fails; this is how a missing property shows up.
        call.result = found != properties_.end() ? 0 : kFailed;
        if (found != properties_.end())
            call.value = found->second;
    }
    if (!write && call.result == 0) {
        // The copy leaves room for the NUL at kBufferSize - 1, so a longer stored text is cut to
        // fit.
        const size_t length = std::min(call.value.size(), kBufferSize - 1);
        std::memcpy(*value, call.value.data(), length);
        (*value)[length] = 0;
        // Runs after the normal copy, so the buffer ends up as kBufferSize '7' bytes with no
        // terminator.
        if (unterminated_.count(name) != 0)
            std::memset(*value, '7', kBufferSize);
    }
    calls_.push_back(call);
    return call.result;
}

void SimAudioChip::SetEndpoints(int flow, std::vector<AudioDeviceInfo> endpoints)
{
    std::lock_guard guard(lock_);
    (flow == kPlayback ? playback_ : recording_) = std::move(endpoints);
}

void SimAudioChip::SetFeatures(int32_t endpoint, std::string answer)
{
    std::lock_guard guard(lock_);
    features_[endpoint] = std::move(answer);
}

void SimAudioChip::SetProperty(int32_t endpoint, const std::string& name, const std::string& parameter,
                               std::string text)
{
    std::lock_guard guard(lock_);
    properties_[{endpoint, name, parameter}] = std::move(text);
}

std::optional<std::string> SimAudioChip::Property(int32_t endpoint, const std::string& name,
                                                  const std::string& parameter) const
{
    std::lock_guard guard(lock_);
    const auto found = properties_.find({endpoint, name, parameter});
    return found != properties_.end() ? std::optional<std::string>(found->second) : std::nullopt;
}

void SimAudioChip::ClearProperties()
{
    std::lock_guard guard(lock_);
    properties_.clear();
    // The ranges come back, but the constructor's microphone and side-tone values do not, so those
    // read as failures until written again.
    SetRanges(properties_);
}

void SimAudioChip::Fail(const std::string& name, Access access, int result)
{
    std::lock_guard guard(lock_);
    // One entry per name: a second Fail for the same name replaces its access and result.
    failures_[name] = {access, result};
}

void SimAudioChip::Heal()
{
    std::lock_guard guard(lock_);
    failures_.clear();
}

void SimAudioChip::SetUnterminated(const std::string& name, bool on)
{
    std::lock_guard guard(lock_);
    if (on)
        unterminated_.insert(name);
    else
        unterminated_.erase(name);
}

std::vector<SimAudioChip::CallRecord> SimAudioChip::Calls() const
{
    std::lock_guard guard(lock_);
    return calls_;
}

std::vector<std::string> SimAudioChip::PropertyCalls() const
{
    std::lock_guard guard(lock_);
    std::vector<std::string> lines;
    for (const CallRecord& call : calls_) {
        if (call.name == "ConfLibInit" || call.name == "CreateDeviceList")
            continue;
        // A write shows the text that was stored, so an injected write failure appears as "write
        // NAME=" with nothing after the equals sign.
        lines.push_back(call.write ? "write " + call.name + "=" + call.value : "read " + call.name);
    }
    return lines;
}

void SimAudioChip::ClearCalls()
{
    std::lock_guard guard(lock_);
    calls_.clear();
}
