#pragma once

#include <string>
#include <vector>

// The shipped light preset document ("default_light.json" in the program's
// data folder): for each device kind, by its light preset index (keyboard 0,
// mouse 1, mouse pad 2, headset 3), the light modes in mode order and the
// names of its light areas. Read by the devices; never written.
//
//   { "DefaultLightName": [ [ { "LightName": "light_mode_wave",
//                               "visible": 1, "value": 0 }, ... ], ... ],
//     "AreaLightName":    [ [ { "LightName": ... }, ... ], ... ] }
struct LightPresetModes {
    std::vector<std::string> names; // language text ids
    std::vector<int> visible;       // 1: offered in the mode list
    std::vector<int> codes;         // what the device is sent for the mode
    std::vector<std::string> areaNames;
};

namespace LightPresetDocument {

constexpr const char* kFileName = "default_light.json";

// The lists of the kind at `presetIndex` in the document at `path`. A
// missing or unreadable document, or one without that kind, gives empty
// lists. Every element counts, so the positions stay the mode indices: one
// that is no object, or lacks a member, reads as an empty name, shown, code 0.
LightPresetModes Read(const std::string& path, int presetIndex);

// The custom effect names of the light configuration document (the user's
// "kovra_light.config": "LightInfo"[presetIndex][n]."LightName").
std::vector<std::string> CustomEffectNames(const std::string& path, int presetIndex);

} // namespace LightPresetDocument
