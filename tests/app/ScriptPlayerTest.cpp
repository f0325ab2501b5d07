/*
 * Drives the script player against one headless window built from a layout that holds every kind
 * of control, and checks that each command reaches its control as a user's input would and that a
 * failing line is reported with what was found. The fixture records the window's clicks,
 * message-box answers and file-dialog results in vectors. ScriptPlayer's services are lambdas that
 * record into the same fixture: the window handle, a picture writer, an end request, a report sink
 * and the simulated device memory. Play parses the text, makes a new player and runs the
 * virtual-time loop until it finishes, so each test reads the vectors afterwards. Every test calls
 * Open before Play, because Services reads the window's handle when the player is made.
 */
#include "app/SimScriptMemory.h"
#include "app/script/ScriptParser.h"
#include "app/script/ScriptPlayer.h"
#include "sim/SimDevices.h"
#include "tests/support/CaseName.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Combo.h"
#include "ui/DialogAnswerer.h"
#include "ui/MenuWindow.h"
#include "ui/Progress.h"
#include "ui/WindowRegistry.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using uitest::Seen;

// Every kind of control a script acts on, and some it cannot reach.
constexpr const char* kLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="480,320">
  <VerticalLayout>
    <HorizontalLayout height="30">
      <Button name="go" width="40" tooltip="Go there"/>
      <Button name="off" width="40" enabled="false"/>
      <Button name="gone" width="40" visible="false"/>
      <Button name="twin" width="40" text="first" visible="false"/>
      <Button name="twin" width="40" text="second"/>
      <Button name="twin" width="40" text="third"/>
      <Button name="ask" width="40"/>
      <Button name="pick" width="40"/>
      <Container width="80">
        <Button name="under"/>
        <Control name="cover" float="true" pos="0,0,80,30"/>
      </Container>
    </HorizontalLayout>
    <HorizontalLayout height="30">
      <Option name="red" group="colour" width="40"/>
      <Option name="blue" group="colour" width="40"/>
      <CheckBox name="loud" width="40"/>
      <Slider name="level" width="200" min="0" max="100" step="5" value="10"/>
      <Slider name="fine" width="60" min="0" max="1000"/>
    </HorizontalLayout>
    <HorizontalLayout height="30">
      <Edit name="title" width="100" maxchar="5"/>
      <Edit name="fixed" width="100" readonly="true" text="fixed"/>
      <Combo name="speed" width="100" itemheight="24" itemresourcetext="false">
        <ListLabelElement text="slow"/><ListLabelElement text="medium"/><ListLabelElement text="fast"/>
      </Combo>
    </HorizontalLayout>
    <List name="rows" height="72" itemheight="24" itemresourcetext="false">
      <ListLabelElement text="r0"/><ListLabelElement text="r1"/><ListLabelElement text="r2"/>
      <ListLabelElement text="r3"/><ListLabelElement text="r4"/><ListLabelElement text="r5"/>
      <ListLabelElement text="r6"/><ListLabelElement name="last" text="r7"/>
    </List>
    <Progress name="meter" height="6" min="0" max="100"/>
    <Button name="late" height="30" visible="false"/>
  </VerticalLayout>
</Window>)";

// The test layout in a window on the headless platform; "ask" opens a
// message box and "pick" a file dialog, as the program's pages will.
class ScriptPlayerTest : public ::testing::Test {
protected:
    // The layout is added to the skin here, before Open creates the window from "test.xml".
    ScriptPlayerTest()
    {
        skin.Add("test.xml", kLayout);
        // Each click is recorded by its control's text, or by its name when the text is empty. The
        // three twins therefore read as first, second and third, while an unlabelled button such
        // as "go" reads as its name.
        window.onNotify = [this](ui::Notification& n) {
            if (n.type != "click" || !n.sender)
                return;
            clicked.push_back(n.sender->GetText().empty() ? n.sender->GetName() : n.sender->GetText());
            // The "ask" button puts its question to whatever answerer is current, so the recorded
            // answer is the one an earlier "answer" line prepared.
            if (n.sender->GetName() == "ask")
                boxAnswers.push_back(ui::DialogAnswerer::Current()->AnswerMessageBox("Delete?"));
            // The "pick" button goes through the platform's open-file picker, where a prepared
            // "file" line supplies the result.
            if (n.sender->GetName() == "pick")
                files.push_back(skin.platform.PickOpenFile(window.GetHandle(), {}));
        };
    }

    // With shown false the style is 0, with neither Popup nor Visible, so the window exists hidden
    // until something shows it.
    void Open(bool shown = true)
    {
        ASSERT_TRUE(window.Create({}, "test", shown ? ui::WindowStyle::Popup | ui::WindowStyle::Visible : 0, 0, 0, 0,
                                  480, 320));
    }

    // Plays the script to its end (on virtual time) and answers its exit code.
    int Play(const std::string& text)
    {
        const ParsedScript parsed = ScriptParser::Parse(text);
        // A parse error fails the test here, but the player is still made and played from whatever
        // lines the parser returned.
        EXPECT_TRUE(parsed.Ok()) << parsed.error;
        // Each Play replaces the previous player, while the fixture's vectors are kept. Tests that
        // play twice therefore read the newest report with reports.back().
        player = std::make_unique<ScriptPlayer>("test.script", parsed.lines, Services());
        player->Start();
        // Timers and waits advance on the loop's virtual clock, so a 3000 ms wait costs no real
        // time.
        Loop().RunUntil([this] { return player->IsFinished(); });
        return player->ExitCode();
    }

    // The picture writer records every path and refuses only "unwritable.png", which the
    // picture_not_written case uses. The end callback counts how often the program is asked to
    // end. The devices pointer is read at the moment Services runs, so a test must set it before
    // Play.
    ScriptPlayer::Services Services()
    {
        return {window.GetHandle(),
                [this](const std::string& path) {
                    pictures.push_back(path);
                    return path != "unwritable.png";
                },
                [this] { ++endings; }, [this](const std::string& text) { reports.push_back(text); }, devices};
    }

    // The types of window.seen are filtered in the order they were logged, so comparisons against
    // a vector also check the order.
    std::vector<Seen> SeenOf(const std::string& type)
    {
        std::vector<Seen> kept;
        for (const Seen& seen : window.seen)
            if (seen.type == type)
                kept.push_back(seen);
        return kept;
    }

    ui::HeadlessLoop& Loop() { return skin.platform.Headless(); }

    uitest::Skin skin;
    uitest::TestWindow window{"test.xml"};
    // The player is kept after Play so that a test can still ask it for IsFinished, ExitCode or
    // ProgramEnded.
    std::unique_ptr<ScriptPlayer> player;
    std::vector<std::string> clicked;
    std::vector<ui::DialogAnswerer::BoxAnswer> boxAnswers;
    std::vector<ui::FileDialogResult> files;
    std::vector<std::string> pictures;
    std::vector<std::string> reports;
    int endings = 0;
    // This is null unless a test points it at simulated memory; the memory test sets it back to
    // null to check that the lines fail without devices.
    ScriptDeviceMemory* devices = nullptr;
};

TEST_F(ScriptPlayerTest, EveryActionReachesItsControlAsTheUsersWould)
{
    Open();
    // The late button shows after 1.5 s.
    ui::EventLoop::TimerId late = Loop().StartTimer(1500, [&] {
        Loop().StopTimer(late);
        window.Find("late")->SetVisible(true);
    });
    // The text "abcdefgh" is cut to "abcde" by maxchar 5. Backspace then Z turns it into "abcdz".
    // An "answer" or "file" line comes before the click whose dialog it answers. "file cancel"
    // leaves the picker unaccepted.
    const int code = Play(R"(# each command once
click go
expect-tooltip go "Go there"
expect-tooltip-title go ""
expect-text twin second
click twin#3
select loud
select loud
expect-selected loud
unselect loud
select blue
select red
expect-selected red
value level 35
expect-value level 35
value fine 777
text title "abcdefgh"
expect-text title abcde
key title Backspace
key title Z
expect-text title abcdz
item speed 2
expect-item speed 2
expect-text speed fast
item rows 7
expect-item rows 7
expect-selected last
value meter 60
expect-value meter 60
wait-for late visible 3000
click late
answer no
click ask
answer yes Delete?
click ask
file data/profile.json
click pick
file cancel
click pick
screenshot window.png
)");
    // On failure, the first report is streamed into the message.
    EXPECT_EQ(code, 0) << (reports.empty() ? "" : reports.front());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(endings, 1) << "the program is asked to end";
    // After the run, no dialog answerer is left current.
    EXPECT_EQ(ui::DialogAnswerer::Current(), nullptr);

    // "twin#3" counts the hidden first twin, so it reaches "third". "loud" appears twice: once for
    // the first select and once for the unselect, while the second select produces no click.
    // "blue" then "red" are one click each.
    EXPECT_EQ(clicked, (std::vector<std::string>{"go", "third", "loud", "loud", "blue", "red", "late", "ask", "ask",
                                                 "pick", "pick"}))
        << "no click for a check box already in its state";
    // The third field is 1 for the select and 0 for the unselect.
    EXPECT_EQ(SeenOf("checkclick"), (std::vector<Seen>{{"checkclick", "loud", 1, 0}, {"checkclick", "loud", 0, 0}}));

    // Sliders: dragged by the thumb; a value without a pixel still arrives on release.
    EXPECT_FALSE(SeenOf("movevaluechanged").empty());
    // A Progress control's value change counts as well, so "meter" is the third entry, after the
    // two sliders.
    std::vector<Seen> values = SeenOf("valuechanged");
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].name, "level");
    EXPECT_EQ(values[1].name, "fine");
    EXPECT_EQ(values[2].name, "meter");
    // The "fine" slider is 60 px wide for 0 to 1000, so no thumb position gives exactly 777, yet
    // the value set on release is exact.
    EXPECT_EQ(window.FindAs<ui::Progress>("fine")->GetValue(), 777);

    // The edit: clicked, its text typed (cut at its length limit), the focus
    // taken away; then keys typed into it.
    std::vector<std::string> title;
    // The "text" line gives setfocus, textchanged and killfocus. The two "key" lines then share
    // one setfocus, with one textchanged each, and the focus leaves when the next line acts
    // elsewhere.
    for (const Seen& seen : window.seen)
        if (seen.name == "title")
            title.push_back(seen.type);
    EXPECT_EQ(title, (std::vector<std::string>{"setfocus", "textchanged", "killfocus", "setfocus", "textchanged",
                                               "textchanged", "killfocus"}));

    // The combo's row was chosen in its drop-down, which is closed again.
    EXPECT_EQ(SeenOf("itemselect"), (std::vector<Seen>{{"itemselect", "speed", 2, static_cast<ui::LParam>(-1)},
                                                       {"itemselect", "rows", 7, static_cast<ui::LParam>(-1)}}));
    // Pending posted work runs first, so the drop-down's close has happened before it is checked.
    Loop().RunPending();
    EXPECT_EQ(window.FindAs<ui::Combo>("speed")->GetDropDown(), nullptr);

    EXPECT_EQ(boxAnswers, (std::vector<ui::DialogAnswerer::BoxAnswer>{ui::DialogAnswerer::BoxAnswer::No,
                                                                      ui::DialogAnswerer::BoxAnswer::Yes}));
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].accepted);
    // A relative answer path is resolved against the working directory, for example
    // current_path()/"data/profile.json".
    EXPECT_EQ(files[0].path, (std::filesystem::current_path() / "data/profile.json").string());
    EXPECT_FALSE(files[1].accepted);
    // The screenshot path reaches the writer exactly as written in the script.
    EXPECT_EQ(pictures, std::vector<std::string>{"window.png"});
}

TEST_F(ScriptPlayerTest, TheFrontMostModalWindowIsAddressedFirst)
{
    Open();
    uitest::TestWindow dialog{"test.xml"};
    int dialogClicks = 0;
    dialog.onNotify = [&](ui::Notification& n) {
        if (n.type == "click" && n.sender && n.sender->GetName() == "go") {
            ++dialogClicks;
            dialog.Close(1);
        }
    };
    // Posted work runs once the loop turns inside Play. ShowModal then runs a nested loop until
    // the dialog closes, and the script's lines play inside it.
    Loop().Post([&] {
        ASSERT_TRUE(dialog.Create(window.GetHandle(), "dialog", ui::WindowStyle::Popup | ui::WindowStyle::Visible, 0,
                                  0, 0, 480, 320));
        dialog.ShowModal();
    });
    // The first "wait 10" lets the posted dialog appear before the first click. That click closes
    // the dialog with 1, and the second wait lets it go before the next click reaches the main
    // window.
    EXPECT_EQ(Play("wait 10\nclick go\nwait 10\nclick go\n"), 0) << (reports.empty() ? "" : reports.front());
    EXPECT_EQ(dialogClicks, 1) << "the first click went to the dialog";
    EXPECT_EQ(clicked, std::vector<std::string>{"go"}) << "the second to the window, once the dialog closed";
}

// Here line is the 1-based script line the report must name, and found is a substring the report
// must contain.
struct FailureCase {
    const char* name;
    std::string script;
    int line;
    std::string found;
};

class ScriptPlayerFailure : public ScriptPlayerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ScriptPlayerFailure, NamesTheLineAndWhatWasFound)
{
    Open();
    const FailureCase& c = GetParam();
    // A failing line makes the run end with 1.
    EXPECT_EQ(Play(c.script), 1);
    ASSERT_EQ(reports.size(), 1u);
    // The script is parsed again to get the failing line's source as the parser keeps it. For
    // beyond_the_kth the expected prefix is "test.script:2: click twin#4\n  found: ".
    const ParsedScript parsed = ScriptParser::Parse(c.script);
    const std::string where = "test.script:" + std::to_string(c.line) + ": " + parsed.lines.at(c.line - 1).source;
    // An rfind starting at position 0 returning 0 means the report starts with that prefix.
    EXPECT_EQ(reports[0].rfind(where + "\n  found: ", 0), 0u) << reports[0];
    EXPECT_NE(reports[0].find(c.found), std::string::npos) << reports[0];
    // The program is asked to end even after a failure.
    EXPECT_EQ(endings, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptPlayerFailure,
    ::testing::Values(
        FailureCase{"unknown_control", "click nothing", 1, "there is no control named nothing"},
        FailureCase{"beyond_the_kth", "expect-visible twin#2\nclick twin#4", 2, "there are only 3 controls named twin"},
        FailureCase{"hidden_click", "click gone", 1, "gone is hidden"},
        FailureCase{"disabled_click", "click off", 1, "off is disabled"},
        FailureCase{"covered_click", "click under", 1, "reaches cover"},
        FailureCase{"false_expectation", "expect-text twin first", 1, "the text of twin is \"second\""},
        FailureCase{"false_tooltip", "expect-tooltip go Stay", 1, "the tooltip of go is \"Go there\""},
        FailureCase{"false_tooltip_title", "expect-tooltip-title go Go", 1, "the tooltip title of go is \"\""},
        FailureCase{"wait_for_time_out", "wait 10\nwait-for late visible 1000", 2, "after 1000 ms, late is hidden"},
        FailureCase{"grouped_option_unselected", "select red\nunselect red", 2, "red stays selected when clicked"},
        FailureCase{"value_out_of_range", "value level 120", 1, "level takes values from 0 to 100"},
        FailureCase{"value_between_steps", "value level 33", 1, "level moves in steps of 5 from 0"},
        FailureCase{"read_only_edit", "text fixed abc", 1, "fixed is read-only"},
        FailureCase{"row_out_of_range", "item speed 3", 1, "speed has no row 3 (it has 3 rows)"},
        FailureCase{"item_of_a_button", "item go 0", 1, "go is no combo or list"},
        FailureCase{"selected_button", "expect-selected go", 1, "go is no option, check box or row"},
        FailureCase{"unanswered_message_box", "answer yes\nclick ask\nclick ask", 3,
                    "a message box appeared without a prepared answer: \"Delete?\""},
        FailureCase{"message_box_says_another_text", "answer yes \"Delete all?\"\nclick ask", 1,
                    "the message box said \"Delete?\""},
        FailureCase{"unanswered_file_dialog", "click pick", 1, "a file dialog (open) appeared without a prepared answer"},
        FailureCase{"answer_nothing_asked_for", "file x.json\nanswer yes\nclick pick", 2,
                    "no message box asked for this answer"},
        FailureCase{"picture_not_written", "screenshot unwritable.png", 1, "unwritable.png cannot be written"}),
    CaseName());

// A click that opens a modal window (as "setbtn" does) returns only when
// the window has closed: the lines after it play inside its loop, find its
// controls before the main window's, and see a language text by its id or
// its translation.
TEST_F(ScriptPlayerTest, LinesGoOnInsideAModalWindowWhichComesFirst)
{
    // In the modal layout, the label's text is the language id "ready_id", translated because
    // resourcetext is true.
    skin.Add("modal.xml", R"(<Window size="200,100"><VerticalLayout>
      <Button name="go" text="modal go" height="30"/>
      <Label name="state" text="ready_id" resourcetext="true" height="30"/>
    </VerticalLayout></Window>)");
    // The loaded language maps "ready_id" to "Ready". The two wait-text lines show that the label
    // matches both its id and its translation.
    ASSERT_TRUE(ui::ResourceManager::Instance().Language().LoadFromText(
        R"(<Language name="t"><Text id="ready_id">Ready</Text></Language>)"));
    uitest::TestWindow modal{"modal.xml"};
    // Any click inside the modal window closes it with 0.
    modal.onNotify = [&](ui::Notification& n) {
        if (n.type == "click")
            modal.Close(0);
    };
    int mainClicks = 0;
    // Every click on the main window counts, but only the first opens the modal window. The third
    // click raises the count to 2 and returns.
    window.onNotify = [&](ui::Notification& n) {
        if (n.type != "click" || ++mainClicks > 1)
            return;
        // The modal window is created without Visible; ShowModal is what shows it and blocks in
        // its own loop.
        modal.Create(window.GetHandle(), "modal", ui::WindowStyle::Popup, 0, 0, 0, 200, 100);
        modal.ShowModal();
    };
    Open();
    // The first "click go" opens the modal window. The wait-text lines and the second "click go"
    // play inside it, and that click reaches the modal's own "go". The third click, played after
    // the modal closed, reaches the main window.
    EXPECT_EQ(Play("click go\nwait-text state ready_id 1000\nwait-text state Ready 1000\n"
                   "click go\nclick go"),
              0)
        << (reports.empty() ? "" : reports.front());
    // finalMessages counts the modal window's final message, so 1 means it was closed exactly
    // once.
    EXPECT_EQ(modal.finalMessages, 1) << "the second click went to the modal window";
    EXPECT_EQ(mainClicks, 2) << "the first and the third to the main window";
}

TEST_F(ScriptPlayerTest, NothingRunsAfterTheFailingLine)
{
    Open();
    EXPECT_EQ(Play("click go\nclick off\nclick go\nwait 100"), 1);
    EXPECT_EQ(clicked, std::vector<std::string>{"go"});
    EXPECT_EQ(reports, std::vector<std::string>{"test.script:2: click off\n  found: off is disabled"});
}

TEST_F(ScriptPlayerTest, WaitsForTheWindowToShow)
{
    // The window is created hidden and shown by a timer at 2000 ms.
    Open(false);
    ui::EventLoop::TimerId show = Loop().StartTimer(2000, [&] {
        Loop().StopTimer(show);
        window.ShowWindow(true);
    });
    // expect-visible waits for the window to appear; NowMs at or past 2000 shows that the wait
    // lasted until the timer.
    EXPECT_EQ(Play("expect-visible go"), 0);
    EXPECT_GE(Loop().NowMs(), 2000u);
}

TEST_F(ScriptPlayerTest, WindowThatNeverShowsFailsTheRun)
{
    Open(false);
    EXPECT_EQ(Play("click go"), 1);
    // No line had started, so the report names the script without a line number.
    EXPECT_EQ(reports, std::vector<std::string>{"test.script: the main window did not appear within 60 s"});
}

TEST_F(ScriptPlayerTest, ProgramEndingUnderTheScriptFailsAtItsLine)
{
    Open();
    // The player is built by hand so that the program can be ended while a line is still running.
    const ParsedScript parsed = ScriptParser::Parse("click go\nwait 1000\nclick go");
    player = std::make_unique<ScriptPlayer>("test.script", parsed.lines, Services());
    player->Start();
    Loop().RunUntil([&] { return clicked.size() == 1; });
    Loop().AdvanceBy(500);
    // The line that was running is reported as failed, and the player finishes with 1.
    player->ProgramEnded();
    EXPECT_TRUE(player->IsFinished());
    EXPECT_EQ(player->ExitCode(), 1);
    EXPECT_EQ(reports, std::vector<std::string>{"test.script:2: wait 1000\n  found: the program ended while this line ran"});
    // The program has already ended, so the player does not ask it to end.
    EXPECT_EQ(endings, 0) << "nothing left to end";

    // Ended by its last line: every line ran.
    reports.clear();
    const ParsedScript last = ScriptParser::Parse("click go");
    player = std::make_unique<ScriptPlayer>("test.script", last.lines, Services());
    player->Start();
    // The clicked vector still holds the first part's click, so the second click makes its size 2.
    Loop().RunUntil([&] { return clicked.size() == 2; });
    // Once all lines have run, an ending program adds no report and the exit code stays 0.
    player->ProgramEnded();
    EXPECT_EQ(player->ExitCode(), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ScriptPlayerTest, MenuLineOpensTheTrayMenuAndChoosesItsItem)
{
    skin.Add("menu.xml", R"(<Window size="120,64"><Menu name="m" itemheight="30">
        <MenuElement name="first" text="first"/><MenuElement name="second" text="second"/></Menu></Window>)");
    std::vector<std::string> chosen;
    int trayClicks = 0;
    // This handler plays the main window's part: a right-button release on the tray callback opens
    // the menu 10 ms later.
    window.onMessage = [&](ui::MessageId message, ui::WParam wParam, ui::LParam lParam) -> ui::LResult {
        // As the main window does: the menu opens a little after the click.
        if (message == ui::Msg::TrayCallback && lParam == ui::Msg::RightButtonUp) {
            ++trayClicks;
            // The timer's id is known only after StartTimer returns. The lambda therefore shares a
            // pointer to it, so it can stop its own timer.
            auto timer = std::make_shared<ui::EventLoop::TimerId>();
            *timer = Loop().StartTimer(10, [this, timer] {
                Loop().StopTimer(*timer);
                ui::MenuWindow::Open(window.GetHandle(), "menu.xml", {100, 100}, 0);
            });
        } else if (message == ui::Msg::MenuCommand) {
            // For MenuCommand, the wParam carries a pointer to the chosen item's record.
            chosen.push_back(reinterpret_cast<const ui::MenuCommandRecord*>(wParam)->name);
        }
        return 0;
    };
    Open();
    // Each "menu" line sends a tray right click and then picks the named item, so there are two
    // tray clicks for two lines.
    EXPECT_EQ(Play("menu second\nmenu first"), 0) << (reports.empty() ? "" : reports[0]);
    EXPECT_EQ(chosen, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(trayClicks, 2);

    EXPECT_EQ(Play("menu third"), 1);
    EXPECT_EQ(reports.back(), "test.script:1: menu third\n  found: the open menu has no item third");
    // Any menu window still registered is destroyed before the test ends.
    for (ui::WindowHandle handle : ui::WindowRegistry::Instance().AllWindows())
        if (auto* menu = dynamic_cast<ui::MenuWindow*>(ui::WindowRegistry::Instance().Find(handle)))
            menu->DestroyWindow();
}

TEST_F(ScriptPlayerTest, MenuThatNeverOpensFailsTheLine)
{
    Open();
    // Without a tray handler in this test, no menu opens and the line fails after its 5000 ms
    // limit.
    EXPECT_EQ(Play("menu about_menu"), 1);
    EXPECT_EQ(reports, std::vector<std::string>{"test.script:1: menu about_menu\n  found: no menu opened within 5000 ms"});
}

// The press lands on the first control and the release on the second: a
// slider held by the press follows the pointer to the far side.
TEST_F(ScriptPlayerTest, DragPressesOnOneControlAndLetsGoOnAnother)
{
    Open();
    // The press lands on the level slider's thumb and the release over "fine" to its right, so
    // level ends at its maximum of 100.
    EXPECT_EQ(Play("drag level fine\nexpect-value level 100"), 0) << (reports.empty() ? "" : reports[0]);
    EXPECT_GE(SeenOf("movevaluechanged").size(), 2u) << "the pointer moved in steps";
    // A drag gives no click notification.
    EXPECT_TRUE(clicked.empty());

    // A hidden release target fails the line just as a hidden click would.
    EXPECT_EQ(Play("drag level gone"), 1);
    EXPECT_EQ(reports.back(), "test.script:1: drag level gone\n  found: gone is hidden");
}

// The memory and notification lines on the simulated devices: the two
// routes share one memory, a change the device makes later is waited for,
// and a place outside a region or a device that is not there fails the line.
TEST_F(ScriptPlayerTest, MemoryLinesReachTheSimulatedDevices)
{
    SimDevices sim;
    SimFirmware* keyboard = sim.Plug("keyboard");
    ASSERT_NE(keyboard, nullptr);
    // One script memory over the simulated devices serves both the direct and the receiver route.
    SimScriptMemory memory(sim);
    // This is set before Play, because Services reads the pointer when the player is made.
    devices = &memory;
    Open();
    ui::EventLoop::TimerId later = Loop().StartTimer(1000, [&] {
        Loop().StopTimer(later);
        // At 1000 ms, byte 0 of the settings memory becomes 05. The wait-memory line, which waits
        // up to 3000 ms for a byte other than 00 there, passes once this timer fires.
        keyboard->Memory().Set(SimRegion::Settings, 0, {0x05});
    });
    // sim-set writes 02 03 at offset 22, and the "keyboard-receiver" route reads the same bytes. A
    // leading "!" expects the bytes to differ.
    EXPECT_EQ(Play(R"(sim-set keyboard settings 22 "02 03"
expect-memory keyboard-receiver settings 22 0203
expect-memory keyboard settings 22 !0204
wait-memory keyboard settings 0 !00 3000
sim-notify keyboard 0x402
)"),
              0)
        << (reports.empty() ? "" : reports[0]);
    EXPECT_EQ(keyboard->Memory().Get(SimRegion::Settings, 22, 2), (std::vector<uint8_t>{0x02, 0x03}));
    // The clock has passed 1000 ms, which shows that wait-memory waited for the device's change.
    EXPECT_GE(Loop().NowMs(), 1000u);

    // Writing one byte at offset Size is past the end. With a region of N bytes the report reads
    // "holds N bytes, not 1 from offset N".
    const size_t settings = keyboard->Memory().Size(SimRegion::Settings);
    const struct {
        std::string line;
        std::string found;
    } failures[] = {
        {"expect-memory keyboard settings 22 0204", "keyboard's settings memory at 22 holds 02 03"},
        {"wait-memory keyboard settings 22 0204 500", "after 500 ms, keyboard's settings memory at 22 holds 02 03"},
        {"expect-memory keyboard settings 22 !0203", "keyboard's settings memory at 22 holds 02 03"},
        {"sim-set keyboard settings " + std::to_string(settings) + " 00",
         "keyboard's settings memory holds " + std::to_string(settings) + " bytes, not 1 from offset " +
             std::to_string(settings)},
        {"sim-set trackball info 0 00", "no simulated device trackball"},
        {"sim-notify mousepad 0x401", "mousepad is not plugged"},
    };
    for (const auto& failure : failures) {
        reports.clear();
        // Each failing line is played by a fresh player and must give exactly one report.
        EXPECT_EQ(Play(failure.line), 1) << failure.line;
        ASSERT_EQ(reports.size(), 1u) << failure.line;
        EXPECT_NE(reports[0].find("found: " + failure.found), std::string::npos) << reports[0];
    }

    devices = nullptr;
    reports.clear();
    // With no device memory in the services, any device line fails.
    EXPECT_EQ(Play("sim-notify keyboard 0x401"), 1);
    EXPECT_NE(reports.at(0).find("no simulated devices"), std::string::npos) << reports[0];
}

} // namespace
