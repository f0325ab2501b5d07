/*
 * Tests the mouse page's profile panel against profile files the tests write into the temporary
 * data folder: a list file, ProfileList.ini, holding names, uuids and the selected index, plus one
 * Json file per profile. The files are written before the main window opens, so everything it
 * loads comes from them. The tests then drive the panel's buttons and combo, answer its boxes and
 * file dialogs through `answerer`, and check the list file, the profile files and the light state
 * of the mouse's driver. A profile switch happens only after CMainWnd::kProfileSwitchMs, so the
 * tests advance the loop by at least that much.
 */
#include "app/dialogs/CMsgWnd.h"
#include "base/AppFolders.h"
#include "base/JsonFile.h"
#include "profiles/CDeviceProfileUI.h"
#include "profiles/ProfileRecordJson.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/RecordingAnswerer.h"
#include "ui/Combo.h"
#include "ui/Option.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace apptest;

// The main window's mouse page with its profile panel, over the user's
// profiles in the temporary data folder.
class ProfilePage : public MainWindowFixture {
protected:
    std::string Folder() const { return home / "data/Veltrane Software/mouse/"; }
    // The suffix is 100 + i, so each uuid ends in a distinct number, for example 101 for i = 1.
    std::string Uuid(int i) const { return "2024_01_01_00_00_00_" + std::to_string(100 + i); }
    std::string ProfilePath(int i) const { return Folder() + Uuid(i) + ".Json"; }
    // `count` profiles "P1", "P2" ...; profile i has light mode 3 and red 10 × (i + 1).
    void WriteProfiles(int count, int selected)
    {
        std::filesystem::create_directories(Folder());
        // Each profile file starts as a copy of its list entry and adds Device[0].LightInfo;
        // `selected` is an index into profilelist. For example, WriteProfiles(2, 1) writes P1 with
        // red 10 and P2 with red 20, and selects P2.
        Json::Value list;
        for (int i = 0; i < count; ++i) {
            Json::Value entry;
            entry["profilename"] = "P" + std::to_string(i + 1);
            entry["profileUUID"] = Uuid(i);
            list["profilelist"].append(entry);
            Json::Value profile = entry;
            profile["Device"][0]["LightInfo"]["SelectItem"] = 3;
            profile["Device"][0]["LightInfo"]["Red"] = 10 * (i + 1);
            WriteJsonFile(profile, ProfilePath(i));
        }
        list["profileselect"] = selected;
        WriteJsonFile(list, Folder() + "ProfileList.ini");
    }
    Json::Value StoredList() const { return ReadJsonFile(Folder() + "ProfileList.ini"); }
    ui::Control* Control(const char* name) const
    {
        // The search is limited to the first mouse's page set, so same-named controls on a
        // keyboard's page are not found.
        return window->GetPaintManager().FindSubControlByName(window->Mice().at(0), name);
    }
    void Click(const char* name) { window->GetPaintManager().SendNotify(Control(name), "click"); }
    static std::string Text(const char* id) { return *ui::ResourceManager::Instance().Language().Find(id); }
    CDeviceProfileUI& List() { return *Mouse()->ProfileList(); }

    RecordingAnswerer answerer;
};

TEST_F(ProfilePage, NewUserStartsWithTheFactoryLighting)
{
    Open(false);
    const Json::Value factory = ReadJsonFile(DefaultDataFolder() + "mouse.Json")["Device"][0];
    ASSERT_TRUE(factory.isObject());
    // With no profiles written, the new user's mouse takes the shipped LightInfo, and its profile
    // file receives the shipped Device[0].
    EXPECT_EQ(Mouse()->Driver().LightState(), ReadLightInfo(factory["LightInfo"]));
    EXPECT_NE(Mouse()->Driver().LightState().brightness, 0) << "lit, never a blank state";
    EXPECT_EQ(ReadJsonFile(Mouse()->ProfilePath())["Device"][0], factory);
    EXPECT_EQ(StoredList()["profilelist"][0]["profilename"], "profile1");
}

TEST_F(ProfilePage, FirstPaintAndConnectLoadTheSelectedProfilesLighting)
{
    WriteProfiles(2, 1);
    devices.Plug("mouse");
    Open();
    // Index 1 in the list selects Uuid(1), whose file holds red 20 and mode 3.
    EXPECT_EQ(Mouse()->ProfileName(), Uuid(1));
    EXPECT_EQ(Mouse()->Driver().LightState().red, 20);
    EXPECT_EQ(Mouse()->Driver().LightState().mode, 3);
    EXPECT_EQ(dynamic_cast<ui::Combo*>(Control("device_profile_combo"))->GetText(), "P2");

    // Changed on disk before the device connects: connecting loads it again.
    Json::Value profile = ReadJsonFile(ProfilePath(1));
    profile["Device"][0]["LightInfo"]["Red"] = 99;
    WriteJsonFile(profile, ProfilePath(1));
    ASSERT_TRUE(WaitForEntry(0));
    Loop().AdvanceBy(1000);
    EXPECT_EQ(Mouse()->Driver().LightState().red, 99);
}

TEST_F(ProfilePage, ChoosingAProfileLoadsItAfterTheWait)
{
    WriteProfiles(3, 0);
    OpenWithConnectedMouse();
    // Item 2 is the third profile, red 30; the stored selection follows the change once the switch
    // delay has passed.
    dynamic_cast<ui::Combo*>(Control("device_profile_combo"))->SelectItem(2);
    Loop().AdvanceBy(CMainWnd::kProfileSwitchMs);
    EXPECT_EQ(Mouse()->ProfileName(), Uuid(2));
    EXPECT_EQ(Mouse()->Driver().LightState().red, 30);
    EXPECT_EQ(StoredList()["profileselect"], 2);
}

TEST_F(ProfilePage, DeleteAsksAndTheMouseTakesTheProfileThatIsSelectedThen)
{
    WriteProfiles(2, 1);
    OpenWithConnectedMouse();
    // After a refused delete, the question has been shown once, yet both profiles remain.
    answerer.answer = ui::DialogAnswerer::BoxAnswer::No;
    Click("device_sub_btn");
    EXPECT_EQ(StoredList()["profilelist"].size(), 2u);

    answerer.answer = ui::DialogAnswerer::BoxAnswer::Yes;
    Click("device_sub_btn");
    EXPECT_EQ(answerer.boxes, std::vector<std::string>(2, Text("message_text_4_2")));
    // The selected P2, at index 1, is the one removed together with its file, and the mouse then
    // takes P1 with red 10.
    EXPECT_EQ(StoredList()["profilelist"].size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(ProfilePath(1)));
    EXPECT_EQ(Mouse()->ProfileName(), Uuid(0));
    EXPECT_EQ(Mouse()->Driver().LightState().red, 10);
}

TEST_F(ProfilePage, AddAsksWithTheLimitTextAtFiftyProfiles)
{
    WriteProfiles(49, 0);
    OpenWithConnectedMouse();
    // With 49 profiles, the first add makes 50 and shows message_text_4_1; the second is refused
    // with the limit text, and the count stays 50.
    Click("device_add_btn");
    Click("device_add_btn");
    EXPECT_EQ(answerer.boxes, (std::vector<std::string>{Text("message_text_4_1"), Text("message_text_4_3")}));
    EXPECT_EQ(StoredList()["profilelist"].size(), 50u);
    EXPECT_EQ(List().GetProfileCount(), 50);
}

TEST_F(ProfilePage, ImportTakesOnlyProfileFilesAndExportWritesTheSelectedOne)
{
    WriteProfiles(1, 0);
    OpenWithConnectedMouse();
    const std::string notProfile = home / "settings.json";
    const std::string profile = home / "Shared.json";
    std::ofstream(notProfile) << R"({"profilename": "X"})";
    // The first file lacks profileUUID and Device and is refused without a message; the second has
    // all three fields.
    std::ofstream(profile) << R"({"profilename": "X", "profileUUID": "y", "Device": [{}]})";
    answerer.file = {true, notProfile};
    Click("device_import_btn");
    EXPECT_EQ(List().GetProfileCount(), 1);
    answerer.file = {true, profile};
    Click("device_import_btn");
    ASSERT_EQ(List().GetProfileCount(), 2);
    // The imported profile is named after its file, Shared, not after the "X" inside it.
    EXPECT_EQ(StoredList()["profilelist"][1]["profilename"], "Shared");
    EXPECT_TRUE(answerer.boxes.empty());

    answerer.file = {true, home / "out.json"};
    Click("device_export_btn");
    // Export writes the selected profile, here the only one, index 0.
    EXPECT_EQ(ReadJsonFile(home / "out.json"), ReadJsonFile(ProfilePath(0)));
}

TEST_F(ProfilePage, ResetAsksThenTheMouseRunsOnTheFactorySettings)
{
    WriteProfiles(1, 0);
    OpenWithConnectedMouse();
    Click("device_reset_btn");
    EXPECT_EQ(answerer.boxes, std::vector<std::string>{Text("message_text_22")});
    const Json::Value factory = ReadJsonFile(DefaultDataFolder() + "mouse.Json");
    // The reset replaces only the Device part with the factory one; the profile keeps its name P1.
    EXPECT_EQ(ReadJsonFile(ProfilePath(0))["Device"], factory["Device"]);
    EXPECT_EQ(ReadJsonFile(ProfilePath(0))["profilename"], "P1");
    EXPECT_EQ(Mouse()->Driver().LightState(), ReadLightInfo(factory["Device"][0]["LightInfo"]));
}

TEST_F(ProfilePage, RenameTellsWhyANameIsRefused)
{
    WriteProfiles(2, 0);
    OpenWithConnectedMouse();
    // "p2" differs from the existing "P2" only in case and is refused with message_text_5; a blank
    // name is refused with message_text_25.
    List().SetEditedName("p2");
    Click("device_profile_edit_save_btn");
    List().SetEditedName("  ");
    Click("device_profile_edit_save_btn");
    EXPECT_EQ(answerer.boxes, (std::vector<std::string>{Text("message_text_5"), Text("message_text_25")}));
    List().SetEditedName("Work");
    Click("device_profile_edit_save_btn");
    EXPECT_EQ(StoredList()["profilelist"][0]["profilename"], "Work");
    // The accepted name adds no further box.
    EXPECT_EQ(answerer.boxes.size(), 2u);
}

TEST_F(ProfilePage, OperationTabShowsItsPageAndStaysTheOnlyOneSelected)
{
    OpenWithConnectedMouse();
    dynamic_cast<ui::Option*>(Control("macro_Op_tab"))->Selected(true);
    // Selecting macro_Op_tab shows page 3.
    EXPECT_EQ(Mouse()->GetPage(), 3);
    EXPECT_FALSE(dynamic_cast<ui::Option*>(Control("deng_Op_tab"))->IsSelected());
    EXPECT_TRUE(dynamic_cast<ui::Option*>(Control("deng_Op_tab"))->IsVisible());
    auto* keyboardTab = dynamic_cast<ui::Option*>(
        window->GetPaintManager().FindSubControlByName(window->Keyboards().at(0), "deng_Op_tab"));
    // The keyboard's deng_Op_tab keeps its own selection.
    EXPECT_TRUE(keyboardTab->IsSelected()) << "each page set has its own tabs";
    Click("profile_fun_spread_btn");
    EXPECT_TRUE(List().IsProfileMenuVisible());
}

} // namespace

TEST_F(ProfilePage, FailedDownloadIsReportedOnceWithItsResult)
{
    WriteProfiles(2, 0);
    OpenWithConnectedMouse();
    Loop().AdvanceBy(3000);
    // With no fault injected, the download after connecting shows no message.
    ASSERT_TRUE(answerer.boxes.empty()) << "a download that works says nothing";

    struct Case {
        SimFaultKind fault;
        std::string shown;
    };
    const Case cases[] = {
        {SimFaultKind::WriteFails, Text("message_text_7")},
        // The mouse reads its information before the macros go: a refusal
        // there is a download that could not be made.
        {SimFaultKind::StatusFF, Text("message_text_7")},
    };
    int profile = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        answerer.boxes.clear();
        devices.Firmware("mouse")->InjectFault({c.fault, 0, -1, 0});
        // The profile alternates between 1 and 0, starting from 0, so every case is a real switch
        // away from the current profile.
        profile = 1 - profile;
        dynamic_cast<ui::Combo*>(Control("device_profile_combo"))->SelectItem(profile);
        // The wait covers the switch delay plus three seconds for the download to fail and be
        // reported.
        Loop().AdvanceBy(CMainWnd::kProfileSwitchMs + 3000);
        // The fault is cleared before the check, so the next case starts on a working mouse.
        devices.Firmware("mouse")->ClearFaults();
        // Each failure is reported in exactly one box.
        EXPECT_EQ(answerer.boxes, std::vector<std::string>{c.shown});
    }
}
