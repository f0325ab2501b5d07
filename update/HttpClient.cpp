/*
 * Request and Fetch each build a Transfer, an easy handle plus the state its write callback fills,
 * and set the options of their kind. Perform then applies the shared rules: the URL check, the
 * cancel check, timeouts and TLS. It drives the handle through the client's single multi handle,
 * polling so that Cancel can wake it. IntoBuffer copies an answer into the caller's buffer.
 * IntoSink passes only a 200 body to the sink and enforces the size limit. The results are
 * gathered into HttpResult and lastError_.
 */
#include "update/HttpClient.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

constexpr const char* kFormType = "Content-Type: application/x-www-form-urlencoded";
// The service's media type, spelled as the service has always received it.
constexpr const char* kAccept = "Accept:application/prs.Kovra.v1+json";
constexpr long kMaxRedirects = 5;
// How long one wait for the sockets lasts; Cancel wakes it earlier.
constexpr int kPollMs = 1000;

// libcurl's global setup runs once per process, however many clients are made.
void InitialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlParts {
    std::string scheme;
    std::string host;
    bool ok = false;
};

// Splits the address with libcurl's URL parser. ok is set only when both a scheme and a host come
// out.
UrlParts SplitUrl(const std::string& url)
{
    UrlParts parts;
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return parts;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        parts.scheme = scheme;
        parts.host = host;
        parts.ok = true;
    }
    // curl_free accepts null, so both pieces are freed whichever lookup failed.
    curl_free(scheme);
    curl_free(host);
    return parts;
}

bool IsLoopback(std::string host)
{
    if (host == "localhost")
        return true;
    // A bracketed IPv6 host such as "[::1]" is unwrapped to "::1" and tested as an address.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
        in6_addr address{};
        return inet_pton(AF_INET6, host.c_str(), &address) == 1 && IN6_IS_ADDR_LOOPBACK(&address);
    }
    in_addr address{};
    // Any IPv4 address whose first byte is 127 counts, for example 127.0.0.2. Among names, only
    // the literal "localhost" counts; no other name is resolved.
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

} // namespace

// One easy handle with what its callbacks fill in.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    std::string url;
    curl_slist* headers = nullptr;
    // Request: the caller's buffer.
    std::span<uint8_t> buffer;
    // Fetch: where the body goes.
    const Sink* sink = nullptr;
    const Progress* progress = nullptr;
    int64_t maxBytes = 0;

    // Bytes copied into the buffer or accepted by the sink. For Request it is also the offset of
    // the next copy.
    int64_t received = 0;
    std::string stopReason; // set when a callback ended the transfer
    bool bufferFull = false;

    ~Transfer()
    {
        curl_slist_free_all(headers);
        if (easy)
            curl_easy_cleanup(easy);
    }

    // Example: with a buffer of 100, 90 already received and a piece of 30, 10 bytes are copied
    // and 0 is returned. libcurl then ends the transfer with a write error, which Request clears.
    static size_t IntoBuffer(char* data, size_t size, size_t count, void* self)
    {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t length = size * count;
        const size_t room = transfer.buffer.size() - static_cast<size_t>(transfer.received);
        const size_t taken = std::min(length, room);
        std::memcpy(transfer.buffer.data() + transfer.received, data, taken);
        transfer.received += static_cast<int64_t>(taken);
        if (taken < length) {
            // Full: the rest is not read.
            transfer.bufferFull = true;
            return 0;
        }
        return length;
    }

    static size_t IntoSink(char* data, size_t size, size_t count, void* self)
    {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t length = size * count;
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        // The status is checked on every piece, so no body of a non-200 answer ever reaches the
        // sink. A 404 page, for example, stops at its first piece with "status 404".
        if (status != 200) {
            transfer.stopReason = "status " + std::to_string(status);
            return 0;
        }
        // The limit is tested before the piece is handed on, so the sink never gets more than
        // maxBytes in all.
        if (transfer.received + static_cast<int64_t>(length) > transfer.maxBytes) {
            transfer.stopReason = "larger than " + std::to_string(transfer.maxBytes) + " bytes";
            return 0;
        }
        if (!(*transfer.sink)({reinterpret_cast<const uint8_t*>(data), length})) {
            transfer.stopReason = "the file cannot be written";
            return 0;
        }
        // received grows only after the sink has accepted the piece.
        transfer.received += static_cast<int64_t>(length);
        if (transfer.progress && *transfer.progress) {
            // libcurl gives -1 when the answer has no Content-Length.
            curl_off_t total = -1;
            curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
            (*transfer.progress)(transfer.received, total);
        }
        return length;
    }
};

HttpClient::Options HttpClient::Options::FromEnvironment()
{
    Options options;
    if (const char* caFile = std::getenv("VELTRANE_UPDATE_CA_FILE"))
        options.caFile = caFile;
    return options;
}

HttpClient::HttpClient(Options options) : options_(std::move(options))
{
    InitialiseCurl();
    // If this fails, multi_ stays null, and every Request and Fetch reports "libcurl cannot be
    // started".
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient()
{
    if (multi_)
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::Cancel()
{
    // The flag is set before the wakeup, so the loop sees it when its poll returns.
    cancelled_.store(true);
    if (multi_)
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::ResetCancel()
{
    // Nothing else clears the flag, so the client refuses all requests until this is called.
    cancelled_.store(false);
}

std::string HttpClient::RefusalOf(const std::string& url)
{
    const UrlParts parts = SplitUrl(url);
    if (!parts.ok)
        return "the address cannot be read";
    if (parts.scheme == "https")
        return {};
    if (parts.scheme != "http")
        return "the scheme " + parts.scheme + " is not spoken";
    if (!IsLoopback(parts.host))
        return "plain http to " + parts.host + ", which is not this machine";
    return {};
}

HttpResult HttpClient::Request(std::string_view method, const std::string& url, std::span<const uint8_t> body,
                               std::span<uint8_t> response)
{
    HttpResult result;
    // The comparison ignores case, so "post" and "Get" are accepted.
    const bool post = curl_strequal(std::string(method).c_str(), "POST");
    const bool get = curl_strequal(std::string(method).c_str(), "GET");
    if (!post && !get) {
        // These early refusals set bytes to -1 and never create a handle.
        lastError_ = kErrorBadMethod;
        result.bytes = -1;
        result.failure = "the method is neither GET nor POST";
        return result;
    }
    if (url.empty()) {
        lastError_ = kErrorEmptyUrl;
        result.bytes = -1;
        result.failure = "no address";
        return result;
    }
    Transfer transfer;
    transfer.easy = curl_easy_init();
    // The Transfer destructor frees the easy handle and headers on every return path.
    if (!multi_ || !transfer.easy) {
        result.bytes = -1;
        result.failure = "libcurl cannot be started";
        return result;
    }
    transfer.buffer = response;
    CURL* easy = transfer.easy;
    transfer.headers = curl_slist_append(transfer.headers, kFormType);
    transfer.headers = curl_slist_append(transfer.headers, kAccept);
    // libcurl would otherwise wait for a 100 answer before larger bodies.
    transfer.headers = curl_slist_append(transfer.headers, "Expect:");
    if (get) {
        // A GET always carries a Content-Length, "Content-Length: 0" when there is no body.
        const std::string length = "Content-Length: " + std::to_string(body.size());
        transfer.headers = curl_slist_append(transfer.headers, length.c_str());
        // The custom verb keeps the request a GET even though a body is set through POSTFIELDS.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "GET");
        if (!body.empty())
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
        else
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // Never read as a C string: the size says how much goes.
        static const uint8_t kNothing = 0;
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.empty() ? &kNothing : body.data());
    }
    // A POST always gets an explicit size, so the body is not measured as a C string.
    if (!body.empty() || post)
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    transfer.url = url;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    // The query follows no redirects; a 3xx answer is returned as it is.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::IntoBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    result = Perform(transfer);
    result.bytes = transfer.received;
    // A full buffer is the whole of what the caller takes.
    if (transfer.bufferFull)
        result.failure.clear();
    return result;
}

HttpResult HttpClient::Fetch(const std::string& url, int64_t maxBytes, const Sink& sink, const Progress& progress)
{
    HttpResult result;
    Transfer transfer;
    transfer.easy = curl_easy_init();
    if (!multi_ || !transfer.easy) {
        result.bytes = -1;
        result.failure = "libcurl cannot be started";
        return result;
    }
    transfer.sink = &sink;
    transfer.progress = &progress;
    transfer.maxBytes = maxBytes;
    CURL* easy = transfer.easy;
    transfer.url = url;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Redirects are followed only to https addresses, at most kMaxRedirects times.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // libcurl refuses the answer early when its Content-Length announces more than the limit.
    // IntoSink enforces the limit when no length is announced.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::IntoSink);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    result = Perform(transfer);
    result.bytes = transfer.received;
    // A non-200 answer with an empty body never calls IntoSink, so the status is checked here as
    // well.
    if (result.failure.empty() && result.status != 200)
        result.failure = "status " + std::to_string(result.status);
    return result;
}

HttpResult HttpClient::Perform(Transfer& transfer)
{
    HttpResult result;
    CURL* easy = transfer.easy;
    // The check covers the first address; redirects are limited to https separately.
    if (const std::string refusal = RefusalOf(transfer.url); !refusal.empty()) {
        lastError_ = kErrorRefusedUrl;
        result.failure = refusal;
        return result;
    }
    // A cancelled client refuses before the handle joins the multi handle.
    if (cancelled_.load()) {
        lastError_ = kErrorCancelled;
        result.failure = "cancelled";
        return result;
    }
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, options_.userAgent.c_str());
    // No signals are used for timeouts, as libcurl requires for use from several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Cancelling must not wait for a name lookup still running.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    // The connection is closed after each transfer, so none carries over to the next request.
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // The stall time is rounded up to whole seconds, at least 1: 30000 ms gives 30 s, 1500 gives
    // 2, and 0 gives 1. Less than one byte per second for that long ends the transfer.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, (options_.stallTimeoutMs + 999) / 1000));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // TLS 1.2 is the lowest version accepted.
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!options_.caFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
        // With the path cleared, only the given file supplies CA certificates.
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }

    CURLM* multi = static_cast<CURLM*>(multi_);
    curl_multi_add_handle(multi, easy);
    CURLcode code = CURLE_OK;
    bool finished = false;
    while (!finished) {
        // The flag is checked on each pass. curl_multi_wakeup from Cancel cuts the poll short, so
        // this is reached within moments.
        if (cancelled_.load()) {
            code = CURLE_ABORTED_BY_CALLBACK;
            transfer.stopReason = "cancelled";
            break;
        }
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            // A failure of the multi handle is reported as CURLE_FAILED_INIT.
            code = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued))
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                code = message->data.result;
                finished = true;
            }
        if (!finished)
            curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
    }
    // The handle leaves the multi handle on every path. Its cleanup is left to the Transfer.
    curl_multi_remove_handle(multi, easy);

    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    long requestSize = 0;
    curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestSize);
    curl_off_t length = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    result.status = status;
    // The request counts as sent when request bytes were written or any status arrived.
    result.sent = requestSize > 0 || status != 0;
    result.contentLength = length;
    if (code != CURLE_OK || !finished) {
        lastError_ = transfer.stopReason == "cancelled" ? kErrorCancelled : static_cast<uint32_t>(code);
        // A callback's own reason wins over libcurl's text. For example, the write error IntoSink
        // causes is reported as "status 404".
        result.failure = !transfer.stopReason.empty() ? transfer.stopReason : curl_easy_strerror(code);
    }
    return result;
}
