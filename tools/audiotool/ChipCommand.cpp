/*
 * Parses the chip subcommand and picks a chip library: the simulated chip, a mixer named on the
 * command line, or the mixer of the plugged headset found under sysfs. It runs one action through
 * AudioSdkBridge, which is started and chooses its endpoints first. The action lists the playback
 * and recording devices with the chosen one marked, reads a named control, or writes one as a
 * float or an integer. Usage errors return 2, and a missing library or a failed call returns 1.
 */
#include "tools/audiotool/ChipCommand.h"

#include "audio/AudioSdkBridge.h"
#include "sim/SimAudioChip.h"
#include "tools/audiotool/PluggedHeadsets.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <ostream>

namespace {

constexpr const char* kUsage = "usage: veltrane-audiotool chip [--sim | --mixer NAME] endpoints\n"
                               "       veltrane-audiotool chip [--sim | --mixer NAME] get NAME [--channel N]\n"
                               "       veltrane-audiotool chip [--sim | --mixer NAME] set NAME VALUE [--channel N]\n"
                               "VALUE with a point is written as a float, else as an integer; without --sim or\n"
                               "--mixer, the mixer of the plugged headset's sound card\n";

// Takes base-10 text that must be used up to its end and fit in int32_t. "-5" passes, while
// "12abc", "" and "3000000000" fail.
std::optional<long> WholeNumber(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return value;
}

// Accepts any strtof form, such as "0.5" or "1e3", if the whole text is used and not out of range;
// empty text is refused.
std::optional<float> Fraction(const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno == ERANGE)
        return std::nullopt;
    return value;
}

void PrintEndpoints(AudioConfigLibrary& library, const AudioSdkBridge& bridge, std::ostream& out)
{
    // chosen is indexed by the flow value, and the last line prints index 0 as playback and 1 as
    // recording. A failed count lists nothing for that flow, and a failed device read skips that
    // index. Only the first device equal to the bridge's chosen record is marked.
    std::string chosen[2] = {"none", "none"};
    for (int flow : {AudioConfigLibrary::kPlayback, AudioConfigLibrary::kRecording}) {
        const auto endpoint =
            flow == AudioConfigLibrary::kPlayback ? AudioSdkBridge::Endpoint::Playback : AudioSdkBridge::Endpoint::Recording;
        int32_t count = 0;
        if (library.GetDeviceCount(flow, &count) != 0)
            count = 0;
        for (int32_t index = 0; index < count; ++index) {
            AudioDeviceInfo info;
            if (library.GetDeviceById(flow, index, &info) != 0)
                continue;
            out << (flow == AudioConfigLibrary::kPlayback ? "playback " : "recording ") << index << " id=" << info.id
                << " type=" << info.type << " state=" << info.state << "\n";
            if (bridge.HasEndpoint(endpoint) && bridge.Record(endpoint).info == info && chosen[flow] == "none")
                chosen[flow] = std::to_string(index);
        }
    }
    out << "chosen playback=" << chosen[0] << " recording=" << chosen[1] << "\n";
}

// The ALSA mixer name of the plugged headset's sound card; nullopt (with
// the reason on `err`) when there is no headset or it has no card.
std::optional<std::string> HeadsetMixer(const std::string& sysfsRoot, std::ostream& err)
{
    const std::vector<PluggedHeadset> headsets = FindPluggedHeadsets(sysfsRoot);
    if (headsets.empty()) {
        err << "no headset plugged in (--sim uses the simulated chip, --mixer NAME a named mixer)\n";
        return std::nullopt;
    }
    // The first headset with a card is used even if an earlier one has none; card 2 gives the name
    // "hw:2".
    const auto withCard =
        std::find_if(headsets.begin(), headsets.end(), [](const PluggedHeadset& headset) { return headset.card; });
    if (withCard == headsets.end()) {
        err << "the headset (" << headsets.front().node << ") has no sound card\n";
        return std::nullopt;
    }
    const std::string name = "hw:" + std::to_string(*withCard->card);
    if (headsets.size() > 1)
        err << headsets.size() << " headsets plugged in; using " << withCard->node << " (mixer " << name
            << "); --mixer NAME picks another\n";
    return name;
}

} // namespace

int RunChipCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const MixerLibraryFactory& mixer, const std::string& sysfsRoot)
{
    std::shared_ptr<AudioConfigLibrary> library;
    std::optional<std::string> mixerName;
    bool sim = false;
    std::optional<int32_t> channel;
    std::vector<std::string> words;
    // Options may stand anywhere among the words. --sim and --mixer exclude each other and each is
    // taken once, and --channel is taken once with a whole number. Any other word starting with
    // "--", a repeated option included, is a usage error, while "-3" stays a word so set can write
    // negatives.
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--sim" && !sim && !mixerName) {
            sim = true;
        } else if (args[i] == "--mixer" && hasValue && !sim && !mixerName) {
            mixerName = args[++i];
        } else if (args[i] == "--channel" && hasValue && !channel) {
            const std::optional<long> number = WholeNumber(args[++i]);
            if (!number) {
                err << kUsage;
                return 2;
            }
            channel = static_cast<int32_t>(*number);
        } else if (args[i].starts_with("--") && !WholeNumber(args[i]) && !Fraction(args[i])) {
            err << kUsage;
            return 2;
        } else {
            words.push_back(args[i]);
        }
    }
    // Exactly one form must match: endpoints alone and without a channel, get NAME, or set NAME
    // VALUE. Extra words fail.
    const bool endpoints = words.size() == 1 && words[0] == "endpoints" && !channel;
    const bool get = words.size() == 2 && words[0] == "get";
    const bool set = words.size() == 3 && words[0] == "set";
    if (!endpoints && !get && !set) {
        err << kUsage;
        return 2;
    }
    if (!sim && !mixerName) {
        mixerName = HeadsetMixer(sysfsRoot, err);
        if (!mixerName)
            return 1;
    }
    // With --sim the library is always made, so mixerName is dereferenced below only when --mixer
    // or the headset set it. A missing factory counts as no mixer.
    if (sim)
        library = std::make_shared<SimAudioChip>();
    else
        library = mixer ? mixer(*mixerName) : nullptr;
    if (!library) {
        err << "no mixer " << *mixerName << "\n";
        return 1;
    }
    AudioSdkBridge bridge(library);
    // Start and ChooseEndpoints come before any action, since PrintEndpoints compares devices with
    // the endpoints chosen here.
    bridge.Start();
    bridge.ChooseEndpoints();
    if (endpoints) {
        PrintEndpoints(*library, bridge, out);
        return 0;
    }
    const std::string& name = words[1];
    const AudioSdkBridge::Endpoint endpoint = AudioSdkBridge::EndpointOf(name);
    // An explicit --channel replaces the parameter the name defaults to.
    AudioSdkBridge::Parameter parameter = channel ? AudioSdkBridge::Parameter::Channel(*channel)
                                                  : AudioSdkBridge::DefaultParameterOf(name);
    int result = 0;
    if (get) {
        const std::optional<std::string> text = bridge.Read(endpoint, name, parameter);
        if (text) {
            out << name << "=" << *text << "\n";
            return 0;
        }
        result = bridge.LastResult();
    } else {
        const std::string& value = words[2];
        // A point selects the float write: "0.5" is a float and "5" an integer, while "5e1" goes
        // to WholeNumber and is a usage error.
        if (value.find('.') != std::string::npos) {
            const std::optional<float> number = Fraction(value);
            if (!number) {
                err << kUsage;
                return 2;
            }
            result = bridge.WriteFloat(endpoint, name, *number, parameter);
        } else {
            const std::optional<long> number = WholeNumber(value);
            if (!number) {
                err << kUsage;
                return 2;
            }
            result = bridge.WriteInt(endpoint, name, static_cast<int32_t>(*number), parameter);
        }
        if (result == 0) {
            // A successful set echoes the value as it was typed, not a value read back.
            out << name << "=" << value << "\n";
            return 0;
        }
    }
    // A failed get or set prints the bridge's result code and exits with 1.
    err << name << ": result " << result << "\n";
    return 1;
}
