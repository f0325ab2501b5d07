// The keyboard's key table, macros and per-key colour banks.
#include "models/keyboard/CKestrelKeyboardDevice.h"

#include "base/Trace.h"
#include "device/light/LightEffects.h"
#include "models/DeviceMacros.h"
#include "models/keyboard/KeyboardKeyTable.h"
#include "profiles/CKeyboardProfiledata.h"

#include <algorithm>

namespace {

// The DeviceMacros failure value, returned by the macro steps when the keyboard cannot be used.
constexpr int kDownloadFailed = DeviceMacros::kFailed;

} // namespace

std::vector<int> CKestrelKeyboardDevice::GetMacroRecords()
{
    // Before the first read no key has a device key yet.
    if (!keyTableRead_ && CommandReady())
        ReadInfoAndKeys();
    // Only keys that have a device key make a macro count as used.
    return DeviceMacros::Used(KeyAssignments(), kPageKeys, DeviceMacros::Count(UserFolder()),
                              [this](size_t key) { return maps_.DeviceKey(static_cast<int>(key)) != KeyboardKeyMaps::kNone; });
}

KeyboardKeyMaps::KeyBytes CKestrelKeyboardDevice::WrittenKeyBytes()
{
    // Every page key starts with its factory row from the key table and takes the assignment's
    // bytes where the profile has one.
    KeyboardKeyMaps::KeyBytes bytes{};
    const std::vector<KeyAssignmentEntry>& assignments = KeyAssignments();
    const size_t macros = DeviceMacros::Count(UserFolder());
    std::vector<int> used;
    for (size_t key = 0; key < bytes.size(); ++key) {
        const KeyboardKeyRow& row = KeyboardKeyTable::kRows[key];
        bytes[key] = {row.type, row.param1, row.param2};
        if (key < assignments.size()) {
            // The used list grows over the loop, so each assignment is translated knowing the
            // macros of the keys before it.
            const KeyAssignment assignment = DeviceMacros::ForDevice(assignments[key], macros, used);
            bytes[key] = {assignment.type, assignment.param1, assignment.param2};
        }
    }
    return bytes;
}

bool CKestrelKeyboardDevice::KeysPlayMacros()
{
    // Unlike GetMacroRecords, every key counts here, including keys without a device key.
    return !DeviceMacros::Used(KeyAssignments(), kPageKeys, DeviceMacros::Count(UserFolder()),
                               [](size_t) { return true; })
                .empty();
}

int CKestrelKeyboardDevice::WriteKeyAssignments(int bank, const std::vector<KeyAssignmentEntry>& assignments)
{
    if (!CommandReady())
        return 0;
    // The table is written whole from the one read: before that read, a write
    // would put zeros on every key the page does not show.
    if (!keyTableRead_ && (ReadInfoAndKeys() != kResultOk || !keyTableRead_))
        return 0;
    KeyboardKeyMaps::Image table{};
    const size_t valid = static_cast<size_t>(KeyCount()) * 3;
    // Only the bytes the keyboard's key count covers are copied; the rest of the image stays zero.
    std::copy_n(keyTable_.begin(), valid, table.begin());

    const size_t macros = DeviceMacros::Count(UserFolder());
    std::vector<int> used;
    for (int key = 0; key < kPageKeys && static_cast<size_t>(key) < assignments.size(); ++key) {
        const int deviceKey = maps_.DeviceKey(key);
        // Keys without a device key, or whose 3-byte slot lies past the valid bytes, are skipped:
        // device key 5 uses bytes 15 to 17 and needs at least 18 valid bytes.
        if (deviceKey == KeyboardKeyMaps::kNone || static_cast<size_t>(deviceKey) * 3 + 3 > valid)
            continue;
        const KeyAssignment assignment = DeviceMacros::ForDevice(assignments[static_cast<size_t>(key)], macros, used);
        uint8_t* slot = table.data() + 3 * deviceKey;
        slot[0] = assignment.type;
        slot[1] = assignment.param1;
        slot[2] = assignment.param2;
    }
    if (!CommandReady())
        return 0;
    DeviceProtocol& channel = Driver().CommandChannel();
    int written = channel.BeginTransfer();
    if (written == kResultOk)
        written = channel.WriteKeyTable(table.data(), static_cast<unsigned>(bank));
    if (written == kResultOk) {
        // The cache takes the new table only after the device accepted it, before the transfer is
        // ended.
        keyTable_ = table;
        written = channel.EndTransfer();
    }
    return written;
}

int CKestrelKeyboardDevice::WriteKeyLights(int bank)
{
    // The profile's current assignments are written into the given bank.
    return WriteKeyAssignments(bank, KeyAssignments());
}

int CKestrelKeyboardDevice::MacroImage(const std::vector<int>& usedMacros, std::vector<uint8_t>& image)
{
    if (!CommandReady())
        return kDownloadFailed;
    return DeviceMacros::Image(UserFolder(), usedMacros, kMacroCapacity, image);
}

int CKestrelKeyboardDevice::WriteMacros(const std::vector<int>& usedMacros)
{
    std::vector<uint8_t> image;
    const int prepared = MacroImage(usedMacros, image);
    // An empty image with no error while keys still play macros is reported as a failure rather
    // than sending nothing.
    if (prepared == 0 && image.empty() && KeysPlayMacros()) {
        // Sending nothing would leave the keys playing what the memory held before.
        Trace("keyboard: keys play macros, but none of them has a device key");
        return kDownloadFailed;
    }
    if (prepared != 0 || image.empty())
        return prepared;
    if (!CommandReady())
        return kDownloadFailed;
    DeviceProtocol& channel = Driver().CommandChannel();
    int result = channel.BeginTransfer();
    if (result == kResultOk)
        result = channel.WriteMacroMemory(image.data(), image.size());
    if (result == kResultOk)
        result = channel.EndTransfer();
    // A missing reply counts as a failed download; other errors are passed on as they are.
    return result == kResultOk ? 0 : (result == kResultNoReply ? kDownloadFailed : result);
}

// Per-key colours.

int CKestrelKeyboardDevice::CustomGroup() const
{
    const int group = Driver().LightState().customGroup;
    // Any group outside the ten custom groups gives -1, which every custom-colour step treats as
    // no group.
    return CKeyboardProfiledata::IsCustomGroup(group) ? group : -1;
}

std::vector<CustomLightColor> CKestrelKeyboardDevice::CustomColours() const
{
    // Returns a copy taken under the light lock, since the light thread reads the list too.
    std::lock_guard guard(Driver().LightLock());
    return customColours_;
}

std::array<uint8_t, CKestrelKeyboardDevice::kImageLength>
CKestrelKeyboardDevice::BankImage(const std::vector<CustomLightColor>& colours) const
{
    std::array<uint8_t, kImageLength> image{};
    // Each page key's colour goes at 3 × its LED position: position 4 fills bytes 12, 13 and 14.
    // Keys without a position and bytes past the list stay zero.
    for (int key = 0; key < kPageKeys && static_cast<size_t>(key) < colours.size(); ++key) {
        const int position = maps_.LedPosition(key);
        if (position == KeyboardKeyMaps::kNone)
            continue;
        const CustomLightColor& colour = colours[static_cast<size_t>(key)];
        image[3 * static_cast<size_t>(position)] = colour.red;
        image[3 * static_cast<size_t>(position) + 1] = colour.green;
        image[3 * static_cast<size_t>(position) + 2] = colour.blue;
    }
    return image;
}

int CKestrelKeyboardDevice::ReadKeyColourBanks()
{
    if (!CommandReady() || KeyCount() == 0)
        return 0;
    CKeyboardProfiledata& profile = KeyboardProfile();
    DeviceProtocol& channel = Driver().CommandChannel();
    // The intensity comes from the current brightness level scaled by 255/256: a level of 128
    // gives 127.
    const auto intensity =
        static_cast<uint8_t>(LightEffects::Level(Driver().LightState().brightness) * 255 / 256);
    int read = 0;
    for (int bank = 0; bank < kColourBanks; ++bank) {
        std::array<uint8_t, kImageLength> image{};
        if (channel.ReadKeyColours(image.data(), static_cast<size_t>(KeyCount()) * 3, static_cast<unsigned>(bank),
                                   kBankSize) != kResultOk) {
            Trace("keyboard: colour bank %d not read", bank);
            continue;
        }
        // The profile's stored colours are the starting point, so keys without an LED position
        // keep theirs.
        std::vector<CustomLightColor> colours = profile.GetCustomLightColors(bank, kPageKeys);
        for (int key = 0; key < kPageKeys; ++key) {
            const int position = maps_.LedPosition(key);
            if (position == KeyboardKeyMaps::kNone)
                continue;
            const uint8_t* rgb = image.data() + 3 * position;
            colours[static_cast<size_t>(key)] = {rgb[0], rgb[1], rgb[2], intensity};
        }
        profile.SetCustomLightColors(colours, bank);
        ++read;
    }
    // The profile is saved only when at least one bank was read.
    if (read > 0)
        SaveProfile();
    return read > 0 ? kResultOk : 0;
}

int CKestrelKeyboardDevice::SetCustomKeyColour(int led)
{
    return SetCustomKeyColours({led});
}

int CKestrelKeyboardDevice::SetCustomKeyColours(const std::vector<int>& leds)
{
    const int group = CustomGroup();
    // Colours are set only with a custom group chosen and the light mode at 20.
    if (group < 0 || Driver().LightState().mode != kModeCustom)
        return 0;
    // With the off-colour option on, every selected LED gets black.
    const std::array<uint32_t, 3> picked = customOffColour_ ? std::array<uint32_t, 3>{} : PickedColour();
    const auto intensity = LightEffects::Level(Driver().LightState().brightness);
    std::vector<CustomLightColor> colours;
    {
        std::lock_guard guard(Driver().LightLock());
        // LEDs outside 0 to 169 are ignored; the list copy is taken inside the lock and stored
        // outside it.
        for (int led : leds)
            if (led >= 0 && led < kLeds)
                customColours_[static_cast<size_t>(led)] = {static_cast<uint8_t>(picked[0]),
                                                            static_cast<uint8_t>(picked[1]),
                                                            static_cast<uint8_t>(picked[2]), intensity};
        colours = customColours_;
    }
    Driver().WakeLightThread();
    return StoreCustomColours(std::move(colours));
}

int CKestrelKeyboardDevice::StoreCustomColours(std::vector<CustomLightColor> colours)
{
    const int group = CustomGroup();
    if (group < 0)
        return 0;
    CKeyboardProfiledata& profile = KeyboardProfile();
    // The colours and the group are saved in the profile before the bank is written.
    profile.SetCustomLightColors(colours, group);
    profile.SetCustomLightGroup(group);
    SaveProfile();
    return WriteCustomGroupBank();
}

bool CKestrelKeyboardDevice::LoadCustomGroup(int group)
{
    if (group < 0 || group >= kColourBanks)
        return false;
    // The profile is read before the lock is taken, so only the swap happens under it.
    std::vector<CustomLightColor> colours = KeyboardProfile().GetCustomLightColors(group, kPageKeys);
    {
        std::lock_guard guard(Driver().LightLock());
        customColours_ = std::move(colours);
    }
    Driver().WakeLightThread();
    return true;
}

int CKestrelKeyboardDevice::ShowCustomGroup()
{
    // The bank is written only when the group's colours were loaded.
    return LoadCustomGroup(CustomGroup()) ? WriteGroupBank(CustomGroup()) : 0;
}

void CKestrelKeyboardDevice::ShowCustomLightGroup(int group)
{
    // The lighting page's choice, before the light state takes it.
    if (LoadCustomGroup(group))
        WriteGroupBank(group);
}

int CKestrelKeyboardDevice::WriteCustomGroupBank()
{
    return WriteGroupBank(CustomGroup());
}

int CKestrelKeyboardDevice::WriteGroupBank(int group)
{
    // Nothing is sent without a group of the ten, any keys or a ready channel. The image comes
    // from the current custom list, so the group's colours must be loaded first, as
    // ShowCustomGroup and ShowCustomLightGroup do.
    if (group < 0 || group >= kColourBanks || KeyCount() == 0 || !CommandReady())
        return 0;
    const std::array<uint8_t, kImageLength> image = BankImage(CustomColours());
    return Driver().CommandChannel().WriteKeyColours(image.data(), static_cast<size_t>(KeyCount()) * 3,
                                                     static_cast<unsigned>(group), kBankSize);
}
