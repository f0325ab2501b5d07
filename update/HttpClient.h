#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// What one request came to.
struct HttpResult {
    // -1: refused before any connection was tried (bad method, empty URL);
    // otherwise the body bytes kept (Request: copied into the buffer, at most
    // its capacity; Fetch: handed to the sink).
    int64_t bytes = 0;
    // The request reached the server: a connection was made and the request
    // written. False means the service was never reached.
    bool sent = false;
    // The status of the answer; 0 when none arrived.
    long status = 0;
    // The answer's Content-Length; -1 when it gave none.
    int64_t contentLength = -1;
    // Why the exchange did not end with a whole answer; empty when it did.
    std::string failure;
};

// The one piece of the program that speaks HTTP, on libcurl: one blocking
// request at a time on the calling thread, no cookies, no persistent
// connection. Peers are verified against the system's CA store (or the file
// in VELTRANE_UPDATE_CA_FILE) with TLS 1.2 or later; the proxy comes from
// http_proxy, https_proxy and no_proxy. Only http and https are spoken, and
// plain http only to this machine (loopback): an answer anyone on the way may
// change must not decide what the program downloads.
//
// Cancel() may come from any thread: it ends the request in any phase (name
// lookup, connect, send, receive) within a few milliseconds, and every later
// request of this client at once, until ResetCancel().
class HttpClient {
public:
    struct Options {
        std::string userAgent = "WinHTTP Client/1.0";
        // Connecting, the name lookup included.
        long connectTimeoutMs = 60000;
        // Sending or receiving: a transfer that moves nothing for this long ends.
        long stallTimeoutMs = 30000;
        // Replaces the system's CA store when set.
        std::string caFile;

        // The defaults with VELTRANE_UPDATE_CA_FILE.
        static Options FromEnvironment();
    };

    // The error codes LastError() gives besides libcurl's own.
    static constexpr uint32_t kErrorBadMethod = 87;
    static constexpr uint32_t kErrorEmptyUrl = 3;
    // The URL's scheme or host is not allowed (see above).
    static constexpr uint32_t kErrorRefusedUrl = 0x10000;
    static constexpr uint32_t kErrorCancelled = 0x10001;

    explicit HttpClient(Options options = Options::FromEnvironment());
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The update query: `method` GET or POST in any case, sent upper-case,
    // with a form content type and the service's media type in Accept, the
    // body as given (Content-Length its size). No redirects. The body of any
    // answer, whatever its status, is copied into `response`; reading stops
    // when it is full.
    HttpResult Request(std::string_view method, const std::string& url, std::span<const uint8_t> body,
                       std::span<uint8_t> response);

    // A download: GET, following at most 5 redirects to https addresses.
    // Only a 200 answer's body reaches `sink`, in pieces (false from the sink
    // ends the transfer); `progress` hears the bytes so far and the total (-1
    // while unknown). A body longer than maxBytes ends it.
    using Sink = std::function<bool(std::span<const uint8_t> piece)>;
    using Progress = std::function<void(int64_t received, int64_t total)>;
    HttpResult Fetch(const std::string& url, int64_t maxBytes, const Sink& sink, const Progress& progress = {});

    void Cancel();
    void ResetCancel();
    bool IsCancelled() const { return cancelled_.load(); }

    // The code of the last step that failed; not cleared by success.
    uint32_t LastError() const { return lastError_.load(); }

    // Why `url` may not be asked (empty when it may): not http or https, or
    // plain http to a host other than this machine.
    static std::string RefusalOf(const std::string& url);

private:
    struct Transfer;
    HttpResult Perform(Transfer& transfer);

    Options options_;
    // CURLM, for the client's whole life, so Cancel can always wake it.
    void* multi_ = nullptr;
    std::atomic<bool> cancelled_{false};
    std::atomic<uint32_t> lastError_{0};
};
