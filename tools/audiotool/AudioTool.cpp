/*
 * Runs the command-line tool: "chip" goes to RunChipCommand, and anything else must be a capture
 * command. The capture starts CAudioManager with a callback that wakes this thread, which then
 * takes the finished spectrum frames. Each frame goes to MusicBandLevels and is printed as one
 * line with its peak bin and the band levels, after a header naming the format. It stops after the
 * requested number of blocks, or exits with 1 when no sound server shows before the header.
 */
#include "tools/audiotool/AudioTool.h"

#include "lighting/capture/MusicBandLevels.h"
#include "tools/audiotool/ChipCommand.h"

#include <charconv>
#include <condition_variable>
#include <mutex>
#include <ostream>

namespace {

constexpr const char* kUsage = "usage: veltrane-audiotool capture [--blocks N] [--source pulse|demo]\n"
                               "       veltrane-audiotool chip [--sim | --mixer NAME] endpoints | get NAME [--channel N]\n"
                               "                               | set NAME VALUE [--channel N]\n";

struct Options {
    long blocks = 100;
    AudioSourceChoice source = AudioSourceChoice::Pulse;
};

// Options come in name and value pairs after "capture". A lone name, an unknown name or source, or
// a block count that is not a whole positive number ("0", "10x") fails. A repeated option
// overwrites the earlier one.
bool ParseOptions(const std::vector<std::string>& args, Options& options)
{
    if (args.empty() || args[0] != "capture")
        return false;
    for (size_t i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return false;
        const std::string& value = args[i + 1];
        if (args[i] == "--blocks") {
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.blocks);
            if (error != std::errc() || end != value.data() + value.size() || options.blocks <= 0)
                return false;
        } else if (args[i] == "--source" && (value == "pulse" || value == "demo")) {
            options.source = value == "pulse" ? AudioSourceChoice::Pulse : AudioSourceChoice::Demo;
        } else {
            return false;
        }
    }
    return true;
}

void PrintBlock(std::ostream& out, long index, const SpectrumFrame& frame, const MusicBandLevels& levels)
{
    // The search starts at bin 1, so bin 0 never counts as the peak, and a tie keeps the lower
    // bin.
    int peak = 1;
    for (int bin = 2; bin < kSpectrumBins; ++bin)
        if (frame[bin] > frame[peak])
            peak = bin;
    out << index << " peak=" << peak << ':' << frame[peak] << " bands=";
    for (int band = 0; band < MusicBandLevels::kBands; ++band)
        out << (band ? "," : "") << levels.levels()[band];
    out << '\n';
}

} // namespace

int RunAudioTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const CAudioManager::SourceFactory& sources, const MixerLibraryFactory& mixers,
                 const std::string& sysfsRoot)
{
    if (!args.empty() && args[0] == "chip")
        return RunChipCommand(std::vector<std::string>(args.begin() + 1, args.end()), out, err, mixers, sysfsRoot);
    Options options;
    if (!ParseOptions(args, options)) {
        err << kUsage;
        return 2;
    }
    std::mutex lock;
    std::condition_variable woken;
    // wake is set and tested under `lock`, so a notification arriving between passes is not lost.
    // Several notifications before the loop wakes collapse into one pass.
    bool wake = false;
    CAudioManager manager(
        [&] {
            std::lock_guard<std::mutex> hold(lock);
            wake = true;
            woken.notify_one();
        },
        sources);
    manager.ChooseSource(options.source, false);
    if (!manager.Start()) {
        err << "cannot start the capture\n";
        return 1;
    }
    MusicBandLevels levels;
    long printed = 0;
    bool headerDone = false;
    while (printed < options.blocks) {
        {
            std::unique_lock<std::mutex> hold(lock);
            woken.wait(hold, [&] { return wake; });
            wake = false;
        }
        // A missing server ends the tool only before the header is printed. Once blocks have
        // arrived, the loop keeps waiting.
        if (manager.serverMissing() && !headerDone) {
            manager.Stop();
            err << "no sound server\n";
            return 1;
        }
        manager.TakeBlocks([&](const SpectrumFrame& frame) {
            // One batch can hold more frames than the count still needs, and the extra frames are
            // dropped.
            if (printed >= options.blocks)
                return;
            if (!headerDone) {
                const auto format = manager.format();
                out << "recording " << (format ? format->source : "?") << " s16le " << (format ? format->channels : 0)
                    << "ch " << (format ? format->rate : 0) << "Hz\n";
                headerDone = true;
            }
            levels.Process(frame, true);
            // Block numbers printed start at 1.
            PrintBlock(out, ++printed, frame, levels);
        });
        out.flush();
    }
    manager.Stop();
    return 0;
}
