/*
 * Drives the CSetWnd settings window headlessly over the shipped skin. It opens the window with a
 * fixed update list, lets the window's check run against a FakeUpdateService, and then inspects
 * the window's status, its rows, and what the owner window and the SettingsHost were told.
 * Downloads are files served by an UpdateServer over loopback, so tests can stall, corrupt or
 * withhold them. The constructor loads resources, registers message ids, builds a service and
 * opens the owner, and Open must run before any row or control lookup. Click and the waits pump
 * the headless loop so that posted work runs.
 */
#include "app/CSetWnd.h"
#include "app/ControlClassTable.h"
#include "app/RegisteredMessages.h"
#include "app/SettingsHost.h"
#include "base/AppFolders.h"
#include "tests/device/TraceCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/update/FakeUpdateService.h"
#include "tests/update/UpdateServer.h"
#include "ui/Combo.h"
#include "ui/ControlFactory.h"
#include "ui/Option.h"
#include "ui/TabLayout.h"
#include "ui/WindowRegistry.h"
#include "update/CUpdateInfoListItemUI.h"
#include "update/CheckDateFile.h"
#include "update/Sha256.h"
#include "update/UpdateMessages.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace updatetest;

// The key for catalogue row 0, the mouse row "MS", and the key for row 3, the program row; the
// fake service's answers are looked up by these keys.
constexpr const char* kMouseKey = "KOVRA_1_RD40M2B_MS_1";
constexpr const char* kAppKey = "KOVRA_0_ALL_Veltrane Software_1";

// A file of the stand-in service; `stallSeconds` after half its body.
Json::Value FileEntry(const std::string& text, int stallSeconds)
{
    Json::Value entry;
    entry["text"] = text;
    entry["stall"] = stallSeconds;
    return entry;
}

// Hex SHA-256 of the text, for an answer's sha256 field; hashing a different text makes the
// download fail its check.
std::string Sha256Of(const std::string& text)
{
    Sha256 digest;
    digest.Add({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    return digest.Hex();
}

// The program around the window: writes down the files it was asked to show
// and the firmware tools it was asked to start, and starts one when told to.
class RecordingHost : public SettingsHost {
public:
    void ShowDownloadedFile(const std::string& file) override { shown.push_back(file); }
    // Records the row and the downloaded path, then returns toolStart. With the default NoTool the
    // window shows the file instead; with Started it waits at status 6 for the tool's progress
    // messages.
    ToolStart StartFirmwareTool(int row, const std::string& file, ui::WindowHandle) override
    {
        tools.emplace_back(row, file);
        return toolStart;
    }

    ToolStart toolStart = ToolStart::NoTool;
    std::vector<std::string> shown;
    std::vector<std::pair<int, std::string>> tools;
};

// The settings window over the shipped skin, headless, its update service
// in memory (downloads come from the stand-in service over loopback http),
// its owner a window that writes down what it is sent.
class SettingsWindowTest : public ::testing::Test {
protected:
    SettingsWindowTest()
    {
        // The resource manager is a shared instance, so it is reset and reloaded for every test
        // before control classes and message ids are registered.
        ui::ResourceManager::Instance().Reset();
        ui::ResourceManager::Instance().SetSkinFolder(SkinFolder());
        ui::ResourceManager::Instance().LoadResourceIndex("res.xml");
        ui::ResourceManager::Instance().LoadLanguage("lan_en.xml");
        RegisterControlClasses();
        ids = RegisteredMessages::Register();
        // The member already holds a service, but it has no base URL; NewService points a new one
        // at this fixture's server.
        NewService();
        // Any window of the skin serves as the owner.
        owner.Open();
    }
    ~SettingsWindowTest() override
    {
        // The window may already be gone, because a test destroyed it or it closed itself, so it
        // is looked up by handle rather than through window.
        if (ui::WindowImplBase* open = ui::WindowRegistry::Instance().Find(handle))
            open->DestroyWindow();
        owner.DestroyWindow();
        ui::ResourceManager::Instance().Reset();
        ui::ControlFactory::Instance().Clear();
    }

    // The mouse open at 0x104, keyboard and mouse pad not open, the program at 2302.
    void Open(int dpi = 96)
    {
        CSetWnd::Services services;
        services.service = service;
        services.host = &host;
        services.downloadFolder = downloads.path();
        services.checkDatePath = dates / "updatetime.config";
        window = new CSetWnd(std::move(services));
        ASSERT_TRUE(window->Create(owner.GetHandle(), "SetWnd", ui::WindowStyle::Popup, ui::WindowExStyle::ToolWindow,
                                   0, 0, CSetWnd::kWidth, CSetWnd::kHeight));
        handle = window->GetHandle();
        window->SetDpi(dpi);
        window->SetOwner(owner.GetHandle(), 0);
        // Current versions: 0x104 for the mouse, which the row shows as V0104, 0 for rows 1 and 2,
        // and 2302 for the program row.
        window->SetUpdateList({{kUpdateCatalogue[0], 0x104},
                               {kUpdateCatalogue[1], 0},
                               {kUpdateCatalogue[2], 0},
                               {kUpdateCatalogue[3], 2302}});
        window->ShowWindow(true);
        // Nothing is inspected until the window has painted once.
        ASSERT_TRUE(Loop().WaitUntil([&] { return window->GetPaintManager().HasPainted(); }));
    }
    // Runs until the check has ended (the status line left 0).
    void OpenAndCheck()
    {
        Open();
        // Waits up to 20 seconds for the whole check to settle on a nonzero status.
        ASSERT_TRUE(Loop().WaitUntil([&] { return window->UpdateStatus() != 0; }, 20000));
    }
    // The download folder's files.
    std::vector<std::string> Downloaded()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(downloads.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }
    // Each window is given a service of its own (closing one cancels it for good).
    void NewService()
    {
        service = std::make_shared<FakeUpdateService>();
        service->SetBaseUrl(server.Base());
    }
    void ServeFile(const std::string& path, const Json::Value& file)
    {
        // files accumulates across calls and the whole map is sent each time, because SetScenario
        // replaces the previous scenario; serving a second file keeps the first.
        files[path] = file;
        Json::Value scenario;
        scenario["files"] = files;
        server.SetScenario(scenario);
    }
    void Confirm()
    {
        // The first click switches to the confirmation tab; the second starts downloading the
        // ticked rows.
        Click("update_fw_and_ap");
        Click("update_OK_btn");
    }
    void Click(const char* name)
    {
        ui::Control* control = Find(name);
        ASSERT_TRUE(control) << name;
        // A hidden or disabled control fails the test instead of receiving a click the real window
        // could never get.
        ASSERT_TRUE(control->IsVisible() && control->IsEnabled()) << name;
        window->GetPaintManager().SendNotify(control, "click");
        // Runs whatever the click posted before the test checks its effects.
        Loop().RunPending();
    }

    ui::HeadlessLoop& Loop() { return skin.platform.Headless(); }
    ui::Control* Find(const char* name) { return window->GetPaintManager().FindControl(name); }
    CUpdateInfoListItemUI& Row(int k)
    {
        CUpdateInfoListItemUI* row = window->RowOf(k);
        EXPECT_TRUE(row) << "no row for catalogue row " << k;
        return *row;
    }
    static ui::Control* Part(CUpdateInfoListItemUI& row, const std::string& name)
    {
        // Searches the row's subtree by name and skips the row itself, in case it carries the same
        // name.
        return row.FindIf([&](ui::Control* control) { return control != &row && control->GetName() == name; });
    }
    static ui::Option* Check(CUpdateInfoListItemUI& row) { return dynamic_cast<ui::Option*>(Part(row, "check_name_select")); }
    static std::string StatusKey(CUpdateInfoListItemUI& row) { return Part(row, "update_status_text")->GetRawText(); }
    // Collects the wParam of every message with this id the owner recorded, in arrival order.
    std::vector<ui::WParam> OwnerGot(ui::MessageId message)
    {
        std::vector<ui::WParam> got;
        for (const auto& seen : owner.messages)
            if (seen.id == message)
                got.push_back(seen.wParam);
        return got;
    }

    uitest::Skin skin; // the platform; the skin folder is the shipped one
    TempFolder data;
    // Points the data home at a temporary folder, so data the program writes stays out of the
    // user's own folder.
    ScopedEnv dataHome{"XDG_DATA_HOME", data.path()};
    TempFolder downloads;
    TempFolder dates;
    RegisteredMessages ids;
    // An empty argument, the same form as the servers the HTTP tests reach over plain http; the
    // window's downloads use loopback http.
    UpdateServer server{""};
    Json::Value files{Json::objectValue};
    std::shared_ptr<FakeUpdateService> service = std::make_shared<FakeUpdateService>();
    RecordingHost host;
    uitest::TestWindow owner{"setwnd.xml"};
    CSetWnd* window = nullptr;
    ui::WindowHandle handle;
};

TEST_F(SettingsWindowTest, OffersTheRowsWithANewerVersionAndFollowsTheTicks)
{
    service->Answer(kMouseKey, R"({"name":"x","version":"0105","path":"files/MS.hex"})");
    // Answered with a version, but not a newer one: it is not shown.
    service->Answer("NULL", R"({"name":"x","version":"0"})");
    OpenAndCheck();
    // 1 means updates are available; the progress ring is hidden once the check ends.
    EXPECT_EQ(window->UpdateStatus(), 1);
    EXPECT_EQ(Find("Update_Status_text")->GetRawText(), "HaveUpdateInfoText");
    EXPECT_FALSE(Find("update_status_ring")->IsVisible());

    struct Expected {
        const char* name;
        const char* current;
        const char* offered; // "" hidden
        int status;
        bool ticked;
    };
    // Only row 0 gets a newer version: it is at 1, ticked, enabled, and carries the offered path
    // as user data. The rows with nothing newer end at 7, unticked, disabled and without an
    // offered version.
    const Expected rows[] = {{"MS", "V0104", "V0105", 1, true},
                             {"KB", "V0000", "", 7, false},
                             {"K31", "V0000", "", 7, false},
                             {"AP", "V0102", "", 7, false}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        CUpdateInfoListItemUI& row = Row(k);
        EXPECT_EQ(Check(row)->GetRawText(), rows[k].name);
        EXPECT_EQ(Part(row, "OldRev")->GetText(), rows[k].current);
        EXPECT_EQ(Part(row, "updateRev")->IsVisible(), *rows[k].offered != 0);
        EXPECT_EQ(row.GetNewVersion(), rows[k].offered);
        EXPECT_EQ(row.GetStatus(), rows[k].status);
        EXPECT_EQ(row.IsTicked(), rows[k].ticked);
        EXPECT_EQ(Check(row)->IsEnabled(), rows[k].ticked);
        EXPECT_EQ(row.GetUserData(), k == 0 ? "files/MS.hex" : "");
    }
    EXPECT_EQ(StatusKey(Row(0)), "NeedUpdateText");
    EXPECT_EQ(Check(Row(0))->GetDisabledTextColor(), 0xFF0078C8u);
    EXPECT_TRUE(Find("update_fw_and_ap")->IsVisible() && Find("update_fw_and_ap")->IsEnabled());

    // Unticking the only ticked row hides and disables the update button; ticking it again brings
    // the button back.
    Check(Row(0))->Selected(false, true);
    EXPECT_FALSE(Find("update_fw_and_ap")->IsVisible() || Find("update_fw_and_ap")->IsEnabled());
    Check(Row(0))->Selected(true, true);
    EXPECT_TRUE(Find("update_fw_and_ap")->IsVisible() && Find("update_fw_and_ap")->IsEnabled());
    Click("update_fw_and_ap");
    // The button switches the tab layout to page 1, the page that Confirm clicks through.
    EXPECT_EQ(dynamic_cast<ui::TabLayout*>(Find("get_update_tab_layout"))->GetCurSel(), 1);
}

TEST_F(SettingsWindowTest, UpToDateShowsTheLastCheckDateInEachLanguageAndClearsTheBadge)
{
    // A known last-check date is stored before opening.
    ASSERT_TRUE(CheckDateFile::Write(dates / "updatetime.config", "2024-3-7"));
    service->Answer("*", "");
    // An empty answer for "*" and the mouse's own version 0104 leave nothing newer, so the check
    // ends at 4.
    service->Answer(kMouseKey, R"({"name":"x","version":"0104"})");
    OpenAndCheck();
    ASSERT_EQ(window->UpdateStatus(), 4);
    EXPECT_EQ(Find("Update_Status_text")->GetText(), "Everything is up to date. Last check: 2024-3-7");
    // Being up to date clears the owner's badge exactly once.
    EXPECT_EQ(OwnerGot(ui::Msg::ClearUpdateBadge).size(), 1u);
    EXPECT_EQ(CheckDateFile::Read(dates / "updatetime.config"), CheckDateFile::Today())
        << "the check itself is dated today; the text keeps the date it opened with";

    ui::ResourceManager::Instance().LoadLanguage("lan_cn.xml");
    const std::string* chinese = ui::ResourceManager::Instance().Language().Find("UpdateIsLastText");
    ASSERT_TRUE(chinese);
    // After the language changes, the text is rebuilt from the new UpdateIsLastText with the
    // stored date appended directly, with no separator.
    ui::SendMessage(handle, ui::Msg::LanguageChanged, 1, 0);
    EXPECT_EQ(Find("Update_Status_text")->GetText(), *chinese + "2024-3-7");
}

TEST_F(SettingsWindowTest, NoServiceEndsAtTwo)
{
    // With no answers configured, the check ends at 2, no badge message is sent and the update
    // button stays hidden.
    OpenAndCheck();
    EXPECT_EQ(window->UpdateStatus(), 2);
    EXPECT_EQ(Find("Update_Status_text")->GetRawText(), "NoUpdateInfoText");
    EXPECT_TRUE(OwnerGot(ui::Msg::ClearUpdateBadge).empty());
    EXPECT_FALSE(Find("update_fw_and_ap")->IsVisible());
}

TEST_F(SettingsWindowTest, TheLanguageListChoosesTheOwnersLanguage)
{
    Open();
    auto* combo = dynamic_cast<ui::Combo*>(Find("Language_combox_info"));
    ASSERT_TRUE(combo);
    ASSERT_GE(combo->GetCount(), 2);
    // Filling the list leaves selection 0 and sends nothing; a user's selection sends its index as
    // wParam and updates LanguageIndex.
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_TRUE(OwnerGot(ui::Msg::LanguageChanged).empty()) << "filling the list chooses nothing";
    combo->SelectItem(1);
    Loop().RunPending();
    EXPECT_EQ(OwnerGot(ui::Msg::LanguageChanged), std::vector<ui::WParam>{1});
    EXPECT_EQ(window->LanguageIndex(), 1);
}

TEST_F(SettingsWindowTest, DpiOutsideTheListIs96)
{
    TraceCapture trace;
    // 100 is not in the supported list, so the window keeps 96 and traces an error. 144 is
    // accepted and scales the width to kWidth*144/96, 1.5 times kWidth.
    Open(100);
    EXPECT_EQ(window->Dpi(), 96);
    EXPECT_TRUE(trace.Contains("SET_WND DPI SET ERROR"));
    window->SetDpi(144);
    EXPECT_EQ(window->Dpi(), 144);
    EXPECT_EQ(window->GetSize().cx, CSetWnd::kWidth * 144 / 96);
}

TEST_F(SettingsWindowTest, TickedRowsDownloadOneAtATimeAndTheRestWait)
{
    const std::string firmware(4096, 'f');
    const std::string program = "the program's package";
    // The firmware stalls 2 seconds halfway, which keeps row 0 downloading long enough to see row
    // 3 waiting.
    ServeFile("/files/MS.hex", FileEntry(firmware, 2));
    ServeFile("/files/AP.tar.gz", FileEntry(program, 0));
    service->Answer(kMouseKey, R"({"version":"0105","name":"x","path":"/files/MS.hex","sha256":")" +
                                   Sha256Of(firmware) + R"("})");
    // Row 3's file is saved as AP.gz rather than AP.tar.gz, as the expected list below shows.
    service->Answer(kAppKey, R"({"version":"2303","name":"x","version_name":"2.3.0.3","path":"/files/AP.tar.gz"})");
    service->Answer("NULL", R"({"version":"0","name":"x"})");
    OpenAndCheck();
    ASSERT_TRUE(Row(0).IsTicked() && Row(3).IsTicked());
    Confirm();

    // Confirming returns to tab 0, disables the button and puts the window at 3 while row 0
    // downloads at 4 and row 3 waits at 3.
    EXPECT_EQ(dynamic_cast<ui::TabLayout*>(Find("get_update_tab_layout"))->GetCurSel(), 0);
    EXPECT_FALSE(Find("update_fw_and_ap")->IsEnabled());
    EXPECT_EQ(window->UpdateStatus(), 3);
    EXPECT_EQ(window->CurrentRow(), 0);
    EXPECT_EQ(Row(0).GetStatus(), 4);
    EXPECT_TRUE(Part(Row(0), "update_status_ing")->IsVisible() && Part(Row(0), "update_progress_value")->IsVisible());
    EXPECT_EQ(Row(3).GetStatus(), 3);
    EXPECT_EQ(StatusKey(Row(3)), "DownloadWaitText");
    EXPECT_FALSE(Check(Row(3))->IsEnabled()) << "a waiting row cannot be unticked";

    ui::PostMessage(handle, ui::Msg::Close, 0, 0);
    Loop().RunPending();
    EXPECT_TRUE(ui::WindowRegistry::Instance().Find(handle)) << "the close message waits for the downloads";

    // Row 3 leaving both 3 and 4 means its download has ended one way or the other; 30 seconds
    // covers the 2-second stall.
    ASSERT_TRUE(Loop().WaitUntil([&] { return Row(3).GetStatus() != 3 && Row(3).GetStatus() != 4; }, 30000));
    for (int k : {0, 3}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Row(k).GetStatus(), 5);
        EXPECT_EQ(StatusKey(Row(k)), "DownloadOkText");
        EXPECT_TRUE(Part(Row(k), "update_status_ok")->IsVisible());
        EXPECT_FALSE(Part(Row(k), "update_status_ing")->IsVisible());
    }
    const std::vector<std::string> expected = {downloads / "MS.hex", downloads / "AP.gz"};
    EXPECT_EQ(host.shown, expected) << "no firmware tool: both files are shown, in list order";
    EXPECT_EQ(host.tools.size(), 1u) << "asked for the device row only";
    for (const std::string& file : expected) {
        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0) << file;
        // Masking with 07777 drops the file-type bits and leaves only the permissions, which must
        // be owner read and write.
        EXPECT_EQ(info.st_mode & 07777, 0600u) << file;
    }
    EXPECT_EQ(Downloaded().size(), 2u) << "nothing else is left behind";
    // No row is current once the queue is done.
    EXPECT_EQ(window->CurrentRow(), -1);
}

TEST_F(SettingsWindowTest, AFailedDownloadEndsAtEightWithNothingLeftAndMayBeTickedAgain)
{
    struct Case {
        const char* name;
        Json::Value file;
        std::string answer;
    };
    // Each case fails somewhere different: a hash or size mismatch after the download, a path the
    // server has no file for, a scheme the client refuses, and plain http to a non-loopback host.
    const Case cases[] = {
        {"wrong hash", FileEntry("payload", 0), R"("path":"/files/MS.hex","sha256":")" + Sha256Of("other") + "\""},
        {"wrong size", FileEntry("payload", 0), R"("path":"/files/MS.hex","size":3)"},
        {"not found", FileEntry("payload", 0), R"("path":"/files/none.hex")"},
        {"refused scheme", FileEntry("payload", 0), R"("path":"ftp://127.0.0.1/MS.hex")"},
        {"plain http elsewhere", FileEntry("payload", 0), R"("path":"http://example.org/MS.hex")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServeFile("/files/MS.hex", c.file);
        // Needed every round because the previous round's window is destroyed at the end of the
        // loop.
        NewService();
        service->Answer(kMouseKey, R"({"version":"0105","name":"x",)" + c.answer + "}");
        OpenAndCheck();
        Confirm();
        // 8 is the failure status: the row can be ticked again, no partial file remains, and the
        // window goes back to 1.
        ASSERT_TRUE(Loop().WaitUntil([&] { return Row(0).GetStatus() == 8; }, 30000));
        EXPECT_EQ(StatusKey(Row(0)), "UpdateFailText");
        EXPECT_TRUE(Check(Row(0))->IsEnabled());
        EXPECT_TRUE(Downloaded().empty());
        EXPECT_TRUE(host.shown.empty());
        EXPECT_EQ(window->UpdateStatus(), 1);
        // Destroyed so that the next round's Open builds a new window; the destructor's lookup by
        // handle then finds nothing.
        window->DestroyWindow();
        Loop().RunPending();
    }
}

TEST_F(SettingsWindowTest, TheCloseButtonCancelsADownloadAndRemovesItsFile)
{
    // 100000 bytes with a 60-second stall after half keeps the download open until the window is
    // closed.
    const Json::Value stalled = FileEntry(std::string(100000, 's'), 60);
    ServeFile("/files/MS.hex", stalled);
    for (const char* how : {"closebtn", "window manager"}) {
        SCOPED_TRACE(how);
        NewService();
        service->Answer(kMouseKey, R"({"version":"0105","name":"x","path":"/files/MS.hex"})");
        OpenAndCheck();
        Confirm();
        ASSERT_TRUE(Loop().WaitUntil([&] { return Row(0).GetPercent() > 0; }, 30000)) << "half the file has come";
        ASSERT_FALSE(Downloaded().empty()) << "the partial file exists while it downloads";
        // Both the close button and the window manager's close command must cancel, delete the
        // partial file and destroy only this window.
        if (std::string(how) == "closebtn")
            Click("closebtn");
        else
            ui::PostMessage(handle, ui::Msg::SysCommand, ui::SysCommand::Close, 0);
        ASSERT_TRUE(Loop().WaitUntil([&] { return !ui::WindowRegistry::Instance().Find(handle); }));
        EXPECT_TRUE(Downloaded().empty());
        EXPECT_TRUE(ui::WindowRegistry::Instance().Find(owner.GetHandle())) << "the program runs on";
    }
}

// The firmware tool's messages, as the main window relays them.
TEST_F(SettingsWindowTest, TheFirmwareToolsProgressDrivesTheRowAtSixOnly)
{
    ServeFile("/files/MS.hex", FileEntry("firmware", 0));
    service->Answer(kMouseKey, R"({"version":"0105","name":"x","path":"/files/MS.hex"})");
    // Started makes the window hand the file to the tool and wait at status 6 instead of showing
    // the file.
    host.toolStart = SettingsHost::ToolStart::Started;
    OpenAndCheck();
    // Before any row is at 6 the tool's word changes nothing.
    ui::SendMessage(handle, ids.updateProgress, 2, 0);
    EXPECT_EQ(Row(0).GetStatus(), 1);
    Confirm();
    ASSERT_TRUE(Loop().WaitUntil([&] { return Row(0).GetStatus() == 6; }, 30000));
    EXPECT_EQ(host.tools, (std::vector<std::pair<int, std::string>>{{0, downloads / "MS.hex"}}));
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(StatusKey(Row(0)), "UpdateIngText");

    // Code 4 sets the percentage from lParam, clamped to 0..100: 150 shows 100% and -3 shows 0%.
    const std::pair<ui::LParam, std::string> percents[] = {{50, "50%"}, {150, "100%"}, {-3, "0%"}};
    for (const auto& [lParam, shown] : percents) {
        ui::SendMessage(handle, ids.updateProgress, 4, lParam);
        EXPECT_EQ(Part(Row(0), "update_progress_value")->GetText(), shown);
    }
    ui::SendMessage(handle, ids.updateProgress, 9, 0);
    EXPECT_EQ(Row(0).GetStatus(), 6) << "an unknown code changes nothing";

    // Code 1 finishes the row at 7: the offered version becomes current, the offer is hidden and
    // unticked, and the window is up to date at 4.
    ui::SendMessage(handle, ids.updateProgress, 1, 0);
    EXPECT_EQ(Row(0).GetStatus(), 7);
    EXPECT_EQ(Part(Row(0), "OldRev")->GetText(), "V0105");
    EXPECT_FALSE(Part(Row(0), "updateRev")->IsVisible());
    EXPECT_FALSE(Row(0).IsTicked());
    EXPECT_EQ(window->UpdateStatus(), 4);
    EXPECT_EQ(window->CurrentRow(), -1);
    // A late message finds no row at 6.
    ui::SendMessage(handle, ids.updateProgress, 2, 0);
    EXPECT_EQ(Row(0).GetStatus(), 7);
}

TEST_F(SettingsWindowTest, AToolThatEndsWithoutAWordFailsTheRow)
{
    ServeFile("/files/MS.hex", FileEntry("firmware", 0));
    service->Answer(kMouseKey, R"({"version":"0105","name":"x","path":"/files/MS.hex"})");
    host.toolStart = SettingsHost::ToolStart::Started;
    OpenAndCheck();
    Confirm();
    ASSERT_TRUE(Loop().WaitUntil([&] { return Row(0).GetStatus() == 6; }, 30000));
    // A progress of 30% first, so the row is mid-update when the tool ends; ending without code 1
    // fails the row at 8 and returns the window to 1.
    ui::SendMessage(handle, ids.updateProgress, 4, 30);
    ui::SendMessage(handle, UpdateMessages::kToolEnded, 0, 0);
    EXPECT_EQ(Row(0).GetStatus(), 8);
    EXPECT_EQ(window->UpdateStatus(), 1);
}

} // namespace
