/*
 * Converts a simulated device's memory regions to and from a JSON object keyed by the names in
 * kAreas, each region stored as a hex string. ToJson writes only regions of nonzero size. Load
 * checks the whole document before touching memory: object shape, product name, every area present
 * and of the exact size, and the first two info bytes matching. Only then does it write all areas,
 * so a document that fails leaves memory as it was.
 */
#include "sim/SimMemoryDocument.h"

#include "base/HexDigit.h"
#include "base/JsonRead.h"

#include <optional>
#include <vector>

namespace {

std::string Hex(const std::vector<uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * bytes.size());
    for (uint8_t byte : bytes) {
        // Example: the byte 0x3A becomes "3a".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

std::optional<std::vector<uint8_t>> Bytes(const std::string& hex)
{
    // A text of odd length, such as "abc", cannot be whole bytes.
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes(hex.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexDigitValue(hex[2 * i]);
        const int low = HexDigitValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // Example: "3a" gives high 3 and low 10, which is 0x3A.
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return bytes;
}

} // namespace

const SimMemoryDocument::Area* SimMemoryDocument::FindArea(std::string_view name)
{
    for (const Area& area : kAreas)
        if (name == area.name)
            return &area;
    return nullptr;
}

Json::Value SimMemoryDocument::ToJson(const SimDeviceMemory& memory, std::string_view product)
{
    Json::Value document(Json::objectValue);
    document["product"] = std::string(product);
    for (const Area& area : kAreas)
        if (memory.Size(area.region) > 0)
            document[area.name] = Hex(memory.Get(area.region));
    return document;
}

bool SimMemoryDocument::Load(const Json::Value& document, std::string_view product, SimDeviceMemory& memory,
                             std::string& why)
{
    if (!document.isObject()) {
        why = "not a JSON object";
        return false;
    }
    if (JsonText(document, "product") != product) {
        why = "\"product\" is not \"" + std::string(product) + "\"";
        return false;
    }
    std::vector<std::pair<SimRegion, std::vector<uint8_t>>> areas;
    for (const Area& area : kAreas) {
        const Json::Value& value = JsonMember(document, area.name);
        const size_t size = memory.Size(area.region);
        if (size == 0) {
            // An area the product lacks must be missing or null in the document.
            if (!value.isNull()) {
                why = std::string("the product has no \"") + area.name + "\"";
                return false;
            }
            continue;
        }
        // A value that is not a string fails the same way as bad hex.
        const auto bytes = value.isString() ? Bytes(value.asString()) : std::nullopt;
        if (!bytes || bytes->size() != size) {
            why = std::string("\"") + area.name + "\" is not " + std::to_string(size) + " bytes of hex";
            return false;
        }
        areas.emplace_back(area.region, *bytes);
    }
    // The document must describe this product, not another one's memory
    // renamed.
    const std::vector<uint8_t> identity = memory.Get(SimRegion::Info, 0, 2);
    for (const auto& [region, bytes] : areas)
        if (region == SimRegion::Info && (bytes.size() < 2 || bytes[0] != identity.at(0) || bytes[1] != identity.at(1))) {
            why = "its device information names another product";
            return false;
        }
    // Reached only when every area has passed, so memory is never left half-loaded.
    for (const auto& [region, bytes] : areas)
        memory.Set(region, 0, bytes);
    return true;
}
