/*
 * Checks the update query: the app key built for each catalogue row, the program version with its
 * dots removed, the form body that is posted, how an answer text becomes an UpdateInfo, and a full
 * exchange with a local server. The parameterised suites run one case per table entry, each named
 * by CaseName. QueryExchange sets two environment variables and a trace capture before each
 * exchange. Its tests compare the server's request log and the trace lines with the expected form
 * and result.
 */
#include "tests/device/TraceCapture.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScopedEnv.h"
#include "tests/update/UpdateServer.h"
#include "update/UpdateQuery.h"

#include <gtest/gtest.h>

namespace {

using namespace updatetest;

// Pairs catalogue row `row` with a local version; `row` must be a valid index into
// kUpdateCatalogue.
UpdateEntry Entry(size_t row, int32_t version)
{
    return {kUpdateCatalogue[row], version};
}

TEST(UpdateQuery, AppKeysOfTheCatalogue)
{
    EXPECT_EQ(BuildAppKey(Entry(0, 0x104)), "KOVRA_1_RD40M2B_MS_1");
    EXPECT_EQ(BuildAppKey(Entry(2, 0x1)), "KOVRA_2_RD40K5C_1_K31_1");
    EXPECT_EQ(BuildAppKey(Entry(3, 2302)), "KOVRA_0_ALL_Veltrane Software_1");
    // Version 0 marks a device that is not open, and its key is "NULL" whatever the catalogue row
    // holds.
    EXPECT_EQ(BuildAppKey(Entry(1, 0)), "NULL") << "a device that is not open";
}

TEST(UpdateQuery, ProgramVersionWithoutDots)
{
    EXPECT_EQ(ReadAppVersion(), 2302);
    // Only dots are dropped: "1.0.2" gives 102, while any other non-digit, as in "-beta", and the
    // empty text give 0.
    EXPECT_EQ(VersionNumberOf("1.0.2"), 102);
    EXPECT_EQ(VersionNumberOf("1.0.2-beta"), 0);
    EXPECT_EQ(VersionNumberOf(""), 0);
}

struct Body {
    const char* name;
    std::string appKey;
    int32_t version;
    bool isDevice;
    std::string expected;
};

class QueryBodyTest : public ::testing::TestWithParam<Body> {};

TEST_P(QueryBodyTest, IsTheFormText)
{
    const Body& c = GetParam();
    EXPECT_EQ(QueryBody(c.appKey, c.version, c.isDevice), c.expected);
}

// Device versions go into the form in hexadecimal and the program's in decimal: 0x104 gives "104",
// 10 gives "a", 2302 gives "2302". The key is percent-encoded, so a space becomes %20 and reserved
// bytes and both UTF-8 bytes of é are escaped.
INSTANTIATE_TEST_SUITE_P(
    Bodies, QueryBodyTest,
    ::testing::Values(Body{"device_hex", "KOVRA_1_RD40M2B_MS_1", 0x104, true, "app_key=KOVRA_1_RD40M2B_MS_1&version=104"},
                      Body{"device_closed", "NULL", 0, true, "app_key=NULL&version=0"},
                      Body{"program_decimal", "KOVRA_0_ALL_Veltrane Software_1", 2302, false,
                           "app_key=KOVRA_0_ALL_Veltrane%20Software_1&version=2302"},
                      Body{"reserved_bytes", "a&b=c+d/é", 10, true, "app_key=a%26b%3Dc%2Bd%2F%C3%A9&version=a"}),
    CaseName());

struct Answer {
    const char* name;
    std::string text;
    int32_t localVersion;
    bool isDevice;
    int status;
    std::string currentVersion;
    std::string newVersion;
};

class AnswerTest : public ::testing::TestWithParam<Answer> {};

TEST_P(AnswerTest, GivesVersionsAndStatus)
{
    const Answer& c = GetParam();
    UpdateInfo info;
    ASSERT_TRUE(ReadUpdateAnswer(c.text, c.localVersion, c.isDevice, info));
    EXPECT_EQ(info.status, c.status);
    EXPECT_EQ(info.currentVersion, c.currentVersion);
    EXPECT_EQ(info.newVersion, c.newVersion);
}

// currentVersion is "V" plus the local version, as four hex digits for a device or in decimal for
// the program. newVersion is "V" plus the answered text, or version_name for the program. Status
// is 1 when the answered number is larger, else 7: "1a0beta" reads as 0x1a0 > 0x104, while "104",
// "new" and a numeric member give 7.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerTest,
    ::testing::Values(
        Answer{"device_newer", R"({"name":"MS","version":"0105"})", 0x104, true, 1, "V0104", "V0105"},
        Answer{"device_same", R"({"name":"MS","version":"104"})", 0x104, true, 7, "V0104", "V104"},
        Answer{"device_hex_stops_at_other_text", R"({"name":"MS","version":"1a0beta"})", 0x104, true, 1, "V0104",
               "V1a0beta"},
        Answer{"program_same", R"({"name":"AP","version":"102","version_name":"1.0.2"})", 102, false, 7, "V102",
               "1.0.2"},
        Answer{"program_newer", R"({"name":"AP","version":"2400","version_name":"2.4.0.0"})", 2302, false, 1,
               "V2302", "2.4.0.0"},
        Answer{"version_not_a_number", R"({"name":"MS","version":"new"})", 0x104, true, 7, "V0104", "Vnew"},
        Answer{"version_of_another_type", R"({"name":"MS","version":105})", 0x104, true, 7, "V0104", "V"}),
    CaseName());

// Members of the wrong JSON type read as absent: empty text, device id 0, size -1. A negative size
// also reads as -1, and a 64-character sha256 is lowercased.
TEST(UpdateQuery, MembersOfAnotherTypeReadAsAbsent)
{
    UpdateInfo info;
    ASSERT_TRUE(ReadUpdateAnswer(R"({"name":5,"path":["x"],"device_id":"7","version_name":{},"size":"10",
                                     "sha256":"abc","version":"0105"})",
                                 0x104, true, info));
    EXPECT_EQ(info.name, "");
    EXPECT_EQ(info.downloadPath, "");
    EXPECT_EQ(info.deviceId, 0);
    EXPECT_EQ(info.versionName, "");
    EXPECT_EQ(info.size, -1);
    EXPECT_EQ(info.sha256, "");

    ASSERT_TRUE(ReadUpdateAnswer(R"({"name":"MS","device_id":7,"size":-3,"sha256":")" + std::string(64, 'A') + "\"}",
                                 0x104, true, info));
    EXPECT_EQ(info.name, "MS");
    EXPECT_EQ(info.deviceId, 7);
    EXPECT_EQ(info.size, -1);
    EXPECT_EQ(info.sha256, std::string(64, 'a'));
}

// Text that is not one whole JSON object, whether empty, unclosed, an array or a bare string,
// returns false and leaves the record as it was.
TEST(UpdateQuery, TextThatIsNoObjectLeavesTheRecord)
{
    for (const char* text : {"", "NO_LINK_SERVER", "[1,2]", "{\"name\": \"MS\"", "\"MS\""}) {
        UpdateInfo info;
        info.name = "kept";
        EXPECT_FALSE(ReadUpdateAnswer(text, 1, true, info)) << text;
        EXPECT_EQ(info.name, "kept");
    }
}

// no_proxy "*" keeps the client from sending the loopback request through a proxy. The CA variable
// points at the committed test CA, so the server's certificate can be accepted. The trace capture
// collects the lines the tests look for.
class QueryExchange : public ::testing::Test {
protected:
    ScopedEnv noProxy{"no_proxy", "*"};
    ScopedEnv caFile{"VELTRANE_UPDATE_CA_FILE", CertPath("ca.pem")};
    TraceCapture trace;
};

TEST_F(QueryExchange, PostsTheFormAndTracesTheExchange)
{
    UpdateServer server;
    server.SetScenario(AnswerScenario("KOVRA_1_RD40M2B_MS_1",
                                      Json::Value(R"({"name":"x","version":"0105","path":"files/MS.bin"})")));
    HttpClient client;
    const QueryResult result = QueryUpdate(client, server.Base(), "KOVRA_1_RD40M2B_MS_1", 0x104, true);
    EXPECT_TRUE(result.reached);
    EXPECT_EQ(result.info.status, 1);
    EXPECT_EQ(result.info.downloadPath, "files/MS.bin");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0]["body"].asString(), "app_key=KOVRA_1_RD40M2B_MS_1&version=104");
    // The trace line holds the method, the base plus "updates", the form body, then the HTTP
    // status and 51. 51 matches the byte length of the answer object written without spaces.
    EXPECT_TRUE(trace.Contains("update: POST " + server.Base() +
                               "updates app_key=KOVRA_1_RD40M2B_MS_1&version=104 -> 200 51\n"))
        << trace.Text();
}

// A failed connection comes back as reached false with an empty record, not as a text. The trace
// ends in "no link:" and a reason: a closed local port, plain http to another host, or an empty
// base address.
TEST_F(QueryExchange, NoLinkIsAResultNotAText)
{
    HttpClient client;
    const std::string base = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/api/";
    const QueryResult result = QueryUpdate(client, base, "NULL", 0, true);
    EXPECT_FALSE(result.reached);
    EXPECT_EQ(result.info.name, "");
    EXPECT_TRUE(trace.Contains("update: POST " + base + "updates app_key=NULL&version=0 -> no link: "));

    const QueryResult elsewhere = QueryUpdate(client, "http://192.0.2.1/api/", "NULL", 0, true);
    EXPECT_FALSE(elsewhere.reached);
    EXPECT_TRUE(trace.Contains("update: POST http://192.0.2.1/api/updates app_key=NULL&version=0 -> no link: plain "
                               "http to 192.0.2.1, which is not this machine\n"))
        << trace.Text();

    EXPECT_FALSE(QueryUpdate(client, "", "NULL", 0, true).reached);
    EXPECT_TRUE(trace.Contains("-> no link: no update service address is set\n"));
}

} // namespace
