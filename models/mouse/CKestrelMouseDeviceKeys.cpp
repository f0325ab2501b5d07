// The mouse's key table, macros and recoil patterns.
#include "models/mouse/CKestrelMouseDevice.h"

#include "base/Trace.h"
#include "keys/ShootPatternFiles.h"
#include "models/DeviceMacros.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// The largest image whose length fits 16 bits; ShootImage drops any recoil image longer than this.
constexpr size_t kMaxImageLength = 0xFFFF;
// The download answer for a closed channel, a silent mouse, a failed information read or an empty
// recoil image; DownloadResult also turns kResultNoReply into it.
constexpr int kDownloadFailed = DeviceMacros::kFailed;

} // namespace

// The macros the page's buttons use, counting only buttons mapped to a device key; the macro count
// is read from the user folder on each call.
std::vector<int> CKestrelMouseDevice::GetMacroRecords()
{
    return DeviceMacros::Used(KeyAssignments(), kPageButtons, DeviceMacros::Count(UserFolder()),
                              [this](size_t button) { return pageButtonMap_[button] != kNoDeviceKey; });
}

// Reads the device information first so the key count is current, makes sure the device's own
// table was read once, lays the page buttons' assignments over a copy of it and sends the copy
// whole between BeginTransfer and EndTransfer. A closed channel or a silent mouse answers 0 with
// nothing sent; a failed information read answers its protocol result.
int CKestrelMouseDevice::WriteKeyAssignments(int bank, const std::vector<KeyAssignmentEntry>& assignments)
{
    DeviceDriver& driver = Driver();
    if (!driver.IsCommandOpen())
        return 0;
    if (driver.ViaReceiver() && !IsLinkUp())
        return 0;
    DeviceProtocol& channel = driver.CommandChannel();
    MouseDeviceInfo info;
    const int result = channel.ReadDeviceInfo(info.bytes.data());
    if (result != kResultOk)
        return result;
    info_ = info;
    // The table is written whole from the one read: before that read, a write
    // would put zeros on every key the page does not show.
    if (!keyTableRead_ && (ReadInfoAndKeys() != kResultOk || !keyTableRead_))
        return 0;
    std::array<uint8_t, kKeyTableLength> table{};
    // Only the bytes of keys the device reports are kept, three per key: 40 keys keep 120 bytes
    // and the rest of the table stays zero, while 200 keys would give 600, capped at 512.
    const size_t valid = std::min<size_t>(static_cast<size_t>(info_.KeyCount()) * 3, kKeyTableLength);
    std::copy_n(keyTable_.begin(), valid, table.begin());

    const size_t macros = DeviceMacros::Count(UserFolder());
    std::vector<int> used;
    // Stops at the 11 page buttons or at the end of the list, whichever comes first.
    for (int button = 0; button < kPageButtons && static_cast<size_t>(button) < assignments.size(); ++button) {
        const int key = pageButtonMap_[static_cast<size_t>(button)];
        // A button is skipped when it has no device key or its three-byte slot ends past the valid
        // bytes: with 120 valid bytes key 39 (bytes 117 to 119) is written and key 40 is not.
        if (key == kNoDeviceKey || static_cast<size_t>(key) * 3 + 3 > valid)
            continue;
        // `used` collects the macros handed out across the loop, so each conversion sees the
        // earlier ones.
        const KeyAssignment assignment =
            DeviceMacros::ForDevice(assignments[static_cast<size_t>(button)], macros, used);
        uint8_t* slot = table.data() + 3 * key;
        slot[0] = assignment.type;
        slot[1] = assignment.param1;
        slot[2] = assignment.param2;
    }
    // The link is checked again just before the transfer opens, so no transfer begins to a mouse
    // that stopped answering during the reads above.
    if (driver.ViaReceiver() && !IsLinkUp())
        return 0;
    int written = channel.BeginTransfer();
    if (written == kResultOk)
        written = channel.WriteKeyTable(table.data(), static_cast<unsigned>(bank));
    if (written == kResultOk) {
        // The cache takes the new table as soon as WriteKeyTable succeeds, before EndTransfer; an
        // EndTransfer failure is still returned.
        keyTable_ = table;
        written = channel.EndTransfer();
    }
    return written;
}

int CKestrelMouseDevice::WriteKeyLights(int bank)
{
    // Writes the current assignments again, so the mouse's table follows the page.
    return WriteKeyAssignments(bank, KeyAssignments());
}

int CKestrelMouseDevice::MacroImage(const std::vector<int>& usedMacros, std::vector<uint8_t>& image)
{
    // 0 is these downloads' success: a closed channel, a silent mouse or a
    // failed read must never read as it.
    DeviceDriver& driver = Driver();
    if (!driver.IsCommandOpen())
        return kDownloadFailed;
    if (driver.ViaReceiver() && !IsLinkUp())
        return kDownloadFailed;
    MouseDeviceInfo info;
    if (driver.CommandChannel().ReadDeviceInfo(info.bytes.data()) != kResultOk)
        return kDownloadFailed;
    info_ = info;
    // The capacity comes from the information just read, so the image is checked against the
    // mouse's current macro memory.
    return DeviceMacros::Image(UserFolder(), usedMacros, static_cast<size_t>(info_.MacroCapacity()), image);
}

std::vector<uint8_t> CKestrelMouseDevice::ShootImage() const
{
    // At most 180 events a slot: an imported file cannot overflow the
    // recoil memory or wrap the image's lengths.
    std::vector<uint8_t> image = BuildShootImage(UserFolder());
    // An empty result means too long: WriteShootPatterns then answers kDownloadFailed and
    // ShootPatternSteps makes no steps.
    return image.size() > kMaxImageLength ? std::vector<uint8_t>{} : image;
}

int CKestrelMouseDevice::WriteMacros(const std::vector<int>& usedMacros)
{
    std::vector<uint8_t> image;
    const int prepared = MacroImage(usedMacros, image);
    // A nonzero preparation is answered as it is; an empty image means no macro is used and
    // answers 0 with nothing sent.
    if (prepared != 0 || image.empty())
        return prepared;
    DeviceDriver& driver = Driver();
    DeviceProtocol& channel = driver.CommandChannel();
    // MacroImage has already checked the channel, so only the link is checked again here.
    if (driver.ViaReceiver() && !IsLinkUp())
        return kDownloadFailed;
    int result = channel.BeginTransfer();
    if (result == kResultOk)
        result = channel.WriteMacroMemory(image.data(), image.size());
    if (result == kResultOk)
        result = channel.EndTransfer();
    return DownloadResult(result);
}

int CKestrelMouseDevice::DownloadResult(int protocolResult)
{
    if (protocolResult == kResultOk)
        return 0;
    // kResultNoReply becomes kDownloadFailed; any other device failure passes through unchanged.
    return protocolResult == kResultNoReply ? kDownloadFailed : protocolResult;
}

// Refreshes the device information, then sends the whole recoil image in one exchange between
// BeginTransfer and EndTransfer.
int CKestrelMouseDevice::WriteShootPatterns()
{
    DeviceDriver& driver = Driver();
    if (!driver.IsCommandOpen())
        return kDownloadFailed;
    if (driver.ViaReceiver() && !IsLinkUp())
        return kDownloadFailed;
    DeviceProtocol& channel = driver.CommandChannel();
    MouseDeviceInfo info;
    if (channel.ReadDeviceInfo(info.bytes.data()) != kResultOk)
        return kDownloadFailed;
    info_ = info;
    const std::vector<uint8_t> image = ShootImage();
    if (image.empty())
        return kDownloadFailed;
    int result = channel.BeginTransfer();
    if (result == kResultOk)
        result = channel.WriteShootMemory(image.data(), image.size());
    if (result == kResultOk)
        result = channel.EndTransfer();
    return DownloadResult(result);
}

// Downloads in steps.

namespace {

// Reports per step: a step never keeps the UI thread in device I/O for long.
constexpr size_t kStepPackets = 24;

using WritePart = int (DeviceProtocol::*)(const uint8_t*, size_t, uint16_t);

// The image's sequence as steps: BeginTransfer with the first part, the
// other parts, EndTransfer. Through the receiver each step checks the link.
void AppendImageSteps(std::vector<CKestrelMouseDevice::Step>& steps, CKestrelMouseDevice& mouse,
                      std::shared_ptr<const std::vector<uint8_t>> image, size_t chunk, WritePart write)
{
    // A step carries up to 24 chunks: with 56-byte chunks a part is 1344 bytes, so a 3000-byte
    // image gives steps at offsets 0, 1344 and 2688, the last writing 312 bytes.
    const size_t part = kStepPackets * chunk;
    for (size_t at = 0; at < image->size(); at += part) {
        // Every step shares the image and keeps it alive; the mouse is held by reference and must
        // outlive the steps.
        steps.push_back([&mouse, image, at, part, write] {
            DeviceDriver& driver = mouse.Driver();
            if (!driver.IsCommandOpen() || (driver.ViaReceiver() && !mouse.IsLinkUp()))
                return static_cast<int>(kResultNoReply);
            DeviceProtocol& channel = driver.CommandChannel();
            // Only the first step opens the transfer; when that fails nothing is written.
            if (at == 0) {
                const int begun = channel.BeginTransfer();
                if (begun != kResultOk)
                    return begun;
            }
            const size_t length = std::min(part, image->size() - at);
            // The offset reaches the device as 16 bits, so it must stay below 0x10000.
            const int result = (channel.*write)(image->data() + at, length, static_cast<uint16_t>(at));
            // A middle step ends after its part; only the step holding the image's last byte sends
            // EndTransfer.
            if (result != kResultOk || at + length < image->size())
                return result;
            return channel.EndTransfer();
        });
    }
}

} // namespace

std::vector<CKestrelMouseDevice::Step> CKestrelMouseDevice::DownloadSteps()
{
    int prepared = 0;
    // The macro image is built and the device information read now, when the steps are made, not
    // when they run.
    std::vector<Step> steps = MacroSteps(GetMacroRecords(), prepared);
    // A macro image that cannot be prepared is only traced: the key table step is still added
    // after it.
    if (prepared != 0)
        Trace("mouse: the macros are not written (%d)", prepared);
    // The key table step reads and writes at run time, after the macro steps, into bank 0.
    steps.push_back([this] { return WriteKeyLights(0); });
    return steps;
}

std::vector<CKestrelMouseDevice::Step> CKestrelMouseDevice::MacroSteps(const std::vector<int>& usedMacros,
                                                                      int& prepared)
{
    std::vector<Step> steps;
    auto image = std::make_shared<std::vector<uint8_t>>();
    prepared = MacroImage(usedMacros, *image);
    // Macro parts use the channel's chunk size; recoil parts below use the protocol's maximum
    // payload.
    if (prepared == 0 && !image->empty())
        AppendImageSteps(steps, *this, image, Driver().CommandChannel().ChunkSize(),
                         static_cast<WritePart>(&DeviceProtocol::WriteMacroMemory));
    return steps;
}

std::vector<CKestrelMouseDevice::Step> CKestrelMouseDevice::ShootPatternSteps()
{
    std::vector<Step> steps;
    auto image = std::make_shared<const std::vector<uint8_t>>(ShootImage());
    // An empty or too long recoil image gives no steps, so a run sends nothing for it.
    if (!image->empty())
        AppendImageSteps(steps, *this, image, DeviceProtocol::kMaxPayload,
                         static_cast<WritePart>(&DeviceProtocol::WriteShootMemory));
    return steps;
}
