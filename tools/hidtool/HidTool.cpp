/*
 * Implements a command-line tool that lists HID interfaces or runs one vendor command against one
 * device, printing result= and data= lines. Run reads the options first, and a BackendScope sets
 * up the transport as they are read (a sysfs root for the machine's backend) or once a command
 * needs it (the simulated products). Run then checks which options fit the command. shoot-image
 * builds an image from files, list enumerates interfaces, headset-light sends output reports,
 * read-memory reads a simulated device's memory, and the other commands open a DeviceProtocol
 * channel on the direct or receiver interface and go through RunCommand. The scope is destroyed on
 * every return, so the backend is restored whichever path ends the run.
 */
#include "tools/hidtool/HidTool.h"

#include "device/driver/DeviceChannels.h"
#include "device/protocol/DeviceProtocol.h"
#include "device/hid/HidBackendRegistry.h"
#include "device/hid/HidDevice.h"
#include "device/hid/HidPlatform.h"
#include "device/light/HeadsetLightReports.h"
#include "device/catalogue/SupportedDevices.h"
#include "keys/ShootPatternFiles.h"
#include "sim/SimCatalogue.h"
#include "sim/SimDevices.h"
#include "sim/SimMemoryDocument.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

namespace {

// Printed on stderr for every usage error, which ends Run with 2.
constexpr const char* kUsage =
    "usage: veltrane-hidtool list [--sysfs DIR] [--sim [--state DIR]]\n"
    "       veltrane-hidtool --sim [--state DIR] [--device NAME] [--fault KIND] COMMAND\n"
    "       veltrane-hidtool [--sysfs DIR] --path PATH COMMAND\n"
    "       veltrane-hidtool shoot-image DIR (the recoil memory image of DIR's four pattern files)\n"
    "NAME: mouse, mouse-receiver, keyboard, keyboard-receiver, mousepad, headset (default mouse)\n"
    "KIND: no-reply, wrong-echo, status-ff, status-fe, device-off, write-fails\n"
    "COMMAND: info | read-settings OFFSET LENGTH | write-settings OFFSET HEX | read-keys | status | link\n"
    "         | read-keymap (each key's light frame position) | read-colours BANK (0-9, a colour bank)\n"
    "         | read-memory AREA OFFSET LENGTH (--sim only: the device's memory as it keeps it)\n"
    "         | headset-light RRGGBB (the headset only: every LED in that colour, the twelve reports)\n"
    "AREA: info, settings, key-table, key-map, key-colours, macro, recoil\n"
    "--state DIR: the simulated devices keep their memory in DIR, as --demo does in\n"
    "             $XDG_STATE_HOME/Veltrane Software/demo/\n";

// Whether the catalogue lists the product as a wireless receiver: its channel
// goes through the receiver route.
bool IsReceiverProduct(uint16_t vendorId, uint16_t productId)
{
    // The first catalogue row with both ids decides; a product missing from the catalogue counts
    // as direct.
    for (const SupportedDeviceEntry& row : kSupportedDevices)
        if (row.vendorId == vendorId && row.productId == productId)
            return DeviceChannels::IsReceiverKind(row.kind);
    return false;
}

// Restores the machine's backend and removes the simulated one when the
// command ends, so an in-process caller finds the transport as it was.
class BackendScope {
public:
    // Drops the simulated devices first, then clears the platform backend only if UseSysfs
    // replaced it, so a run without --sysfs leaves the machine's backend as it was.
    ~BackendScope()
    {
        sim_.reset();
        if (replacedPlatform_)
            HidBackendRegistry::SetPlatformBackend(nullptr);
    }
    // Called during option parsing, so it takes effect at once; a repeated --sysfs replaces the
    // backend again and the last root wins.
    void UseSysfs(const std::string& root)
    {
        HidBackendRegistry::SetPlatformBackend(CreatePlatformHidBackend(root, "/dev"));
        replacedPlatform_ = true;
    }
    // Plugs every product the simulation catalogue lists, headsets through their own call, and
    // keeps them alive until the scope ends; the returned reference is valid only that long.
    SimDevices& UseSimulatedProducts(const std::string& stateFolder)
    {
        sim_ = std::make_unique<SimDevices>(stateFolder);
        for (const SimProductInfo& product : SimCatalogue::Products()) {
            if (product.kind == kKindHeadset)
                sim_->PlugHeadset();
            else
                sim_->Plug(product.name);
        }
        return *sim_;
    }

private:
    std::unique_ptr<SimDevices> sim_;
    bool replacedPlatform_ = false;
};

// Prints each enumerated interface as its path followed by one field line, with ids and usages in
// hex and report lengths in decimal; mi and col come from the path text through ParseHexField. A
// field line longer than the 256-byte buffer is cut short. The exit status is 0 even when nothing
// is found.
int List(std::ostream& out)
{
    std::vector<HidInterfaceInfo> interfaces;
    HidBackendRegistry::Enumerate(interfaces);
    for (const HidInterfaceInfo& info : interfaces) {
        char line[256];
        std::snprintf(line, sizeof(line), " vid=%04x pid=%04x mi=%u col=%u up=%04x u=%04x in=%u out=%u feat=%u\n",
                      info.attributes.vendorId, info.attributes.productId,
                      HidDevice::ParseHexField(info.path, "&mi_"), HidDevice::ParseHexField(info.path, "&col"),
                      info.caps.usagePage, info.caps.usage, info.caps.inputReportByteLength,
                      info.caps.outputReportByteLength, info.caps.featureReportByteLength);
        out << info.path << line;
    }
    return 0;
}

// Two lowercase hex digits per byte with no separator: {0x0a, 0xff} gives "0aff"; digits holds the
// two characters and the terminator.
std::string Hex(const uint8_t* data, size_t length)
{
    std::string text;
    char digits[3];
    for (size_t i = 0; i < length; ++i) {
        std::snprintf(digits, sizeof(digits), "%02x", data[i]);
        text += digits;
    }
    return text;
}

// strtoul with base 0 accepts decimal, 0x hex and leading-0 octal, so "16", "0x10" and "020" all
// give 16. The empty check is needed because strtoul reads "" as 0 with nothing left over.
// Trailing characters or a value above limit give nothing, and "-1" wraps to ULONG_MAX and fails
// the limit.
std::optional<unsigned long> Number(const std::string& text, unsigned long limit)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 0);
    if (*end != '\0' || value > limit)
        return std::nullopt;
    return value;
}

// Even-length hex text to bytes, at most 0xFFFF of them: "0aff" gives {0x0a, 0xff}, while an odd
// length such as "abc", an empty string or a pair that is not hex gives nothing.
std::optional<std::vector<uint8_t>> Bytes(const std::string& hex)
{
    if (hex.empty() || hex.size() % 2 != 0 || hex.size() > 2 * 0xFFFF)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        // The 0x prefix makes strtoul read the pair as hexadecimal whatever its first digit, and
        // the 0xFF limit holds each pair to one byte; a pair that starts with a sign or a space is
        // refused as well.
        const auto value = Number("0x" + hex.substr(i, 2), 0xFF);
        if (!value || hex[i] == '+' || hex[i] == '-' || hex[i] == ' ')
            return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(*value));
    }
    return bytes;
}

// result= is always printed; data= follows only on success with a buffer, so a failed read shows
// no bytes. The result is handed back for the exit status.
int PrintResult(std::ostream& out, int result, const uint8_t* data = nullptr, size_t length = 0)
{
    out << "result=" << result << "\n";
    if (result == kResultOk && data)
        out << "data=" << Hex(data, length) << "\n";
    return result;
}

// Runs one protocol command on an opened channel: the result it printed, or
// nothing for a usage error.
std::optional<int> RunCommand(DeviceProtocol& channel, const std::vector<std::string>& words, std::ostream& out)
{
    // words is never empty here, because Run checks that; each command needs its exact word count,
    // otherwise the chain ends in nothing and Run prints the usage.
    const std::string& command = words[0];
    if (command == "info" && words.size() == 1) {
        uint8_t info[34] = {};
        // Begin, read and end run in order, each only if the step before succeeded, so the printed
        // result is the first failure; the info bytes are shown only when all three succeed.
        int result = channel.BeginTransfer();
        if (result == kResultOk)
            result = channel.ReadDeviceInfo(info);
        if (result == kResultOk)
            result = channel.EndTransfer();
        return PrintResult(out, result, info, sizeof(info));
    } else if (command == "read-settings" && words.size() == 3) {
        const auto offset = Number(words[1], 0xFFFF);
        const auto length = Number(words[2], 0xFFFF);
        if (!offset || !length)
            return std::nullopt;
        std::vector<uint8_t> data(*length);
        // read-settings calls ReadSettings on its own, with no BeginTransfer or EndTransfer around
        // it, unlike write-settings.
        const int result = channel.ReadSettings(data.data(), data.size(), static_cast<uint16_t>(*offset));
        return PrintResult(out, result, data.data(), data.size());
    } else if (command == "write-settings" && words.size() == 3) {
        const auto offset = Number(words[1], 0xFFFF);
        const auto data = Bytes(words[2]);
        if (!offset || !data)
            return std::nullopt;
        int result = channel.BeginTransfer();
        if (result == kResultOk)
            result = channel.WriteSettings(data->data(), data->size(), static_cast<uint16_t>(*offset));
        if (result == kResultOk)
            result = channel.EndTransfer();
        return PrintResult(out, result);
    } else if (command == "read-keys" && words.size() == 1) {
        uint8_t info[34] = {};
        uint8_t keys[DeviceProtocol::kMaxKeyTableSize] = {};
        int result = channel.BeginTransfer();
        if (result == kResultOk)
            result = channel.ReadDeviceInfo(info);
        // The key table size is byte 5 of the device info times three: 20 there makes a 60-byte
        // table, and read-keys prints all 60 bytes.
        if (result == kResultOk)
            result = channel.SetKeyTableSize(static_cast<uint16_t>(info[5] * 3));
        if (result == kResultOk)
            result = channel.ReadKeyTable(keys);
        if (result == kResultOk)
            result = channel.EndTransfer();
        return PrintResult(out, result, keys, channel.KeyTableSize());
    } else if (command == "read-keymap" && words.size() == 1) {
        uint8_t info[34] = {};
        uint8_t map[DeviceProtocol::kMaxKeyTableSize] = {};
        int result = channel.BeginTransfer();
        if (result == kResultOk)
            result = channel.ReadDeviceInfo(info);
        if (result == kResultOk)
            result = channel.SetKeyTableSize(static_cast<uint16_t>(info[5] * 3));
        if (result == kResultOk)
            result = channel.ReadKeyMap(map);
        if (result == kResultOk)
            result = channel.EndTransfer();
        // The key map has one byte for every three table bytes, so the same 60-byte table prints
        // 20 bytes here.
        return PrintResult(out, result, map, channel.KeyTableSize() / 3);
    } else if (command == "read-colours" && words.size() == 2) {
        const auto bank = Number(words[1], 9);
        if (!bank)
            return std::nullopt;
        uint8_t info[34] = {};
        uint8_t colours[DeviceProtocol::kMaxKeyTableSize] = {};
        // No transfer is begun around this read; if it fails, the colour read is skipped and no
        // data is printed.
        int result = channel.ReadDeviceInfo(info);
        // Three bytes (red, green, blue) for each key's light frame position.
        const size_t used = std::min<size_t>(static_cast<size_t>(info[5]) * 3, sizeof(colours));
        // used is capped at the buffer's size, so a large count in the info cannot read past
        // colours; Number has already held the bank to 0–9.
        if (result == kResultOk)
            result = channel.ReadKeyColours(colours, used, static_cast<unsigned>(*bank), sizeof(colours));
        return PrintResult(out, result, colours, used);
    } else if (command == "status" && words.size() == 1) {
        uint8_t status[6] = {};
        return PrintResult(out, channel.ReadStatus(status, sizeof(status), 0), status, sizeof(status));
    } else if (command == "link" && words.size() == 1) {
        // Prints the success result when the link is up and 0 when it is down, which Run turns
        // into exit 1.
        return PrintResult(out, channel.IsLinkUp() ? kResultOk : 0);
    }
    return std::nullopt;
}

// Reads a kept area of a simulated device's memory, which the protocol
// cannot always reach (macro and recoil memory are write-only); false for a
// usage error.
bool ReadMemory(SimFirmware& firmware, const std::vector<std::string>& words, std::ostream& out)
{
    // Run has checked that there are four words: the command, then the area name, offset and
    // length, each number at most 0xFFFFFF; an unknown area or a bad number is a usage error.
    const SimMemoryDocument::Area* area = SimMemoryDocument::FindArea(words[1]);
    const auto offset = Number(words[2], 0xFFFFFF);
    const auto length = Number(words[3], 0xFFFFFF);
    if (!area || !offset || !length)
        return false;
    std::vector<uint8_t> data(*length);
    // Read reports whether the range lies inside the area; when it does not, result=0 is printed
    // with no data, and the call still returns true, so it is not a usage error.
    const bool inside = firmware.Memory().Read(area->region, *offset, *length, data.data());
    PrintResult(out, inside ? kResultOk : 0, data.data(), data.size());
    return true;
}

// Every LED of the headset in one colour at full intensity: the twelve
// output reports, each printed with whether it went out. A failing report
// does not stop the others.
int HeadsetLight(const std::string& path, const std::string& colour, std::ostream& out, std::ostream& err)
{
    // The colour must be exactly six hex digits, such as ff8000 for {255, 128, 0}; anything else
    // is a usage error, caught before the device is opened.
    const auto rgb = Bytes(colour);
    if (!rgb || rgb->size() != 3) {
        err << kUsage;
        return 2;
    }
    HidDevice interface;
    if (!interface.Open(path, true, true, true, false)) {
        err << "cannot open " << path << "\n";
        return 1;
    }
    std::array<LedColour, HeadsetLightReports::kLeds> frame;
    // Every LED gets the same colour, with 255 in the fourth field; Build turns the frame into the
    // reports sent below.
    frame.fill({(*rgb)[0], (*rgb)[1], (*rgb)[2], 255});
    bool all = true;
    for (const HeadsetLightReports::Report& report : HeadsetLightReports::Build(frame)) {
        const bool sent = interface.SetOutputReport(report.data(), report.size());
        out << "report=" << Hex(report.data(), report.size()) << " result=" << (sent ? 1 : -1) << "\n";
        // A failed report clears all but the loop goes on, so every report is tried and printed;
        // the exit status is 0 only when all of them went out.
        all = all && sent;
    }
    return all ? 0 : 1;
}

// Sets up one fault on the simulated firmware before the command runs; device-off switches the
// wireless device off. It returns false for device-off on a product not behind a receiver and for
// an unknown kind, which Run reports as a usage error.
bool ApplyFault(SimFirmware& firmware, const std::string& kind)
{
    // Built once, on first use; device-off is not in it because it changes the device's state
    // instead of injecting a fault.
    static const std::map<std::string, SimFaultKind> kinds = {
        {"no-reply", SimFaultKind::NoReply},   {"wrong-echo", SimFaultKind::WrongEcho},
        {"status-ff", SimFaultKind::StatusFF}, {"status-fe", SimFaultKind::StatusFE},
        {"write-fails", SimFaultKind::WriteFails}};
    if (kind == "device-off") {
        if (!firmware.ViaReceiver())
            return false;
        firmware.SetWirelessDeviceOn(false);
        return true;
    }
    const auto it = kinds.find(kind);
    if (it == kinds.end())
        return false;
    firmware.InjectFault(SimFault{it->second});
    return true;
}

} // namespace

int HidTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Declared first so it is destroyed last, after the channel and any device it opened, on every
    // return path.
    BackendScope scope;
    bool sim = false;
    std::string device = "mouse";
    std::string fault;
    std::string path;
    std::string state;
    std::vector<std::string> words;
    for (size_t i = 0; i < args.size(); ++i) {
        // A value option counts only when a word follows it; as the last word it falls through to
        // the -- branch and the usage text.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--sysfs" && hasValue) {
            scope.UseSysfs(args[++i]);
        } else if (args[i] == "--sim") {
            sim = true;
        } else if (args[i] == "--device" && hasValue) {
            device = args[++i];
        } else if (args[i] == "--fault" && hasValue) {
            fault = args[++i];
        } else if (args[i] == "--state" && hasValue) {
            state = args[++i];
        } else if (args[i] == "--path" && hasValue) {
            path = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            err << kUsage;
            return 2;
        } else {
            words.push_back(args[i]);
        }
    }
    if (words.empty()) {
        err << kUsage;
        return 2;
    }
    // The checks run in a fixed order: words present, --state only with --sim, then the rules of
    // each command below.
    if (!state.empty() && !sim) {
        err << kUsage;
        return 2;
    }
    if (words[0] == "shoot-image") {
        if (words.size() != 2 || sim || !path.empty()) {
            err << kUsage;
            return 2;
        }
        // The folder is passed on with a trailing /, so patterns becomes patterns/; an empty
        // folder stays empty.
        std::string folder = words[1];
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        const std::vector<uint8_t> image = BuildShootImage(folder);
        out << "length=" << image.size() << "\n" << "data=" << Hex(image.data(), image.size()) << "\n";
        return 0;
    }
    // list is handled here only when it is the only word and neither --path nor --fault is given;
    // otherwise it goes on down as an ordinary command word.
    if (words[0] == "list" && words.size() == 1 && path.empty() && fault.empty()) {
        if (sim)
            scope.UseSimulatedProducts(state);
        return List(out);
    }
    if (sim == !path.empty()) { // exactly one of the two
        err << kUsage;
        return 2;
    }

    if (words[0] == "headset-light") {
        // With --sim the device has to be named headset, since the default is mouse; --fault is
        // refused for this command.
        if (words.size() != 2 || !fault.empty() || (sim && device != "headset")) {
            err << kUsage;
            return 2;
        }
        if (sim) {
            scope.UseSimulatedProducts(state);
            // The simulated headset's command path takes the place of the empty --path.
            path = SimDevices::CommandPath(device);
        }
        return HeadsetLight(path, words[1], out, err);
    }

    bool viaReceiver = false;
    if (sim) {
        const SimProductInfo* product = SimCatalogue::Find(device);
        // An unknown product name is a usage error, and so is the headset, whose only command is
        // headset-light.
        if (!product || product->kind == kKindHeadset) {
            err << kUsage;
            return 2;
        }
        SimDevices& devices = scope.UseSimulatedProducts(state);
        // The fault goes onto the named product's firmware before anything is sent, so the command
        // below meets it.
        if (!fault.empty() && !ApplyFault(*devices.Firmware(device), fault)) {
            err << kUsage;
            return 2;
        }
        // read-memory is handled only here; without --sim it reaches RunCommand, which treats it
        // as unknown.
        if (words[0] == "read-memory") {
            if (words.size() != 4 || !ReadMemory(*devices.Firmware(device), words, out)) {
                err << kUsage;
                return 2;
            }
            return 0;
        }
        path = SimDevices::CommandPath(device);
        viaReceiver = product->viaReceiver;
    } else {
        // For a real device the route comes from the vid_ and pid_ values in the path text, looked
        // up in the catalogue.
        viaReceiver =
            IsReceiverProduct(HidDevice::ParseHexField(path, "vid_"), HidDevice::ParseHexField(path, "pid_"));
    }

    DeviceProtocol channel;
    // Only the interface of the chosen route is opened; the channel is then marked open and set to
    // that route before any command runs.
    HidDevice& interface = viaReceiver ? channel.ReceiverInterface() : channel.DirectInterface();
    if (!interface.Open(path, true, true, true, false)) {
        err << "cannot open " << path << "\n";
        return 1;
    }
    channel.SetOpened(true);
    channel.SelectRoute(viaReceiver ? 2 : 1);
    const std::optional<int> result = RunCommand(channel, words, out);
    // A command word RunCommand does not know, or a wrong word count, is found only here, after
    // the device was opened.
    if (!result) {
        err << kUsage;
        return 2;
    }
    // Exit 0 for a success result and 1 for any other printed result.
    return *result == kResultOk ? 0 : 1;
}
