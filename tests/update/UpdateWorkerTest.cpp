/*
 * Drives UpdateWorker against FakeUpdateService and a headless test window and checks the messages
 * it posts there. As the expected lines show, the worker first tells status 0 and adds a
 * placeholder row per entry. It then asks the service about each entry in order and updates each
 * row from its answer, then sends an offer and ends with a final status. Each test sets answers,
 * starts the worker, pumps the platform until a final status arrives, and compares the recorded
 * lines and the queries asked.
 */
#include "tests/ui/UiTestSupport.h"
#include "tests/update/FakeUpdateService.h"
#include "update/UpdateMessages.h"
#include "update/UpdateWorker.h"

#include <gtest/gtest.h>

namespace {

using namespace updatetest;

// The catalogue as the settings window gets it: the mouse open at 0x104, the
// keyboard and mouse pad not open, the program at 2302.
std::vector<UpdateEntry> Entries()
{
    return {{kUpdateCatalogue[0], 0x104}, {kUpdateCatalogue[1], 0}, {kUpdateCatalogue[2], 0},
            {kUpdateCatalogue[3], 2302}};
}

// What the window was told, in order: "status N", "add K NAME CURRENT",
// "row K NAME CURRENT NEW STATUS", "offer".
class WorkerTest : public ::testing::Test {
protected:
    WorkerTest()
    {
        skin.Add("w.xml", R"(<Window size="100,100"><VerticalLayout/></Window>)");
        // Records each message as one line. lParam is read as an UpdateInfo only for add and row
        // messages, so status and offer messages never dereference it.
        window.onMessage = [this](ui::MessageId message, ui::WParam wParam, ui::LParam lParam) -> ui::LResult {
            const auto* info = reinterpret_cast<const UpdateInfo*>(lParam);
            const std::string k = std::to_string(wParam);
            if (message == UpdateMessages::kStatus)
                told.push_back("status " + k);
            else if (message == UpdateMessages::kAddRow)
                told.push_back("add " + k + " " + info->name + " " + info->currentVersion);
            else if (message == UpdateMessages::kUpdateRow)
                told.push_back("row " + k + " " + info->name + " " + info->currentVersion + " " + info->newVersion +
                               " " + std::to_string(info->status));
            else if (message == UpdateMessages::kOfferRows)
                told.push_back("offer");
            return 0;
        };
        window.Open();
    }
    // Pumps the headless platform until the last line is a status other than 0, the status sent
    // before the placeholders, and returns what WaitUntil reports.
    bool RunUntilToldFinal()
    {
        return skin.platform.Headless().WaitUntil([&] {
            return !told.empty() && told.back().starts_with("status ") && told.back() != "status 0";
        });
    }

    uitest::Skin skin;
    uitest::TestWindow window{"w.xml"};
    // Shared with the worker, so the test can set answers beforehand and read the queries
    // afterwards.
    std::shared_ptr<FakeUpdateService> service = std::make_shared<FakeUpdateService>();
    std::vector<std::string> told;
};

// What is told before any answer: status 0, then one add per entry with its catalogue name and
// placeholder version. The closed devices show V0000.
const std::vector<std::string> kPlaceholders = {"status 0", "add 0 MS V0104", "add 1 KB V0000", "add 2 K31 V0000",
                                                "add 3 AP V0102"};

std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& rest)
{
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

TEST_F(WorkerTest, AsksEveryRowAndTellsTheWindowInOrder)
{
    service->Answer("KOVRA_1_RD40M2B_MS_1", R"({"name":"mouse","version":"0105","path":"MS.bin"})");
    service->Answer("NULL", R"({"name":"none","version":"0"})");
    service->Answer("KOVRA_0_ALL_Veltrane Software_1", R"({"name":"AP","version":"2302","version_name":"2.3.0.2"})");
    UpdateWorker worker(service, window.GetHandle());
    ASSERT_TRUE(worker.Start(Entries()));
    ASSERT_TRUE(RunUntilToldFinal());
    // Rows keep the catalogue name even though the answer says "mouse". Closed devices are asked
    // with "NULL" and version 0, and the program row's new version is its version_name. One offer
    // follows the rows, then final status 1.
    EXPECT_EQ(told, Then(kPlaceholders, {"row 0 MS V0104 V0105 1", "row 1 KB V0000 V0 7", "row 2 K31 V0000 V0 7",
                                         "row 3 AP V2302 2.3.0.2 7", "offer", "status 1"}));
    EXPECT_EQ(service->AskedSoFar(),
              (std::vector<FakeUpdateService::Asked>{{"KOVRA_1_RD40M2B_MS_1", 0x104, true},
                                                     {"NULL", 0, true},
                                                     {"NULL", 0, true},
                                                     {"KOVRA_0_ALL_Veltrane Software_1", 2302, false}}));
}

TEST_F(WorkerTest, NoServiceEndsAtTwoWithThePlaceholders)
{
    UpdateWorker worker(service, window.GetHandle());
    ASSERT_TRUE(worker.Start(Entries()));
    ASSERT_TRUE(RunUntilToldFinal());
    // With no answers at all, each row keeps its placeholder, with an empty new version and status
    // 7, and the final status is 2.
    EXPECT_EQ(told, Then(kPlaceholders, {"row 0 MS V0104  7", "row 1 KB V0000  7", "row 2 K31 V0000  7",
                                         "row 3 AP V0102  7", "offer", "status 2"}));
}

TEST_F(WorkerTest, AnswersWithoutANameKeepThePlaceholderAndDoNotCountAsFailed)
{
    service->Answer("KOVRA_1_RD40M2B_MS_1", "not json");
    service->Answer("NULL", R"({"version":"9999"})");
    UpdateWorker worker(service, window.GetHandle());
    ASSERT_TRUE(worker.Start(Entries()));
    ASSERT_TRUE(RunUntilToldFinal());
    // Answers that are not objects or lack a name change no row, yet count as reaching the
    // service, so the final status is 4 rather than 2. Indexes 5 and 6 are the first row lines
    // after the five placeholder lines.
    EXPECT_EQ(told.back(), "status 4") << "two rows reached the service, none offers anything";
    EXPECT_EQ(told[5], "row 0 MS V0104  7");
    EXPECT_EQ(told[6], "row 1 KB V0000  7");
}

TEST_F(WorkerTest, StopCancelsTheQueryInProgressAndJoins)
{
    service->Answer("KOVRA_1_RD40M2B_MS_1", R"({"name":"MS","version":"0105"})");
    // Hold keeps the second query pending. WaitForQueries(2) makes sure it is in progress before
    // Stop, and RunPending then delivers anything already posted, so a late message would show.
    service->Hold("NULL");
    UpdateWorker worker(service, window.GetHandle());
    ASSERT_TRUE(worker.Start(Entries()));
    ASSERT_TRUE(service->WaitForQueries(2));
    EXPECT_EQ(worker.Stop(), WorkerThread::StopResult::Ended);
    skin.platform.Headless().RunPending();
    EXPECT_EQ(told, Then(kPlaceholders, {"row 0 MS V0104 V0105 1"})) << "nothing after the cancelled query";
    EXPECT_EQ(service->AskedSoFar().size(), 2u) << "no row after the stop";
}

} // namespace
