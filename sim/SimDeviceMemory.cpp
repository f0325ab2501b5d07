/*
 * Builds the byte memory of the simulated mouse, keyboard and mouse pad, and serves reads and
 * writes of it. Each factory fills one byte vector per SimRegion: a device information record,
 * profile settings records, key tables and colour banks, and status bytes. Any region a factory
 * does not fill stays empty. Get, Read, Set and Write work on those vectors under one mutex, with
 * bounds checked per region. A write that lands in a region IsKeptRegion accepts calls the change
 * listener after the lock is released. ImageValid checks the header and entry table of an image
 * held in a region.
 */
#include "sim/SimDeviceMemory.h"

#include "sim/SimKeyboardKeys.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kInfoLength = 34;
// Size of the key table, the key map, each colour bank and the light frame.
constexpr size_t kTableLength = 512;
constexpr size_t kColourBanks = 10;
constexpr size_t kStatusLength = 56;

// The 34-byte device information record: product id, firmware version,
// device type, key count, macro memory in 128-byte units, sensor code, DPI
// step, number of DPI steps, minimum DPI.
std::vector<uint8_t> InfoRecord(uint16_t product, uint8_t keys, uint8_t macroUnits, uint16_t sensor, uint8_t dpiStep,
                                uint16_t dpiSteps, uint16_t minimumDpi)
{
    // Bytes not set below stay 0: bytes 4, 7 and 8, and everything from 16 on.
    std::vector<uint8_t> info(kInfoLength, 0);
    info[0] = static_cast<uint8_t>(product);
    info[1] = static_cast<uint8_t>(product >> 8);
    info[2] = 0x02; // firmware 1.02
    info[3] = 0x01;
    info[5] = keys;
    // The unit count the callers pass matches their Macro area sizes: 32 units is 4096 bytes for
    // the mouse, and 56 units is 7168 bytes for the keyboard.
    info[6] = macroUnits;
    info[9] = static_cast<uint8_t>(sensor);
    info[10] = static_cast<uint8_t>(sensor >> 8);
    info[11] = dpiStep;
    info[12] = static_cast<uint8_t>(dpiSteps);
    info[13] = static_cast<uint8_t>(dpiSteps >> 8);
    info[14] = static_cast<uint8_t>(minimumDpi);
    info[15] = static_cast<uint8_t>(minimumDpi >> 8);
    return info;
}

// Light bytes 1..8 of a settings record: mode code, brightness, 4 - speed,
// direction, multicolour, red, green, blue.
void PutLight(std::vector<uint8_t>& settings, size_t record, uint8_t mode)
{
    // Byte 0 of each record is left untouched. For the first record, that byte is the
    // profile-in-use byte the factories set.
    const uint8_t light[] = {mode, 4, 2, 0, 1, 0xFF, 0x00, 0x00};
    std::memcpy(settings.data() + record + 1, light, sizeof(light));
}

} // namespace

std::shared_ptr<SimDeviceMemory> SimDeviceMemory::Mouse()
{
    std::shared_ptr<SimDeviceMemory> memory(new SimDeviceMemory);
    memory->Area(SimRegion::Info) = InfoRecord(0x7C1F, 11, 32, 0x3325, 100, 104, 100); // 100 to 16100 DPI
    std::vector<uint8_t> settings(1024, 0);
    for (size_t profile = 0; profile < 5; ++profile) {
        // Profile records are 128 bytes apart, so the five of them take bytes 0 to 639 of the
        // 1024-byte area.
        const size_t record = profile * 128;
        PutLight(settings, record, static_cast<uint8_t>(profile));
        settings[record + 11] = 3; // report rate index
        settings[record + 12] = 1; // current DPI stage
        for (size_t stage = 0; stage < 5; ++stage) {
            // Each stage uses the 9-byte DpiStageRecord layout. The five stages fill bytes 14 to
            // 58 of the record, ending just before byte 59.
            uint8_t* dpi = settings.data() + record + 14 + 9 * stage;
            // 4 + 4*s*(s+1) gives 4, 12, 28, 52 and 84 for stages 0 to 4.
            const uint16_t steps = static_cast<uint16_t>(4 + 4 * stage * (stage + 1)); // 500 to 12100 DPI
            // Each stage is enabled with one shared X/Y value. Green stays 255 while red rises and
            // blue falls by 50 per stage: stage 0 is (0, 255, 255) and stage 4 is (200, 255, 55).
            const uint8_t values[] = {1, 0, static_cast<uint8_t>(steps), static_cast<uint8_t>(steps >> 8),
                                      static_cast<uint8_t>(steps), static_cast<uint8_t>(steps >> 8),
                                      static_cast<uint8_t>(50 * stage), 0xFF, static_cast<uint8_t>(255 - 50 * stage)};
            std::memcpy(dpi, values, sizeof(values));
        }
        settings[record + 59] = 1;
    }
    settings[0] = 0; // the profile in use
    memory->Area(SimRegion::Settings) = settings;
    std::vector<uint8_t> keys(kTableLength, 0);
    const uint8_t factory[11][3] = {{0x10, 0x01, 0x00}, {0x10, 0x02, 0x00}, {0x10, 0x04, 0x00}, {0x10, 0x10, 0x00},
                                    {0x10, 0x08, 0x00}, {0x13, 0x01, 0x00}, {0x13, 0x02, 0x00}, {0x13, 0x03, 0x00},
                                    {0xA0, 0x1B, 0x00}, {0x16, 0x90, 0x01}, {0x14, 0x78, 0x02}};
    // The 11 factory assignments fill the first 33 bytes, one 3-byte entry per key in type,
    // param1, param2 order. This matches the 11 keys in the info record; the rest of the table is
    // 0.
    std::memcpy(keys.data(), factory, sizeof(factory));
    memory->Area(SimRegion::KeyTable) = keys;
    memory->Area(SimRegion::KeyMap).assign(kTableLength, 0);
    memory->Area(SimRegion::KeyColours).assign(kColourBanks * kTableLength, 0);
    memory->Area(SimRegion::Macro).assign(32 * 128, 0);
    memory->Area(SimRegion::Recoil).assign(4096, 0);
    memory->Area(SimRegion::Status) = std::vector<uint8_t>(kStatusLength, 0);
    // This Set succeeds only because Status was sized to 56 bytes on the line before; on an empty
    // area it would fail.
    memory->Set(SimRegion::Status, 0, {0x64, 0x00, 0x01, 0x00, 0x02, 0x00});
    memory->Area(SimRegion::LightFrame).assign(kTableLength, 0);
    return memory;
}

std::shared_ptr<SimDeviceMemory> SimDeviceMemory::Keyboard()
{
    std::shared_ptr<SimDeviceMemory> memory(new SimDeviceMemory);
    constexpr size_t kKeys = SimKeyboardKeys::kCount;
    memory->Area(SimRegion::Info) = InfoRecord(0x505B, kKeys, 56, 0, 0, 0, 0); // 7168 macro bytes
    // Five 26-byte records: light, then the repeat, lock and rollover flags
    // (bytes 19 to 21), polling rate (22) and custom group (25).
    std::vector<uint8_t> settings(512, 0);
    for (size_t profile = 0; profile < 5; ++profile) {
        // Keyboard records are 26 bytes apart, so the five of them take bytes 0 to 129.
        const size_t record = profile * 26;
        // Keyboard modes are 1 to 5, where the mouse uses 0 to 4.
        PutLight(settings, record, static_cast<uint8_t>(profile + 1));
        settings[record + 22] = 3;
        settings[record + 25] = static_cast<uint8_t>(profile);
    }
    settings[0] = 0;
    memory->Area(SimRegion::Settings) = settings;
    std::vector<uint8_t> keys(kTableLength, 0);
    std::vector<uint8_t> map(kTableLength, 0);
    // Each key takes three bytes in KeyTable and one byte in KeyMap, both indexed by key number;
    // the KeyMap byte holds the key's framePosition.
    for (size_t key = 0; key < kKeys; ++key) {
        const SimKeyboardKey& row = SimKeyboardKeys::kKeys[key];
        keys[3 * key] = row.type;
        keys[3 * key + 1] = row.param1;
        keys[3 * key + 2] = row.param2;
        map[key] = row.framePosition;
    }
    memory->Area(SimRegion::KeyTable) = keys;
    memory->Area(SimRegion::KeyMap) = map;
    // Each bank a colour ramp over the frame positions, told apart by green.
    std::vector<uint8_t> colours(kColourBanks * kTableLength, 0);
    for (size_t bank = 0; bank < kColourBanks; ++bank)
        for (size_t position = 0; position < kKeys; ++position) {
            // Each bank is 512 bytes with three bytes per position. Bank 2, position 10 therefore
            // lands at 1054 and holds (10, 50, 245).
            uint8_t* rgb = colours.data() + bank * kTableLength + 3 * position;
            rgb[0] = static_cast<uint8_t>(position);
            rgb[1] = static_cast<uint8_t>(25 * bank);
            rgb[2] = static_cast<uint8_t>(255 - position);
        }
    memory->Area(SimRegion::KeyColours) = colours;
    memory->Area(SimRegion::Macro).assign(7168, 0);
    memory->Area(SimRegion::Status) = std::vector<uint8_t>(kStatusLength, 0);
    memory->Set(SimRegion::Status, 0, {0x50, 0x01, 0x01, 0x00, 0x01, 0x00});
    memory->Area(SimRegion::LightFrame).assign(kTableLength, 0);
    return memory;
}

std::shared_ptr<SimDeviceMemory> SimDeviceMemory::MousePad()
{
    std::shared_ptr<SimDeviceMemory> memory(new SimDeviceMemory);
    // The pad fills only four regions. Its KeyTable, KeyMap, KeyColours, Macro and Recoil areas
    // stay empty, so any read or write of non-zero length there fails.
    memory->Area(SimRegion::Info) = InfoRecord(0x1004, 0, 0, 0, 0, 0, 0);
    std::vector<uint8_t> settings(512, 0);
    PutLight(settings, 0, 2);
    memory->Area(SimRegion::Settings) = settings;
    memory->Area(SimRegion::Status) = std::vector<uint8_t>(kStatusLength, 0);
    memory->Area(SimRegion::LightFrame).assign(kTableLength, 0);
    return memory;
}

std::vector<uint8_t>& SimDeviceMemory::Area(SimRegion region)
{
    // Takes no lock. The factories call it before the memory is shared, and the other methods call
    // it while holding lock_. The region's enum value indexes areas_ directly.
    return areas_[static_cast<size_t>(region)];
}

const std::vector<uint8_t>& SimDeviceMemory::Area(SimRegion region) const
{
    return areas_[static_cast<size_t>(region)];
}

size_t SimDeviceMemory::Size(SimRegion region) const
{
    std::lock_guard guard(lock_);
    return Area(region).size();
}

std::vector<uint8_t> SimDeviceMemory::Get(SimRegion region, size_t offset, size_t length) const
{
    std::lock_guard guard(lock_);
    const std::vector<uint8_t>& area = Area(region);
    // Get clips instead of failing: offset 50 with length 10 on the 56-byte status area gives 6
    // bytes, and an offset at or past the end gives none.
    if (offset >= area.size())
        return {};
    const size_t end = offset + std::min(length, area.size() - offset);
    return std::vector<uint8_t>(area.begin() + static_cast<ptrdiff_t>(offset),
                                area.begin() + static_cast<ptrdiff_t>(end));
}

bool SimDeviceMemory::Set(SimRegion region, size_t offset, const std::vector<uint8_t>& bytes)
{
    return Write(region, offset, bytes.size(), bytes.data());
}

bool SimDeviceMemory::Read(SimRegion region, size_t offset, size_t length, uint8_t* out) const
{
    std::lock_guard guard(lock_);
    const std::vector<uint8_t>& area = Area(region);
    // Read is all or nothing: offset 50 with length 10 on 56 bytes fails and copies nothing. The
    // check compares length with the room left instead of adding offset + length, so a huge length
    // cannot wrap around. An offset equal to the size with length 0 succeeds.
    if (offset > area.size() || length > area.size() - offset)
        return false;
    if (length > 0)
        std::memcpy(out, area.data() + offset, length);
    return true;
}

bool SimDeviceMemory::Write(SimRegion region, size_t offset, size_t length, const uint8_t* data)
{
    // The listener is copied under the lock and called after the block ends. It therefore runs
    // without lock_ held and may call back into this memory, which matters because std::mutex is
    // not recursive.
    std::function<void()> listener;
    {
        std::lock_guard guard(lock_);
        std::vector<uint8_t>& area = Area(region);
        if (offset > area.size() || length > area.size() - offset)
            return false;
        // An empty write succeeds without copying data or calling the listener.
        if (length == 0)
            return true;
        std::memcpy(area.data() + offset, data, length);
        // Only regions that IsKeptRegion accepts notify the listener; writes anywhere else change
        // bytes without notice.
        if (IsKeptRegion(region))
            listener = listener_;
    }
    if (listener)
        listener();
    return true;
}

void SimDeviceMemory::SetChangeListener(std::function<void()> listener)
{
    std::lock_guard guard(lock_);
    // Replaces any earlier listener. An empty function stops notifications, because Write only
    // calls a non-empty copy.
    listener_ = std::move(listener);
}

bool SimDeviceMemory::HostLighting() const
{
    std::lock_guard guard(lock_);
    return hostLighting_;
}

void SimDeviceMemory::SetHostLighting(bool on)
{
    std::lock_guard guard(lock_);
    hostLighting_ = on;
}

bool SimDeviceMemory::ImageValid(SimRegion region) const
{
    std::lock_guard guard(lock_);
    const std::vector<uint8_t>& image = Area(region);
    // Reads a little-endian 16-bit word at a byte offset; the checks below keep every use inside
    // the image.
    auto word = [&](size_t at) { return static_cast<size_t>(image[at] | (image[at + 1] << 8)); };
    // The image starts with 0xAA 0x55, then a total-length word at byte 2 and an entry-count word
    // at byte 4. The entry offset table starts at byte 16.
    if (image.size() < 16 || image[0] != 0xAA || image[1] != 0x55)
        return false;
    const size_t total = word(2);
    const size_t entries = word(4);
    // The total must fit within the area and hold the offset table: 3 entries need 16 + 6 = 22
    // bytes.
    if (total < 16 || total > image.size() || 16 + 2 * entries > total)
        return false;
    for (size_t entry = 0; entry < entries; ++entry) {
        const size_t at = word(16 + 2 * entry);
        // Each entry has a 4-byte head whose first word counts the 4-byte items that follow it. An
        // entry at 22 with count 2 needs 22 + 4 + 8 = 34 bytes within the total. The at + 4 test
        // comes first so that word(at) reads inside the total.
        if (at + 4 > total || at + 4 + 4 * word(at) > total)
            return false;
    }
    return true;
}
