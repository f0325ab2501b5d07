#pragma once

#include "device/catalogue/UpdateCatalogue.h"

#include <cstdint>
#include <string>

// One row of the update catalogue as the settings window is given it: the
// row and the local version found for it (the device's version number, 0
// when that device is not open; the program's version in the last row).
struct UpdateEntry {
    UpdateCatalogueRow row;
    int32_t currentVersion = 0;

    bool IsDevice() const { return row.versionKind != 0; }
};

// What the program knows about one catalogue row after asking the service.
struct UpdateInfo {
    int status = 0;      // the list row's status: 1 a newer version exists, 7 up to date
    int deviceId = 0;    // "device_id" of the answer
    std::string name;    // the row's display name
    std::string currentVersion;
    std::string versionName; // "version_name" of the answer
    std::string newVersion;
    std::string downloadPath; // "path" of the answer
    std::string localFile;
    // Optional members of the answer a download is checked against: the
    // file's length in bytes (-1: not given) and its SHA-256 in hexadecimal
    // (empty: not given).
    int64_t size = -1;
    std::string sha256;
};
