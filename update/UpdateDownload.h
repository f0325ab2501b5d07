#pragma once

#include "base/WorkerThread.h"
#include "update/HttpClient.h"
#include "ui/WindowHandle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// One file to fetch for a row of the update list.
struct DownloadJob {
    int row = -1;          // the catalogue row
    std::string url;       // absolute and allowed (ResolveDownloadUrl)
    std::string typeCode;  // names the file
    int64_t size = -1;     // the answer's "size", -1 when it gave none
    std::string sha256;    // the answer's "sha256", empty when it gave none
    std::string folder;    // where the file goes, with a trailing '/'
};

struct DownloadOutcome {
    bool ok = false;
    std::string file;    // the finished file
    std::string failure; // why there is none
};

// The largest file taken when the answer gives no "size".
constexpr int64_t kMaxDownloadBytes = 512LL * 1024 * 1024;

// Where an answer's "path" points: an absolute address, or one relative to
// the service's base address. `refusal` says why there is none: it cannot be
// read, or it is neither https nor plain http to this machine.
struct DownloadAddress {
    std::string url;
    std::string refusal;
};
DownloadAddress ResolveDownloadUrl(const std::string& baseUrl, const std::string& path);

// The finished file's name: the type code and the extension of the address's
// last path segment, both reduced to letters and digits; a missing extension
// or ".exe" gives ".bin".
std::string DownloadFileName(const std::string& typeCode, const std::string& url);

// Fetches the job's file on `client`, on the calling thread. The bytes go to
// a file made for this download alone in the job's folder (0600, never
// executable) and become the finished file only when the answer was 200, its
// length is its Content-Length and the answer's "size", and its SHA-256 the
// answer's "sha256"; otherwise nothing is left behind. `percent` hears the
// share received whenever it changes. Traces "update: GET URL -> STATUS BYTES
// sha256 HEX" or "... -> failed: REASON".
DownloadOutcome DownloadUpdate(HttpClient& client, const DownloadJob& job, const std::function<void(int)>& percent);

// Runs one download at a time on a thread of its own and posts its progress
// (UpdateMessages::kDownloadProgress) and its end (kDownloadDone) to a window.
class UpdateDownloader {
public:
    static constexpr int kStopTimeoutMs = 2000;

    UpdateDownloader(ui::WindowHandle window, HttpClient::Options options = HttpClient::Options::FromEnvironment());
    ~UpdateDownloader();
    UpdateDownloader(const UpdateDownloader&) = delete;
    UpdateDownloader& operator=(const UpdateDownloader&) = delete;

    bool Start(DownloadJob job);
    // Cancels a download in progress (its file goes) and waits for the thread.
    void Stop();
    bool IsRunning() const { return thread_.IsRunning(); }

private:
    ui::WindowHandle window_;
    HttpClient::Options options_;
    std::shared_ptr<HttpClient> client_;
    WorkerThread thread_;
};
