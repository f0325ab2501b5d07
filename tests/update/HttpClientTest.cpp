/*
 * Exercises HttpClient::Request against a local UpdateServer and checks what reaches the wire,
 * which calls are refused before any connection, certificate checks, proxy use taken from the
 * environment, reading into a fixed buffer, per-client error codes and cancellation. Each test
 * builds a server, sets a scenario where it needs an answer, and sends through a client that
 * trusts the test CA. It then compares the returned HttpResult with the requests the server
 * recorded. The fixture unsets the proxy variables and bypasses proxies for every host, so
 * requests go straight to the server unless a test sets them again.
 */
#include "tests/support/CaseName.h"
#include "tests/support/ScopedEnv.h"
#include "tests/update/UpdateServer.h"
#include "update/HttpClient.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace updatetest;

// Views the string's characters without a trailing zero byte, so a body built this way sends
// exactly text.size() bytes; the span borrows text, which must outlive the request.
std::span<const uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string Text(const std::vector<uint8_t>& buffer, const HttpResult& result)
{
    // Clamps a negative result.bytes to 0: refused calls report -1, which would otherwise become a
    // huge size_t length; with the clamp it reads as an empty string.
    return std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(std::max<int64_t>(0, result.bytes)));
}

HttpClient::Options TestOptions()
{
    HttpClient::Options options;
    // Options left at their defaults do not reach the server, as SystemStoreDoesNotKnowTheTestCa
    // shows; this CA file is what lets requests to the test server succeed.
    options.caFile = CertPath("ca.pem");
    return options;
}

// Every request of these tests goes straight to the server.
class HttpClientTest : public ::testing::Test {
protected:
    // A no_proxy of "*" bypasses proxies for every host, and both proxy variables are unset, so a
    // proxy configured on the test machine cannot carry these requests.
    ScopedEnv noProxy{"no_proxy", "*"};
    ScopedEnv httpProxy{"http_proxy", std::nullopt};
    ScopedEnv httpsProxy{"https_proxy", std::nullopt};
    // 1024 zero bytes is room for every answer except in ReadingStopsAtCapacity; the zero fill
    // lets ClosedPortIsNotReached see that nothing was written.
    std::vector<uint8_t> buffer = std::vector<uint8_t>(1024, 0);
};

TEST_F(HttpClientTest, PostSendsOneHeaderPerLineAndExactlyTheBody)
{
    UpdateServer server;
    server.SetScenario(AnswerScenario("KOVRA_1_RD40M2B_MS_1", "{\"name\": \"MS\"}"));
    HttpClient client(TestOptions());
    const std::string body = "app_key=KOVRA_1_RD40M2B_MS_1&version=104";
    // The lowercase method is accepted; the server records it below as "POST".
    const HttpResult result = client.Request("post", server.Base() + "updates", Bytes(body), buffer);
    EXPECT_TRUE(result.sent);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(Text(buffer, result), "{\"name\": \"MS\"}");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["method"].asString(), "POST");
    EXPECT_EQ(requests[0]["target"].asString(), "/api/updates");
    EXPECT_EQ(requests[0]["body"].asString(), body) << "no zero byte after the text";
    const std::string headers = requests[0]["headers"].asString();
    // The block ends at the one empty line the protocol asks for; every
    // header before it is whole.
    EXPECT_EQ(headers.find("\r\n\r\n"), headers.size() - 4) << headers;
    // Content-Length 40 is the byte count of body, the 40-character form string with no
    // terminator. Each header is searched together with its surrounding CRLFs, so a header glued
    // onto another line or split across two fails the check.
    EXPECT_NE(headers.find("\r\nContent-Length: 40\r\n"), std::string::npos) << headers;
    EXPECT_NE(headers.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos) << headers;
    EXPECT_NE(headers.find("\r\nAccept:application/prs.Kovra.v1+json\r\n"), std::string::npos) << headers;
    EXPECT_NE(headers.find("\r\nUser-Agent: WinHTTP Client/1.0\r\n"), std::string::npos) << headers;
}

TEST_F(HttpClientTest, EmptyPostSendsLengthZeroAndNoBody)
{
    UpdateServer server;
    server.SetScenario(AnswerScenario("", "{}"));
    HttpClient client(TestOptions());
    // An empty span still has to send "Content-Length: 0" and no body bytes.
    EXPECT_TRUE(client.Request("POST", server.Base() + "updates", {}, buffer).sent);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0]["headers"].asString().find("\r\nContent-Length: 0\r\n"), std::string::npos);
    EXPECT_EQ(requests[0]["body"].asString(), "");
}

// One call the client must refuse up front, with the bytes value and LastError code it has to
// report.
struct RefusedCall {
    const char* name;
    const char* method;
    const char* url;
    int64_t bytes;
    uint32_t lastError;
};

class RefusedCallTest : public HttpClientTest, public ::testing::WithParamInterface<RefusedCall> {};

// Refused before anything is sent: nothing reaches even a listening server.
TEST_P(RefusedCallTest, NothingIsSent)
{
    const RefusedCall& c = GetParam();
    UpdateServer server("");
    HttpClient client(TestOptions());
    std::string url = c.url;
    // ORIGIN becomes this listening server's origin, so the PUT case aims at a live listener;
    // Requests() staying empty then shows the refusal happened before connecting.
    if (const size_t at = url.find("ORIGIN"); at != std::string::npos)
        url.replace(at, 6, server.Origin());
    const HttpResult result = client.Request(c.method, url, Bytes("a=b"), buffer);
    EXPECT_EQ(result.bytes, c.bytes);
    EXPECT_FALSE(result.sent);
    EXPECT_FALSE(result.failure.empty());
    EXPECT_EQ(client.LastError(), c.lastError);
    EXPECT_TRUE(server.Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, RefusedCallTest,
    ::testing::Values(RefusedCall{"put", "PUT", "ORIGIN/api/updates", -1, HttpClient::kErrorBadMethod},
                      RefusedCall{"empty_url", "POST", "", -1, HttpClient::kErrorEmptyUrl},
                      RefusedCall{"plain_http_elsewhere", "POST", "http://192.0.2.1/api/updates", 0,
                                  HttpClient::kErrorRefusedUrl},
                      RefusedCall{"other_scheme", "POST", "ftp://127.0.0.1/api/updates", 0,
                                  HttpClient::kErrorRefusedUrl},
                      RefusedCall{"unreadable_url", "POST", "http://[x/api", 0, HttpClient::kErrorRefusedUrl}),
    CaseName());

TEST_F(HttpClientTest, ClosedPortIsNotReached)
{
    HttpClient client(TestOptions());
    // Connecting to a loopback port where nothing listens fails, so the call is not sent and
    // LastError is nonzero.
    const HttpResult result = client.Request(
        "POST", "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/api/updates", Bytes("a=b"), buffer);
    EXPECT_EQ(result.bytes, 0);
    EXPECT_FALSE(result.sent);
    EXPECT_EQ(buffer[0], 0) << "the buffer says nothing of it";
    EXPECT_NE(client.LastError(), 0u);
}

struct Certificate {
    const char* name;
    const char* file;
    bool accepted;
};

class CertificateTest : public HttpClientTest, public ::testing::WithParamInterface<Certificate> {};

TEST_P(CertificateTest, OnlyAVerifiedPeerIsSpokenTo)
{
    const Certificate& c = GetParam();
    // The server presents the named certificate; only the one issued by the test CA for this host
    // is accepted, and a rejected handshake leaves no recorded request.
    UpdateServer server(c.file);
    server.SetScenario(AnswerScenario("*", "{}"));
    HttpClient client(TestOptions());
    const HttpResult result = client.Request("POST", server.Base() + "updates", Bytes("app_key=x"), buffer);
    EXPECT_EQ(result.sent, c.accepted) << result.failure;
    EXPECT_EQ(server.Requests().size(), c.accepted ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Certificates, CertificateTest,
                         ::testing::Values(Certificate{"signed_for_this_host", "server", true},
                                           Certificate{"self_signed", "selfsigned", false},
                                           Certificate{"expired", "expired", false},
                                           Certificate{"other_host", "othername", false}),
                         CaseName());

TEST_F(HttpClientTest, SystemStoreDoesNotKnowTheTestCa)
{
    UpdateServer server;
    // Default Options carry no caFile.
    HttpClient client(HttpClient::Options{});
    EXPECT_FALSE(client.Request("POST", server.Base() + "updates", Bytes("a=b"), buffer).sent);
}

TEST_F(HttpClientTest, AnyStatusGivesItsBody)
{
    UpdateServer server;
    // A fresh client for each status; the body is returned for error statuses too, not only for
    // 200.
    for (int status : {404, 500}) {
        server.SetScenario(AnswerScenario("*", "gone", status));
        HttpClient client(TestOptions());
        const HttpResult result = client.Request("POST", server.Base() + "updates", Bytes("app_key=x"), buffer);
        EXPECT_EQ(result.status, status);
        EXPECT_EQ(Text(buffer, result), "gone");
    }
}

TEST_F(HttpClientTest, ReadingStopsAtCapacity)
{
    UpdateServer server;
    server.SetScenario(AnswerScenario("*", std::string(5000, 'x')));
    HttpClient client(TestOptions());
    // A 100-byte buffer against a 5000-byte answer: reading stops when the buffer is full, bytes
    // is 100, and this is not reported as a failure.
    std::vector<uint8_t> small(100, 0);
    const HttpResult result = client.Request("POST", server.Base() + "updates", Bytes("app_key=x"), small);
    EXPECT_EQ(result.bytes, 100);
    EXPECT_TRUE(result.failure.empty()) << result.failure;
    EXPECT_EQ(Text(small, result), std::string(100, 'x'));
}

TEST_F(HttpClientTest, LastErrorBelongsToItsClient)
{
    HttpClient failing(TestOptions());
    HttpClient other(TestOptions());
    // PUT is refused locally, so only failing's error code changes; other stays 0, which shows the
    // code is kept per instance.
    failing.Request("PUT", "http://127.0.0.1/", {}, buffer);
    EXPECT_EQ(failing.LastError(), HttpClient::kErrorBadMethod);
    EXPECT_EQ(other.LastError(), 0u);
}

TEST_F(HttpClientTest, ProxyFromTheEnvironmentCarriesThePlainRequest)
{
    UpdateServer proxy("");
    proxy.SetScenario(AnswerScenario("*", "{\"name\": \"via proxy\"}"));
    // http_proxy points at the second server, and no_proxy is unset again to undo the fixture's
    // bypass.
    ScopedEnv useProxy("http_proxy", proxy.Origin());
    ScopedEnv noBypass("no_proxy", std::nullopt);
    HttpClient client(TestOptions());
    // Nothing listens at the address itself: only the proxy can answer.
    const std::string url = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/api/updates";
    const HttpResult result = client.Request("POST", url, Bytes("app_key=x"), buffer);
    EXPECT_TRUE(result.sent) << result.failure;
    EXPECT_EQ(Text(buffer, result), "{\"name\": \"via proxy\"}");
    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The proxy receives the full URL as the request target, the absolute form HTTP uses for
    // requests sent through a proxy.
    EXPECT_TRUE(requests[0]["proxied"].asBool());
    EXPECT_EQ(requests[0]["target"].asString(), url);
}

TEST_F(HttpClientTest, CancelEndsAStalledRequestAndEveryLaterOne)
{
    UpdateServer server;
    Json::Value scenario = AnswerScenario("*", "{}");
    // A stall of 3600 keeps the answer from arriving within the test, so only Cancel can end the
    // request.
    scenario["queries"]["*"]["stall"] = 3600;
    server.SetScenario(scenario);
    HttpClient client(TestOptions());
    // Cancels only after the server has recorded the request, so Cancel lands while the client
    // waits for the answer, not before it sends.
    std::thread canceller([&] {
        while (server.Requests().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        client.Cancel();
    });
    const HttpResult stalled = client.Request("POST", server.Base() + "updates", Bytes("app_key=x"), buffer);
    canceller.join();
    // sent is true because the request reached the server; status is 0 because no answer arrived.
    EXPECT_TRUE(stalled.sent);
    EXPECT_EQ(stalled.status, 0);
    EXPECT_EQ(stalled.failure, "cancelled");
    EXPECT_EQ(client.LastError(), HttpClient::kErrorCancelled);

    // Cancellation persists: a later request is refused without reaching the server until
    // ResetCancel is called.
    const HttpResult later = client.Request("POST", server.Base() + "updates", Bytes("app_key=x"), buffer);
    EXPECT_FALSE(later.sent);
    EXPECT_EQ(server.Requests().size(), 1u);
    client.ResetCancel();
    // The stalling scenario is replaced so that the request after ResetCancel can complete.
    server.SetScenario(AnswerScenario("*", "{}"));
    EXPECT_TRUE(client.Request("POST", server.Base() + "updates", Bytes("app_key=x"), buffer).sent);
}

TEST_F(HttpClientTest, StalledAnswerEndsAfterTheStallTime)
{
    UpdateServer server;
    Json::Value scenario = AnswerScenario("*", "{}");
    scenario["queries"]["*"]["stall"] = 3600;
    server.SetScenario(scenario);
    HttpClient::Options options = TestOptions();
    // A 1000 ms stall timeout ends the read long before the 3600 stall; the request counts as sent
    // but gets no bytes and a failure text.
    options.stallTimeoutMs = 1000;
    HttpClient client(options);
    const HttpResult result = client.Request("POST", server.Base() + "updates", Bytes("app_key=x"), buffer);
    EXPECT_TRUE(result.sent);
    EXPECT_EQ(result.bytes, 0);
    EXPECT_FALSE(result.failure.empty());
}

} // namespace
