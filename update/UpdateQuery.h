#pragma once

#include "update/HttpClient.h"
#include "update/UpdateInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

// The exchange with the update service: one POST of a form to the base
// address + "updates" per catalogue row, answered by a JSON object.

// The application key of a row: "NULL" when its current version is 0, else
// brand, version kind, model code, type name and key suffix joined by "_".
std::string BuildAppKey(const UpdateEntry& entry);

// The program's version as one number: its dotted form without the dots
// (2.3.0.2 gives 2302). VersionNumberOf reads any such text; anything but
// digits and dots gives 0.
int32_t ReadAppVersion();
int32_t VersionNumberOf(std::string_view dotted);

// A form value with every byte but letters, digits and "-._~" written as %XX
// (a blank is %20).
std::string FormValue(std::string_view text);

// The form: app_key, then version in lower-case hexadecimal for a device
// row and in decimal for the application row.
std::string QueryBody(const std::string& appKey, int32_t localVersion, bool isDevice);

// Reads an answer into `info`: "path", "name", "version_name" and "version"
// as strings, "device_id" as an integer, "size" as a non-negative integer and
// "sha256" as 64 hexadecimal digits; a member of another type counts as
// absent. Sets the versions and the status as the row's kind asks (a device's
// "version" is hexadecimal, the application's decimal). False, with `info`
// unchanged, when the text is not a JSON object.
bool ReadUpdateAnswer(std::string_view text, int32_t localVersion, bool isDevice, UpdateInfo& info);

// The base address with "updates" appended ("" when there is no base).
std::string QueryUrl(const std::string& baseUrl);

struct QueryResult {
    UpdateInfo info;
    bool reached = false; // the request reached the service
};

// One row's exchange on `client`: builds the form, posts it, reads the
// answer (at most 102400 bytes). Without a base address nothing is sent.
// Traces "update: POST URL BODY -> STATUS BYTES" or "... -> no link: REASON".
QueryResult QueryUpdate(HttpClient& client, const std::string& baseUrl, const std::string& appKey,
                        int32_t localVersion, bool isDevice);
