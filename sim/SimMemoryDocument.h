#pragma once

#include "sim/SimDeviceMemory.h"

#include <array>
#include <json/value.h>
#include <string>
#include <string_view>

// The memory a simulated device keeps across a power cycle as one JSON
// document: the product's name under "product" and each kept area as
// lower-case hex under its name ("info", "settings", "key-table",
// "key-map", "key-colours", "macro", "recoil"); areas the product does not
// have are left out.
class SimMemoryDocument {
public:
    struct Area {
        const char* name;
        SimRegion region;
    };
    static constexpr std::array<Area, 7> kAreas = {{{"info", SimRegion::Info},
                                                    {"settings", SimRegion::Settings},
                                                    {"key-table", SimRegion::KeyTable},
                                                    {"key-map", SimRegion::KeyMap},
                                                    {"key-colours", SimRegion::KeyColours},
                                                    {"macro", SimRegion::Macro},
                                                    {"recoil", SimRegion::Recoil}}};

    // The kept area of that name, or nullptr.
    static const Area* FindArea(std::string_view name);

    static Json::Value ToJson(const SimDeviceMemory& memory, std::string_view product);
    // Loads the document into memory when it fits the product: its name, the
    // product id in its device information, every area the product has, each
    // of the size the memory has, and no other. Otherwise memory stays as it
    // was and `why` says what did not fit.
    static bool Load(const Json::Value& document, std::string_view product, SimDeviceMemory& memory,
                     std::string& why);
};
