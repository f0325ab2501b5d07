/*
 * Builds the form each catalogue row posts to the update service and reads the JSON answer into an
 * UpdateInfo. QueryUpdate ties the steps together: it derives the address from the base, encodes
 * the app key and local version with FormValue, posts them on the caller's HttpClient into a fixed
 * buffer and passes the bytes received to ReadUpdateAnswer. The local version is written in
 * hexadecimal for a device row and in decimal for the application row, and the answer's "version"
 * is read back in the same base before the two are compared.
 */
#include "update/UpdateQuery.h"

#include "base/JsonFile.h"
#include "base/JsonRead.h"
#include "base/Trace.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <vector>

namespace {

// Size of the zero-filled buffer an answer is received into.
constexpr size_t kAnswerCapacity = 102400;
// A SHA-256 digest is 32 bytes, two hexadecimal digits each.
constexpr size_t kSha256Digits = 64;

// A member that is a string; anything else reads as empty.
std::string StringMember(const Json::Value& answer, std::string_view key)
{
    const Json::Value& value = JsonMember(answer, key);
    return value.isString() ? value.asString() : std::string();
}

// Digits of `base` from the start of the text until the first other
// character, as the service's "version" has always been read; 0 when none.
uint32_t LeadingNumber(std::string_view text, int base)
{
    // from_chars leaves value untouched when it finds no digit or the number overflows, so both
    // give 0; "12.5" in base 10 gives 12, "0x10" in base 16 gives 0.
    uint32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, base);
    return value;
}

// Empty text passes; the caller checks the length first.
bool IsHexDigits(std::string_view text)
{
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Callers pass 32-bit values, which fit the 32-byte buffer in every format used here.
std::string Format(const char* format, long long value)
{
    char text[32];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

} // namespace

std::string BuildAppKey(const UpdateEntry& entry)
{
    if (entry.currentVersion == 0)
        return "NULL";
    return std::string(entry.row.brand) + "_" + std::to_string(entry.row.versionKind) + "_" + entry.row.modelCode +
           "_" + entry.row.typeName + "_" + std::to_string(kUpdateKeySuffix);
}

int32_t VersionNumberOf(std::string_view dotted)
{
    std::string digits;
    for (char c : dotted) {
        if (c == '.')
            continue;
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return 0;
        digits += c;
    }
    int32_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

int32_t ReadAppVersion()
{
    return VersionNumberOf(VELTRANE_VERSION);
}

std::string FormValue(std::string_view text)
{
    // Bytes of 0x80 and above are each escaped, so a two-byte UTF-8 letter becomes two %XX groups.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        }
    }
    return encoded;
}

std::string QueryBody(const std::string& appKey, int32_t localVersion, bool isDevice)
{
    // The device number goes through uint32_t, so 258 is sent as "102" without padding and -1 as
    // "ffffffff"; the application row's 2302 is sent as "2302".
    const std::string version = isDevice ? Format("%llx", static_cast<uint32_t>(localVersion))
                                         : Format("%lld", localVersion);
    return "app_key=" + FormValue(appKey) + "&version=" + FormValue(version);
}

bool ReadUpdateAnswer(std::string_view text, int32_t localVersion, bool isDevice, UpdateInfo& info)
{
    const Json::Value answer = ParseJsonText(text);
    // Returning here, before any member is written, is what leaves `info` unchanged.
    if (!answer.isObject())
        return false;
    info.downloadPath = StringMember(answer, "path");
    info.name = StringMember(answer, "name");
    info.versionName = StringMember(answer, "version_name");
    const std::string version = StringMember(answer, "version");
    // For a device this stays "V" plus the raw text; the application row replaces it with
    // "version_name" below.
    info.newVersion = "V" + version;
    const Json::Value& deviceId = JsonMember(answer, "device_id");
    info.deviceId = deviceId.isIntegral() ? JsonToInt(deviceId) : 0;
    const Json::Value& size = JsonMember(answer, "size");
    // A negative or non-integer "size" becomes -1, the value meaning not given.
    info.size = size.isIntegral() && !size.isBool() && size.asLargestInt() >= 0 ? size.asLargestInt() : -1;
    const std::string sha256 = StringMember(answer, "sha256");
    // Anything but exactly 64 hexadecimal digits is dropped as absent; upper-case digits are
    // stored in lower case.
    info.sha256 = sha256.size() == kSha256Digits && IsHexDigits(sha256) ? Lower(sha256) : std::string();

    int64_t offered = 0;
    // Device example: local 258 (0x102) against an answer "0103" reads 259, so the status is 1;
    // the padded current version is "V0102".
    if (isDevice) {
        offered = LeadingNumber(version, 16);
        info.currentVersion = Format("V%04llx", static_cast<uint32_t>(localVersion));
    } else {
        offered = LeadingNumber(version, 10);
        info.currentVersion = Format("V%lld", localVersion);
        info.newVersion = info.versionName;
    }
    // Compared as the signed 32-bit numbers the service means.
    info.status = static_cast<int32_t>(static_cast<uint32_t>(offered)) > localVersion ? 1 : 7;
    return true;
}

std::string QueryUrl(const std::string& baseUrl)
{
    // An empty result is what QueryUpdate takes as no service set.
    return baseUrl.empty() ? std::string() : baseUrl + "updates";
}

QueryResult QueryUpdate(HttpClient& client, const std::string& baseUrl, const std::string& appKey,
                        int32_t localVersion, bool isDevice)
{
    QueryResult result;
    const std::string url = QueryUrl(baseUrl);
    const std::string body = QueryBody(appKey, localVersion, isDevice);
    if (url.empty()) {
        Trace("update: POST (none) %s -> no link: no update service address is set", body.c_str());
        return result;
    }
    std::vector<uint8_t> buffer(kAnswerCapacity, 0);
    const HttpResult answer =
        client.Request("POST", url, {reinterpret_cast<const uint8_t*>(body.data()), body.size()}, buffer);
    // Any HTTP status counts as reached; a 500 with a non-JSON body leaves `info` at its defaults,
    // with an empty name.
    result.reached = answer.sent;
    if (!answer.sent) {
        Trace("update: POST %s %s -> no link: %s", url.c_str(), body.c_str(), answer.failure.c_str());
        return result;
    }
    Trace("update: POST %s %s -> %ld %lld", url.c_str(), body.c_str(), answer.status,
          static_cast<long long>(answer.bytes));
    const std::string_view text(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(answer.bytes));
    // The result is not checked: an unreadable answer leaves `info` default, and the worker then
    // puts the row's placeholder in its place.
    ReadUpdateAnswer(text, localVersion, isDevice, result.info);
    return result;
}
