/*
 * Resolves and checks download addresses and picks a local file name for them. DownloadUpdate
 * streams a file into a private temporary file in the target folder and hashes it on the way. Only
 * when the status, length, announced size and hash all agree is the file synced and renamed into
 * place; otherwise the temporary file is removed. UpdateDownloader runs one such download on a
 * worker thread with its own HttpClient, posts progress and the outcome to the window, and cancels
 * the client and waits when stopped.
 */
#include "update/UpdateDownload.h"

#include "base/Trace.h"
#include "ui/WindowRegistry.h"
#include "update/Sha256.h"
#include "update/UpdateMessages.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxExtension = 8;

// Keeps only ASCII letters and digits, so "../a b" becomes "ab"; no separator or dot survives into
// a file name.
std::string LettersAndDigits(std::string_view text)
{
    std::string kept;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            kept += c;
    return kept;
}

// The path of an address; "" when it cannot be read.
std::string UrlPath(const std::string& url)
{
    std::string path;
    if (CURLU* handle = curl_url()) {
        char* part = nullptr;
        if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
            curl_url_get(handle, CURLUPART_PATH, &part, 0) == CURLUE_OK)
            path = part;
        curl_free(part);
        curl_url_cleanup(handle);
    }
    return path;
}

// Retries after EINTR and continues after short writes. A write of zero bytes counts as failure.
bool WriteAll(int fd, std::span<const uint8_t> piece)
{
    size_t done = 0;
    while (done < piece.size()) {
        const ssize_t n = write(fd, piece.data() + done, piece.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Why a finished transfer is not the file the service announced; "" when it is.
std::string CheckDownload(const HttpResult& result, const DownloadJob& job, const std::string& sha256)
{
    // Checked in order: transport failure, status, announced length, the service's size, then the
    // hash. The first mismatch is the reason.
    if (!result.failure.empty())
        return result.failure;
    if (result.status != 200)
        return "status " + std::to_string(result.status);
    // Example: 900 bytes received where the answer announced 1000 gives "900 bytes of the 1000
    // announced".
    if (result.contentLength >= 0 && result.bytes != result.contentLength)
        return std::to_string(result.bytes) + " bytes of the " + std::to_string(result.contentLength) + " announced";
    if (job.size >= 0 && result.bytes != job.size)
        return std::to_string(result.bytes) + " bytes where the service said " + std::to_string(job.size);
    if (!job.sha256.empty() && sha256 != job.sha256)
        return "sha256 " + sha256 + " where the service said " + job.sha256;
    return {};
}

} // namespace

DownloadAddress ResolveDownloadUrl(const std::string& baseUrl, const std::string& path)
{
    DownloadAddress address;
    CURLU* handle = curl_url();
    if (!handle) {
        address.refusal = "the address cannot be read";
        return address;
    }
    char* resolved = nullptr;
    // A relative path is taken against the base; an absolute one replaces it.
    const bool ok = !path.empty() &&
                    (baseUrl.empty() || curl_url_set(handle, CURLUPART_URL, baseUrl.c_str(), 0) == CURLUE_OK) &&
                    curl_url_set(handle, CURLUPART_URL, path.c_str(), 0) == CURLUE_OK &&
                    curl_url_get(handle, CURLUPART_URL, &resolved, 0) == CURLUE_OK;
    if (ok)
        address.url = resolved;
    curl_free(resolved);
    curl_url_cleanup(handle);
    if (!ok) {
        address.refusal = "the path \"" + path + "\" is no address";
        return address;
    }
    // The resolved address is still checked, so plain http to a remote host is refused and url is
    // left empty.
    address.refusal = HttpClient::RefusalOf(address.url);
    if (!address.refusal.empty())
        address.url.clear();
    return address;
}

std::string DownloadFileName(const std::string& typeCode, const std::string& url)
{
    const std::string path = UrlPath(url);
    // With no '/', npos + 1 wraps to 0 and the whole path is the segment.
    const std::string segment = path.substr(path.find_last_of('/') + 1);
    const size_t dot = segment.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : LettersAndDigits(segment.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    // Examples: "Setup.EXE" gives "exe" and so "bin", "x.ZIP" gives "zip", "a.tar.gz" gives "gz",
    // and an extension of more than 8 characters also becomes "bin".
    if (extension.empty() || extension == "exe" || extension.size() > kMaxExtension)
        extension = "bin";
    std::string name = LettersAndDigits(typeCode);
    if (name.empty())
        name = "update";
    // Example: type "fw-2" with "pkg.zip" gives "fw2.zip".
    return name + "." + extension;
}

DownloadOutcome DownloadUpdate(HttpClient& client, const DownloadJob& job, const std::function<void(int)>& percent)
{
    DownloadOutcome outcome;
    std::string temporary = job.folder + LettersAndDigits(job.typeCode) + ".download-XXXXXX";
    // mkostemp replaces the XXXXXX and creates the file exclusively. It sits in the target folder,
    // so the later rename stays on one file system. O_CLOEXEC keeps the descriptor out of started
    // programs.
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        outcome.failure = "no file can be made in " + job.folder;
        Trace("update: GET %s -> failed: %s", job.url.c_str(), outcome.failure.c_str());
        return outcome;
    }
    // Only the owner may read or write the file.
    fchmod(fd, S_IRUSR | S_IWUSR);
    Sha256 digest;
    int shown = -1;
    // A known size caps the transfer at exactly that size; otherwise kMaxDownloadBytes applies.
    const int64_t limit = job.size >= 0 ? job.size : kMaxDownloadBytes;
    const HttpResult result = client.Fetch(
        job.url, limit,
        [&](std::span<const uint8_t> piece) {
            digest.Add(piece);
            return WriteAll(fd, piece);
        },
        [&](int64_t received, int64_t total) {
            // Without a Content-Length, the job's size serves as the total. Example: 250 of 1000
            // gives 25, and percent is called only when that number changes.
            if (total < 0)
                total = job.size;
            const int now = total > 0 ? static_cast<int>(std::clamp<int64_t>(received * 100 / total, 0, 100)) : 0;
            if (now != shown && percent)
                percent(now);
            shown = now;
        });
    // The hash covers exactly the bytes the sink accepted.
    const std::string sha256 = digest.Hex();
    outcome.failure = CheckDownload(result, job, sha256);
    // fsync runs only for a file that passed the checks. close always runs, and a failing close
    // also discards the file.
    bool kept = outcome.failure.empty() && fsync(fd) == 0;
    kept = close(fd) == 0 && kept;
    const std::string file = job.folder + DownloadFileName(job.typeCode, job.url);
    // rename replaces any file that already has that name.
    if (kept && rename(temporary.c_str(), file.c_str()) != 0) {
        kept = false;
        outcome.failure = "the file cannot be named " + file;
    } else if (!kept && outcome.failure.empty()) {
        outcome.failure = "the file cannot be written";
    }
    if (!kept) {
        // The temporary file is removed on every failure after it was made.
        unlink(temporary.c_str());
        Trace("update: GET %s -> failed: %s", job.url.c_str(), outcome.failure.c_str());
        return outcome;
    }
    outcome.ok = true;
    outcome.file = file;
    Trace("update: GET %s -> %ld %lld sha256 %s", job.url.c_str(), result.status,
          static_cast<long long>(result.bytes), sha256.c_str());
    return outcome;
}

UpdateDownloader::UpdateDownloader(ui::WindowHandle window, HttpClient::Options options)
    : window_(window), options_(std::move(options))
{
}

UpdateDownloader::~UpdateDownloader()
{
    Stop();
}

bool UpdateDownloader::Start(DownloadJob job)
{
    // One download at a time: any earlier one is cancelled and waited for first.
    Stop();
    // Each start gets a fresh client, so an earlier Cancel does not carry over. The worker holds
    // its own reference, so the client outlives a Stop that times out.
    client_ = std::make_shared<HttpClient>(options_);
    const ui::WindowHandle window = window_;
    return thread_.Start(
        [client = client_, window, job = std::move(job)](const StopEvent&, ThreadGate&) {
            const auto row = static_cast<ui::WParam>(job.row);
            // The progress callback runs on the worker thread and only posts messages to the
            // window.
            auto outcome = std::make_shared<const DownloadOutcome>(DownloadUpdate(*client, job, [&](int percent) {
                ui::PostMessage(window, UpdateMessages::kDownloadProgress, row, percent);
            }));
            // The LParam carries the outcome's address, and the shared pointer is handed to
            // PostMessage with it.
            ui::PostMessage(window, UpdateMessages::kDownloadDone, row, reinterpret_cast<ui::LParam>(outcome.get()),
                            outcome);
        },
        kStopTimeoutMs);
}

void UpdateDownloader::Stop()
{
    if (client_)
        client_->Cancel();
    // After a timeout, the thread may still run; it holds its own client and its own copy of the
    // window handle.
    if (thread_.Stop(kStopTimeoutMs) == WorkerThread::StopResult::TimedOut)
        Trace("update: the download did not end within %d ms and is left to end on its own", kStopTimeoutMs);
    // Only this object's reference is dropped; a worker still running keeps the client alive.
    client_.reset();
}
