// The device pages' commands as the main window routes them to the shown
// device: the defaults button, the recoil page and the DPI fields' limits,
// on the simulated mouse and keyboard.

#include "app/script/ScriptActions.h"
#include "base/AppFolders.h"
#include "base/JsonFile.h"
#include "keys/CShootControlUI.h"
#include "keys/ShootPattern.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/RecordingAnswerer.h"
#include "tests/support/ScopedEnv.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/LayoutBuilder.h"
#include "ui/Option.h"
#include "ui/Slider.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace apptest {
namespace {

using Answer = ui::DialogAnswerer::BoxAnswer;

// Adds helpers that reach controls inside the mouse's page set, send them notifications and then
// drain the event loop, so a handler's queued work has finished before the test checks its
// effects. `answerer` steers the window's dialogs through `answer` and `file`, and the tests read
// what it recorded from `boxes` and `fileDialogs`.
class PageRouting : public MainWindowFixture {
protected:
    ui::PaintManager& Manager() { return window->GetPaintManager(); }
    // The search starts at Mouse(), so the mouse page's controls are found even while another
    // device is shown, and null comes back for a name that page lacks.
    ui::Control* InMouse(const char* name) { return Manager().FindSubControlByName(Mouse(), name); }
    void Click(ui::Control* control)
    {
        // A fatal assertion inside a helper returns only from the helper, so the calling test
        // carries on after a null control.
        ASSERT_NE(control, nullptr);
        Manager().SendNotify(control, "click");
        // Without draining the loop here, effects that the click handler queues would not yet be
        // visible to the checks that follow.
        Loop().RunPending();
    }
    void Type(ui::Control* control, const std::string& text)
    {
        ASSERT_NE(control, nullptr);
        // Typing goes through the script actions as a user's input would; on failure `found` is
        // printed with the message.
        const ScriptOutcome outcome = ScriptActions::TypeText(*control, control->GetName(), text);
        ASSERT_TRUE(outcome.ok) << outcome.found;
        Loop().RunPending();
    }
    // A field of the recoil page is filled and left.
    void Fill(const char* name, const std::string& text)
    {
        auto* edit = dynamic_cast<ui::Edit*>(InMouse(name));
        ASSERT_NE(edit, nullptr);
        edit->SetText(text);
        // The page stores a field's value only when the field is left, so without this
        // notification the new text would never reach the pattern file.
        Manager().SendNotify(edit, "killfocus");
        Loop().RunPending();
    }
    // The tests compare regions of this simulated memory before and after an action to see whether
    // anything reached the mouse.
    SimDeviceMemory& MouseMemory() { return devices.Firmware("mouse")->Memory(); }
    // Expectations compare against the loaded language's text, so they hold whatever language is
    // active.
    static std::string Text(const char* id) { return *ui::ResourceManager::Instance().Language().Find(id); }

    // Every file under the program's data folder with its content.
    std::map<std::string, std::string> DataFiles() const
    {
        std::map<std::string, std::string> files;
        // Keyed by full path and read in binary, so comparing two snapshots catches any file that
        // was created, deleted or changed byte for byte.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home / "data"))
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream content;
                content << in.rdbuf();
                files[entry.path().string()] = content.str();
            }
        return files;
    }

    // The mouse's recoil page: the one its layout holds, else the shipped
    // page layout put into the mouse's page set as the layout will hold it.
    CShootControlUI* RecoilPage()
    {
        // When the layout already holds a recoil page, the test drives that one.
        if (auto* page = dynamic_cast<CShootControlUI*>(Manager().FindSubControlByClass(Mouse(), "ShootControl")))
            return page;
        auto* page = new CShootControlUI;
        page->SetName("ShootControlItem");
        // The page is put under the mouse before its layout is built, so InMouse finds the built
        // controls as it would find the real page's controls.
        Mouse()->Add(page);
        page->Add(ui::LayoutBuilder().Build("XML\\CustomControlXML\\ShootControl.xml", &Manager(), window.get()));
        // With the mouse's user folder here, PatternFile below names exactly the files this page
        // writes, and the reset test reads the shipped patterns from the default folder.
        page->SetUserFolder(Mouse()->UserFolder());
        page->SetDefaultFolder(DefaultDataFolder());
        page->InitPage();
        page->SelectGun(0);
        page->SelectBullet(0);
        return page;
    }
    // For example, gun 0 gives the mouse's user folder followed by ShootPattern::FileName(0).
    std::string PatternFile(int gun) { return Mouse()->UserFolder() + ShootPattern::FileName(gun); }

    RecordingAnswerer answerer;
};

TEST_F(PageRouting, DefaultsButtonRefusedChangesNothingAcceptedWritesTheProfileAgain)
{
    OpenWithConnectedMouse();
    // Advancing the loop's clock lets the timed work that follows connecting run out before the
    // test changes anything.
    Loop().AdvanceBy(3000);
    // The test adds the button itself under the name the window routes, so the click takes the
    // same path as the real one.
    auto* button = new ui::Button;
    button->SetName("default_btn");
    Mouse()->Add(button);
    // What the profile gives the mouse.
    Click(button);
    ASSERT_EQ(answerer.boxes, std::vector<std::string>{Text("message_text_22")});
    // The first 128 bytes of the settings region as the first click left them, kept as the
    // reference for the rest of the test.
    const std::vector<uint8_t> written = MouseMemory().Get(SimRegion::Settings, 0, 128);
    // The mouse changed its report rate on its own.
    std::vector<uint8_t> changed = written;
    // Toggling guarantees a different byte whatever was written: a 3 becomes 1, and any other
    // value becomes 3.
    changed[11] = written[11] == 3 ? 1 : 3;
    ASSERT_TRUE(MouseMemory().Set(SimRegion::Settings, 11, {changed[11]}));
    // The files and the record count are taken after the mouse's own change, so the refusal below
    // must leave the changed byte in place.
    const std::map<std::string, std::string> files = DataFiles();
    const int records = Mouse()->profileRecords;

    // A refusal still shows the question, which is why two boxes are expected, but nothing reaches
    // the mouse or the disk.
    answerer.answer = Answer::No;
    Click(button);
    EXPECT_EQ(answerer.boxes, std::vector<std::string>(2, Text("message_text_22")));
    EXPECT_EQ(MouseMemory().Get(SimRegion::Settings, 0, 128), changed) << "nothing reaches the mouse";
    EXPECT_EQ(DataFiles(), files) << "nothing is written to disk";
    EXPECT_EQ(Mouse()->profileRecords, records);

    // Accepting writes one more profile record and overwrites byte 11 with the profile's value,
    // bringing back `written`.
    answerer.answer = Answer::Yes;
    Click(button);
    EXPECT_EQ(answerer.boxes.size(), 3u);
    EXPECT_EQ(Mouse()->profileRecords, records + 1);
    EXPECT_EQ(MouseMemory().Get(SimRegion::Settings, 0, 128), written) << "the profile's settings again";
}

TEST_F(PageRouting, RecoilPageSavesIntoTheFileAndTheMouseAndIgnoresAKeyboard)
{
    OpenWithConnectedMouse();
    Loop().AdvanceBy(3000);
    CShootControlUI* page = RecoilPage();
    ASSERT_TRUE(page->ControlsFound());
    // The pattern file is read afresh on each call, so every check sees what the previous step
    // stored for bullet 3 of gun 0.
    const auto bullet = [&] { return ShootPattern::ReadBullet(ReadJsonFile(PatternFile(0)), 3); };

    // Each click moves the selection one bullet on: starting from bullet 0, three clicks reach
    // bullet 3, the one `bullet` reads.
    Click(InMouse("bullet_selected_next"));
    Click(InMouse("bullet_selected_next"));
    Click(InMouse("bullet_selected_next"));
    EXPECT_EQ(page->CurrentBullet(), 3);
    Fill("bullet_y_eidt", "21");
    EXPECT_EQ(bullet().y, 21) << "leaving a field stores the bullet";
    // The snapshot is taken after the y edit, so the comparison below isolates the effect of the
    // save.
    const std::vector<uint8_t> before = MouseMemory().Get(SimRegion::Recoil);

    Fill("bullet_delay_eidt", "77");
    Click(InMouse("shootdate_save_btn"));
    // Two seconds of loop time let the save's write to the mouse finish.
    Loop().AdvanceBy(2000);
    EXPECT_EQ(bullet().delay, 77);
    EXPECT_TRUE(MouseMemory().ImageValid(SimRegion::Recoil));
    EXPECT_NE(MouseMemory().Get(SimRegion::Recoil), before) << "the saved pattern reaches the mouse";
    // A save that succeeds shows no message.
    EXPECT_TRUE(answerer.boxes.empty());

    // A cancelled import changes nothing.
    const std::string saved = ReadJsonFile(PatternFile(0)).toStyledString();
    // The dialog count shows that the dialog opened, and the unchanged file shows that nothing was
    // imported.
    Click(InMouse("shootdate_import_btn"));
    EXPECT_EQ(answerer.fileDialogs, 1);
    EXPECT_EQ(ReadJsonFile(PatternFile(0)).toStyledString(), saved);

    // The keyboard shown: the recoil page's commands do nothing.
    devices.Plug("keyboard");
    // The keyboard becomes the second device entry, and the next-device click then shows it.
    ASSERT_TRUE(WaitForEntry(1));
    Click(Find("device_select_next"));
    ASSERT_EQ(window->CurrentDevice(), window->Keyboards().at(0));
    const std::vector<uint8_t> recoil = MouseMemory().Get(SimRegion::Recoil);
    const std::map<std::string, std::string> files = DataFiles();
    // The mouse's recoil controls can still be reached while the keyboard is shown, yet each
    // command is routed to the shown keyboard, which has no recoil page.
    Fill("bullet_delay_eidt", "5");
    for (const char* name : {"shootdate_save_btn", "shootdate_reset_btn", "shootdate_import_btn",
                             "shootdate_export_btn", "bullet_selected_prev"})
        Click(InMouse(name));
    Loop().AdvanceBy(2000);
    EXPECT_EQ(DataFiles(), files);
    EXPECT_EQ(MouseMemory().Get(SimRegion::Recoil), recoil);
    // Had the previous-bullet click reached the page, the selection would now be 2.
    EXPECT_EQ(page->CurrentBullet(), 3);
    // The import and export clicks would each have opened a file dialog had they acted.
    EXPECT_EQ(answerer.fileDialogs, 1) << "no dialog opens for the keyboard";
    EXPECT_TRUE(answerer.boxes.empty());
}

TEST_F(PageRouting, RecoilResetRestoresTheShippedSlotOnTheMouse)
{
    OpenWithConnectedMouse();
    Loop().AdvanceBy(3000);
    CShootControlUI* page = RecoilPage();
    Fill("bullet_x_eidt", "9");
    Click(InMouse("shootdate_save_btn"));
    Loop().AdvanceBy(2000);
    // Saving x = 9 changes the mouse's recoil image, so the reset must produce something different
    // from this snapshot.
    const std::vector<uint8_t> edited = MouseMemory().Get(SimRegion::Recoil);

    Click(InMouse("shootdate_reset_btn"));
    Loop().AdvanceBy(2000);
    // After the reset, the user's file for the current gun matches the shipped file byte for byte
    // in its parsed JSON.
    EXPECT_EQ(ReadJsonFile(PatternFile(page->CurrentGun())),
              ReadJsonFile(DefaultDataFolder() + ShootPattern::FileName(page->CurrentGun())));
    EXPECT_NE(MouseMemory().Get(SimRegion::Recoil), edited);
}

TEST_F(PageRouting, DesktopSettingsButtonsOpenTheDesktopsKeyboardAndMouseSettings)
{
    // A desktop whose settings program writes down what it was asked for.
    const std::string bin = home / "bin";
    std::filesystem::create_directories(bin);
    const std::string asked = home / "asked";
    {
        // The script records its arguments one call per line; because its first line names /bin/sh
        // by full path, it runs even though PATH holds only `bin`.
        std::ofstream script(bin + "/gnome-control-center");
        script << "#!/bin/sh\necho \"$@\" >> '" << asked << "'\n";
    }
    // The script needs the execute bit to be launched as a program.
    std::filesystem::permissions(bin + "/gnome-control-center", std::filesystem::perms::owner_all);
    ScopedEnv path{"PATH", bin};
    OpenWithConnectedMouse();
    // The file is read anew on every call, and the result is empty until the script first writes.
    const auto lines = [&] {
        std::ifstream in(asked);
        std::vector<std::string> read;
        for (std::string line; std::getline(in, line);)
            read.push_back(line);
        return read;
    };
    // Each call adds a fresh button named windowdeviceset_n under the mouse and clicks it.
    const auto click = [&](int n) {
        auto* button = new ui::Button;
        button->SetName("windowdeviceset_" + std::to_string(n));
        Mouse()->Add(button);
        Click(button);
    };
    // Buttons 2 and 7 are clicked before 0, so any line they produced would come first and break
    // the exact list checked at the end.
    click(2);
    click(7);
    click(0);
    // The settings program runs as a separate process, so the test polls for its output instead of
    // expecting it at once.
    ASSERT_TRUE(Loop().WaitUntil([&] { return !lines().empty(); }));
    click(1);
    ASSERT_TRUE(Loop().WaitUntil([&] { return lines().size() >= 2; }));
    EXPECT_EQ(lines(), (std::vector<std::string>{"keyboard", "mouse"})) << "2 and 7 open nothing";
}

// `name` becomes the test's suffix, `typed` is the text entered into the field, and `shown` is
// what the field and the mouse must hold afterwards.
struct DpiEditCase {
    const char* name;
    const char* typed;
    const char* shown;
};

class DpiEdit : public PageRouting, public ::testing::WithParamInterface<DpiEditCase> {};

TEST_P(DpiEdit, TypedValueIsHeldToTheSensorsRangeOnTheFieldAndTheMouse)
{
    const DpiEditCase& c = GetParam();
    OpenWithConnectedMouse();
    Loop().AdvanceBy(3000);
    // system_Op_tab is selected before typing into DPI_edit_1.
    dynamic_cast<ui::Option*>(InMouse("system_Op_tab"))->Selected(true);
    Type(InMouse("DPI_edit_1"), c.typed);
    // Out-of-range input is clamped to the sensor's range: 99999 shows 16100, while 50 and the
    // empty string both show 100.
    EXPECT_EQ(InMouse("DPI_edit_1")->GetText(), c.shown);
    // The stage's value in the mouse's settings record (steps, as the field
    // shows them).
    const std::vector<uint8_t> record = MouseMemory().Get(SimRegion::Settings, 14 + 9, 9);
    // The value is stored low byte first: record[2] = 0x10 and record[3] = 0x02 give 0x0210, or
    // 528 steps.
    const int steps = record[2] | (record[3] << 8);
    // Converting the stored steps back must give the field's text, so the field and the mouse hold
    // the same value.
    EXPECT_EQ(std::to_string(Mouse()->DpiFromSteps(steps)), c.shown);
}

TEST_F(PageRouting, DraggedDpiSliderShowsItsValueAndWritesOnlyWhenLetGo)
{
    OpenWithConnectedMouse();
    Loop().AdvanceBy(3000);
    const std::vector<uint8_t> settings = MouseMemory().Get(SimRegion::Settings);
    auto* slider = dynamic_cast<ui::Slider*>(InMouse("DPI_slider_1"));
    ASSERT_NE(slider, nullptr);
    // The slider works in steps, so the field is expected to show DpiFromSteps(20).
    slider->SetValue(20);
    Manager().SendNotify(slider, "movevaluechanged");
    Loop().AdvanceBy(500);
    EXPECT_EQ(InMouse("DPI_edit_1")->GetText(), std::to_string(Mouse()->DpiFromSteps(20)));
    // The move notification only updates the field.
    EXPECT_EQ(MouseMemory().Get(SimRegion::Settings), settings) << "nothing written while dragging";
    // This notification is the one sent when the slider is let go, and it is what makes the
    // settings reach the mouse.
    Manager().SendNotify(slider, "valuechanged");
    Loop().AdvanceBy(500);
    EXPECT_NE(MouseMemory().Get(SimRegion::Settings), settings);
}

// The name lambda turns each case's `name` into the test's suffix, for example above_the_top.
INSTANTIATE_TEST_SUITE_P(PageRouting, DpiEdit,
                         ::testing::Values(DpiEditCase{"within", "3200", "3200"},
                                           DpiEditCase{"above_the_top", "99999", "16100"},
                                           DpiEditCase{"below_the_bottom", "50", "100"},
                                           DpiEditCase{"empty", "", "100"}),
                         [](const ::testing::TestParamInfo<DpiEditCase>& each) { return each.param.name; });

} // namespace
} // namespace apptest
