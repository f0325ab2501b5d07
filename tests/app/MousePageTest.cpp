#include "base/AppFolders.h"
#include "base/JsonFile.h"
#include "keys/CShootControlUI.h"
#include "keys/KeyAssignmentTypes.h"
#include "keys/ShootPatternFiles.h"
#include "sim/SimDeviceMemory.h"
#include "sim/SimFirmware.h"
#include "tests/app/MainWindowFixture.h"
#include "ui/DialogAnswerer.h"
#include "ui/Edit.h"

#include <filesystem>

namespace {

using namespace apptest;

// Answers every message box with OK, writing down what it said.
class NotedBoxes : public ui::DialogAnswerer {
public:
    NotedBoxes() { Install(this); }
    ~NotedBoxes() override { Install(nullptr); }
    BoxAnswer AnswerMessageBox(std::string_view text) override
    {
        said.emplace_back(text);
        return BoxAnswer::Ok;
    }
    ui::FileDialogResult AnswerFileDialog(bool) override { return {}; }

    std::vector<std::string> said;
};

// The mouse's page in the main window on the simulated mouse: its recoil
// page and the tooltips of its buttons.
class MousePage : public MainWindowFixture {
protected:
    ui::Control* Control(const char* name)
    {
        return window->GetPaintManager().FindSubControlByName(window->Mice().at(0), name);
    }
    void Click(const char* name) { window->GetPaintManager().SendNotify(Control(name), "click"); }
    std::string Folder() const { return home / "data/Veltrane Software/mouse/"; }
    std::vector<uint8_t> RecoilMemory(size_t length)
    {
        return devices.Firmware("mouse")->Memory().Get(SimRegion::Recoil, 0, length);
    }
    // Runs the window's queued downloads (one step per timer tick) until
    // `done` holds.
    bool RunWritesUntil(const std::function<bool()>& done)
    {
        for (int tick = 0; tick < 500 && !done(); ++tick)
            Loop().AdvanceBy(10);
        return done();
    }
    static std::string Text(const char* id) { return ui::ResourceManager::Instance().Translate(id); }

    NotedBoxes boxes;
};

// Every change of a pattern file reaches the recoil memory; a download the
// mouse refuses is reported and made when the mouse next connects.
TEST_F(MousePage, RecoilChangesReachTheMouseAndARefusedOneWaitsForTheNextConnection)
{
    OpenWithConnectedMouse();
    CShootControlUI* page = Mouse()->ShootPage();
    ASSERT_TRUE(page);
    page->SelectGun(2);
    page->SelectBullet(0);
    static_cast<ui::Edit*>(Control("bullet_x_eidt"))->SetText("9");
    Click("shootdate_save_btn");
    const auto written = [&] {
        const std::vector<uint8_t> image = BuildShootImage(Folder());
        return RecoilMemory(image.size()) == image;
    };
    ASSERT_TRUE(RunWritesUntil(written));
    EXPECT_EQ(ReadJsonFile(Folder() + "ShootData_2.Shoot")["Events"][2]["Button"], 9);
    EXPECT_TRUE(boxes.said.empty());
    EXPECT_FALSE(Mouse()->ShootDownloadPending());

    devices.Firmware("mouse")->InjectFault({SimFaultKind::StatusFF});
    Click("shootdate_reset_btn");
    ASSERT_TRUE(RunWritesUntil([&] { return !boxes.said.empty(); }));
    EXPECT_NE(boxes.said[0].find("-102"), std::string::npos) << boxes.said[0];
    EXPECT_TRUE(Mouse()->ShootDownloadPending());
    EXPECT_FALSE(written()) << "the restored pattern has not reached the mouse";
    devices.Firmware("mouse")->ClearFaults();

    devices.Unplug("mouse");
    ASSERT_TRUE(Loop().WaitUntil([&] { return !Mouse()->Driver().IsCommandOpen(); }));
    devices.Plug("mouse");
    ASSERT_TRUE(WaitForEntry(0));
    ASSERT_TRUE(RunWritesUntil(written));
    EXPECT_FALSE(Mouse()->ShootDownloadPending());
    EXPECT_EQ(boxes.said.size(), 1u);
}

// Each button's tooltip and its row of "device_setkeyinfo_list" name the
// button and what it does; a macro is named as typed; the logo tells the
// light mode.
TEST_F(MousePage, TooltipsAndTheListTellWhatEachButtonDoes)
{
    std::filesystem::create_directories(Folder());
    Json::Value list;
    Json::Value entry;
    // A name that is also a text id: shown as typed all the same.
    entry["MacroName"] = "close_text";
    entry["Guid"] = "m";
    list["MacroInfo"].append(entry);
    WriteJsonFile(list, Folder() + "macro.config");
    OpenWithConnectedMouse();

    ui::Control* left = Control("key_0");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->GetToolTipTitle(), Text("mouse_key_left"));
    EXPECT_EQ(left->GetToolTip(), Text("mouse_key_left")) << "the factory left click";
    EXPECT_EQ(Control("setkeyinfo_name_10")->GetText(), Text("mouse_key_fire_key"));

    Mouse()->SelectKey(0);
    KeyAssignmentEntry macro = Mouse()->KeyAssignments().at(0);
    macro.current = {0, AssignmentType::kMacro, 0, 0, 0};
    Mouse()->StoreKeyAssignment(macro);
    EXPECT_EQ(left->GetToolTip(), "close_text");
    EXPECT_EQ(Control("setkeyinfo_func_0")->GetText(), "close_text");

    // A macro the list does not have keeps what the key said before; a
    // hidden button's row stays hidden.
    macro.current.param1 = 3;
    Control("key_9")->SetVisible(false);
    Mouse()->StoreKeyAssignment(macro);
    EXPECT_EQ(left->GetToolTip(), "close_text");
    EXPECT_FALSE(Control("setkeyinfo_name_9")->GetParent()->IsVisible());
    EXPECT_TRUE(Control("setkeyinfo_name_8")->GetParent()->IsVisible());

    ui::Control* logo = Control("logo");
    EXPECT_EQ(logo->GetToolTipTitle(), "Logo");
    const Json::Value modes = ReadJsonFile(DefaultDataFolder() + "default_light.json")["DefaultLightName"][1];
    const auto said = [&](int mode) {
        return Text("Light_Set") + "\n" + Text("Overall_Light_Set") + Text(modes[mode]["LightName"].asCString());
    };
    EXPECT_EQ(logo->GetToolTip(), said(Mouse()->LightState().mode));
    // A light update from the lighting page.
    LightInfoRecord light = Mouse()->LightState();
    light.mode = light.mode == 3 ? 2 : 3;
    Mouse()->SetLightState(light);
    Mouse()->ApplyLightSettings();
    EXPECT_EQ(logo->GetToolTip(), said(light.mode));
}

} // namespace
