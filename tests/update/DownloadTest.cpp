/*
 * Checks DownloadUpdate against a local HTTPS UpdateServer whose answers come from a JSON scenario
 * keyed by path. Each case serves a file entry, downloads it into a temporary folder and looks at
 * the outcome, the folder's contents and the trace line. A failed download must leave the folder
 * empty, and a good one must leave one file named by the type code, readable and writable only by
 * its owner. The last two tests check how download addresses and file names are derived, with no
 * server involved.
 */
#include "tests/device/TraceCapture.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScopedEnv.h"
#include "tests/update/UpdateServer.h"
#include "update/Sha256.h"
#include "update/UpdateDownload.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace updatetest;

constexpr const char* kFirmware = "firmware image";

// The hex digest that cases announce and that the trace line must show.
std::string Sha256Of(const std::string& text)
{
    Sha256 digest;
    digest.Add({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    return digest.Hex();
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// A size of -1 and an empty sha256 announce nothing, so neither is checked.
struct Fetch {
    const char* name;
    Json::Value file;   // the server's scenario entry for /files/fw.hex
    int64_t size;       // the answer's "size"
    std::string sha256; // the answer's "sha256"
    std::string failure; // empty: the download succeeds
};

Json::Value FileEntry(const std::string& text, int status = 200)
{
    Json::Value entry;
    entry["text"] = text;
    entry["status"] = status;
    return entry;
}

Json::Value Redirect(const std::string& to)
{
    Json::Value entry;
    entry["redirect"] = to;
    return entry;
}

// Returns a copy of entry with one more key, such as length or repeat.
Json::Value With(Json::Value entry, const char* key, const Json::Value& value)
{
    entry[key] = value;
    return entry;
}

class DownloadTest : public ::testing::Test {
protected:
    // The defaults announce no size and no hash; the type code MS names the downloaded file.
    DownloadJob Job(int64_t size = -1, std::string sha256 = {}, const std::string& path = "/files/fw.hex")
    {
        DownloadJob job;
        job.row = 0;
        job.url = server.Origin() + path;
        job.typeCode = "MS";
        job.size = size;
        job.sha256 = std::move(sha256);
        job.folder = folder.path();
        return job;
    }
    void Serve(const Json::Value& file, const std::string& path = "/files/fw.hex")
    {
        Json::Value scenario;
        scenario["files"][path] = file;
        server.SetScenario(scenario);
    }

    // The environment members come first, so they are set before the server and client are made
    // and restored only after both are gone; no_proxy keeps every request off any proxy.
    ScopedEnv noProxy{"no_proxy", "*"};
    ScopedEnv caFile{"VELTRANE_UPDATE_CA_FILE", CertPath("ca.pem")};
    UpdateServer server;
    TempFolder folder;
    HttpClient client;
};

class FetchCase : public DownloadTest, public ::testing::WithParamInterface<Fetch> {};

TEST_P(FetchCase, KeepsOnlyTheAnnouncedFile)
{
    const Fetch& c = GetParam();
    Serve(c.file);
    TraceCapture trace;
    const DownloadOutcome outcome = DownloadUpdate(client, Job(c.size, c.sha256), {});
    EXPECT_EQ(outcome.failure, c.failure);
    if (!c.failure.empty()) {
        EXPECT_FALSE(outcome.ok);
        // A failed download must not leave a partial file behind.
        EXPECT_TRUE(FilesIn(folder.path()).empty()) << "nothing left behind";
        EXPECT_TRUE(trace.Contains("update: GET " + server.Origin() + "/files/fw.hex -> failed: " + c.failure + "\n"))
            << trace.Text();
        return;
    }
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.file, folder / "MS.hex");
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"MS.hex"});
    std::ifstream file(outcome.file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), kFirmware);
    struct stat info{};
    ASSERT_EQ(stat(outcome.file.c_str(), &info), 0);
    // Permission bits only, without the file type bits: owner read and write.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // 14 is the byte length of kFirmware.
    EXPECT_TRUE(trace.Contains("update: GET " + server.Origin() + "/files/fw.hex -> 200 14 sha256 " +
                               Sha256Of(kFirmware) + "\n"))
        << trace.Text();
}

// cut_short has the server claim a length of 20 for 14 bytes; redirect_to_plain_http shows that a
// redirect to http is refused.
INSTANTIATE_TEST_SUITE_P(
    Files, FetchCase,
    ::testing::Values(
        Fetch{"good", FileEntry(kFirmware), 14, Sha256Of(kFirmware), ""},
        Fetch{"good_without_size_or_hash", FileEntry(kFirmware), -1, "", ""},
        Fetch{"bad_hash", FileEntry(kFirmware), 14, Sha256Of("another image"),
              "sha256 " + Sha256Of(kFirmware) + " where the service said " + Sha256Of("another image")},
        Fetch{"other_size", FileEntry(kFirmware), 15, "", "14 bytes where the service said 15"},
        Fetch{"larger_than_announced", FileEntry(kFirmware), 10, "", "Maximum file size exceeded"},
        Fetch{"cut_short", With(FileEntry(kFirmware), "length", 20), -1, "", "Transferred a partial file"},
        Fetch{"not_found", FileEntry(kFirmware, 404), -1, "", "status 404"},
        Fetch{"redirect_to_plain_http", Redirect("http://127.0.0.1:1/files/fw.hex"), -1, "",
              "Unsupported protocol"}),
    CaseName());

TEST_F(DownloadTest, HttpsRedirectsAreFollowedUpToFive)
{
    Json::Value scenario;
    // /hop0 to /hop5 each redirect to the next and /hop6 serves the file: from /hop1 that is five
    // redirects, from /hop0 six.
    for (int hop = 0; hop < 6; ++hop)
        scenario["files"]["/hop" + std::to_string(hop)] = Redirect("{base}/hop" + std::to_string(hop + 1));
    scenario["files"]["/hop6"] = FileEntry(kFirmware);
    server.SetScenario(scenario);
    EXPECT_TRUE(DownloadUpdate(client, Job(-1, {}, "/hop1"), {}).ok) << "five redirects";
    const DownloadOutcome six = DownloadUpdate(client, Job(-1, {}, "/hop0"), {});
    EXPECT_FALSE(six.ok);
    EXPECT_NE(six.failure.find("redirects"), std::string::npos) << six.failure;
    // Only the file from the successful /hop1 download remains; its URL has no extension, hence
    // .bin.
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"MS.bin"});
}

TEST_F(DownloadTest, ProgressRisesToAHundred)
{
    // 1000 bytes repeated 200 times are 200000, the size announced, so the percentages have a
    // known total.
    Serve(With(FileEntry(std::string(1000, 'x')), "repeat", 200));
    std::vector<int> seen;
    ASSERT_TRUE(DownloadUpdate(client, Job(200000), [&](int percent) { seen.push_back(percent); }).ok);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // No two equal neighbours means each percentage is reported once.
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "each share once";
    EXPECT_EQ(seen.back(), 100);
}

TEST_F(DownloadTest, CancelLeavesNothing)
{
    // The server sends part of the body and then stalls, so the download ends only by
    // cancellation.
    Serve(With(FileEntry(std::string(1000, 'x')), "stall", 3600));
    std::thread canceller([&] {
        // The first half has arrived and sits in the file being made.
        while (FilesIn(folder.path()).empty() || std::filesystem::file_size(folder / FilesIn(folder.path())[0]) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        client.Cancel();
    });
    const DownloadOutcome outcome = DownloadUpdate(client, Job(), {});
    canceller.join();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.failure, "cancelled");
    EXPECT_TRUE(FilesIn(folder.path()).empty());
}

TEST(DownloadAddress, PathsAgainstTheBase)
{
    const std::string base = "https://updates.example.org/api/";
    struct Row {
        std::string path;
        std::string url;
    };
    const Row rows[] = {
        {"files/MS.bin", "https://updates.example.org/api/files/MS.bin"},
        {"/files/MS.bin", "https://updates.example.org/files/MS.bin"},
        {"https://cdn.example.org/MS.bin", "https://cdn.example.org/MS.bin"},
        {"http://127.0.0.1:8080/MS.bin", "http://127.0.0.1:8080/MS.bin"},
        {"http://cdn.example.org/MS.bin", ""},
        {"ftp://cdn.example.org/MS.bin", ""},
        {"file:///etc/passwd", ""},
        {"", ""},
    };
    for (const Row& row : rows) {
        const DownloadAddress address = ResolveDownloadUrl(base, row.path);
        EXPECT_EQ(address.url, row.url) << row.path;
        // A refusal reason is given exactly when no URL is.
        EXPECT_EQ(address.refusal.empty(), !row.url.empty()) << row.path << ": " << address.refusal;
    }
    EXPECT_EQ(ResolveDownloadUrl("", "files/MS.bin").url, "") << "relative without a base";
}

TEST(DownloadAddress, FileNames)
{
    // The extension comes from the last path segment without the query, lower-cased; .EXE, a
    // missing extension or an over-long one become .bin.
    EXPECT_EQ(DownloadFileName("AP", "https://h/x/Setup.EXE"), "AP.bin");
    EXPECT_EQ(DownloadFileName("AP", "https://h/x/veltrane-2.4.tar.gz"), "AP.gz");
    EXPECT_EQ(DownloadFileName("MS", "https://h/f/fw.HEX?name=a.exe"), "MS.hex");
    EXPECT_EQ(DownloadFileName("K31", "https://h/f/image"), "K31.bin");
    // Escapes cannot form a path: a.b%2F..%2Fc keeps only 2fc after its last dot, and ../KB loses
    // its path part to become KB.
    EXPECT_EQ(DownloadFileName("KB", "https://h/f/a.b%2F..%2Fc"), "KB.2fc");
    EXPECT_EQ(DownloadFileName("../KB", "https://h/f/a.toolongextension"), "KB.bin");
}

} // namespace
