/*
 * Turns argv into a CommandLine. Options are read left to right, each one that takes a value
 * consuming the next argument, and the first problem stops the scan with a message in error. After
 * the scan two rules span options: a script excludes --screenshot and --quit-after, and a
 * screenshot without --quit-after gets a default delay.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

// A picture needs the window to have been built and painted; without a
// --quit-after the program still ends, after this long.
constexpr int kScreenshotDefaultDelayMs = 3000;

// The whole text must be a decimal number of at least zero: "250ms" fails because from_chars stops
// before "ms", "-5" parses but is refused, and a value beyond int gives an error.
bool ParseMilliseconds(std::string_view text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

} // namespace

CommandLine CommandLine::Parse(int argc, const char* const* argv)
{
    CommandLine line;
    // The scan ends at the first error, so later arguments are not checked.
    for (int i = 1; i < argc && line.error.empty(); ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--demo") {
            line.demo = true;
        } else if (arg == "--demo-mouse") {
            // A missing value reads as empty and fails the check; the value is consumed only when
            // it is valid.
            const std::string_view route = hasValue ? std::string_view(argv[i + 1]) : std::string_view();
            if (route != "cable" && route != "receiver" && route != "receiver-off") {
                line.error = "--demo-mouse needs cable, receiver or receiver-off";
            } else {
                line.demo = true;
                line.demoMouse = argv[++i];
            }
        } else if (arg == "--audio-source") {
            const std::string_view source = hasValue ? std::string_view(argv[i + 1]) : std::string_view();
            if (source != "pulse" && source != "demo" && source != "off")
                line.error = "--audio-source needs pulse, demo or off";
            else
                line.audioSource = argv[++i];
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--screenshot") {
            // An empty string is refused like a missing name.
            if (!hasValue || argv[i + 1][0] == '\0')
                line.error = "--screenshot needs a file name";
            else
                line.screenshotPath = argv[++i];
        } else if (arg == "--script") {
            if (!hasValue || argv[i + 1][0] == '\0')
                line.error = "--script needs a file name";
            else
                line.scriptPath = argv[++i];
        } else if (arg == "--quit-after") {
            // On success ParseMilliseconds has already stored the value, and ++i skips it.
            if (!hasValue || !ParseMilliseconds(argv[i + 1], line.quitAfterMs))
                line.error = "--quit-after needs a number of milliseconds";
            else
                ++i;
        } else {
            line.error = "unknown argument: " + std::string(arg);
        }
    }
    // A script ends the program itself and takes its pictures with its own lines.
    if (line.error.empty() && !line.scriptPath.empty() && (!line.screenshotPath.empty() || line.quitAfterMs >= 0))
        line.error = "--script cannot be combined with --screenshot or --quit-after";
    // Runs after the script check, so this default cannot trip it: "--screenshot a.png" alone
    // gives quitAfterMs 3000.
    if (line.error.empty() && !line.screenshotPath.empty() && line.quitAfterMs < 0)
        line.quitAfterMs = kScreenshotDefaultDelayMs;
    return line;
}

const char* CommandLine::Usage()
{
    return "usage: veltrane [--demo] [--demo-mouse ROUTE] [--audio-source SOURCE] [--screenshot FILE.png]\n"
           "                [--quit-after MS] [--version] [--help]\n"
           "       veltrane [--demo] [--demo-mouse ROUTE] [--audio-source SOURCE] --script FILE\n"
           "\n"
           "  --demo             plug simulated devices (mouse, keyboard, mouse pad, headset),\n"
           "                     so the program runs without hardware\n"
           "  --demo-mouse ROUTE --demo with the mouse on its cable (cable, the default), through\n"
           "                     its receiver (receiver) or its receiver with the mouse switched\n"
           "                     off (receiver-off)\n"
           "  --audio-source SOURCE\n"
           "                     where music lighting takes the played sound from: pulse (the\n"
           "                     sound server, the default; with --demo the demo music when no\n"
           "                     server answers), demo (the demo music) or off\n"
           "  --screenshot FILE  save the main window as a PNG picture when the program ends\n"
           "  --quit-after MS    end the program after MS milliseconds (with --screenshot: 3000\n"
           "                     unless given)\n"
           "  --script FILE      play FILE once the window is up, then end: exit code 0 when\n"
           "                     every line held, 1 when one failed, 2 when one cannot be parsed\n"
           "  --version          print the version and exit\n"
           "  --help             print this text and exit\n";
}
