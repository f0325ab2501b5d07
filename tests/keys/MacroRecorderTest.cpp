/*
 * Tests the macro page's recorder and event editing. Keyboard and mouse hook records fed to the
 * page's handlers become events, and inserted clicks, moves, reorders and deletions change the
 * event list. The MacroRecorder fixture opens the page, writes a list with one macro m (Guid g1),
 * writes g1.mac with a chosen number of A-press events and loads it. Rows renders each event as
 * name, action, and the shown delay beside the stored one. The table-driven cases start recording
 * with a mode (4, 8, 16, 32 or other) and a timing, feed input and compare rows; other tests cover
 * the recording lock, clamped inputs, insertion place and the 250-event limit.
 */
#include "keys/CMacroControlUI.h"
#include "keys/MacroFile.h"
#include "tests/keys/KeyPanelFixture.h"
#include "ui/Edit.h"
#include "ui/List.h"
#include "ui/Option.h"
#include "ui/WindowImplBase.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Timing = CMacroControlUI::Timing;

// Hook scan codes for A and B; kUsageA and kUsageB are the Button values the recorded events carry
// for the same keys.
constexpr uint32_t kA = 0x1E;
constexpr uint32_t kB = 0x30;
constexpr uint8_t kUsageA = 0x04;
constexpr uint8_t kUsageB = 0x05;

// Only scan code and tick are set; autoRepeat and the rest keep their defaults.
HookKeyRecord Key(uint32_t scan, uint64_t tick = 0)
{
    HookKeyRecord record;
    record.scanCode = scan;
    record.tick = tick;
    return record;
}

HookMouseRecord Mouse(ui::Point pt, uint32_t xButton = 0, uint64_t tick = 0)
{
    // The X button number goes in the high 16 bits of the second field.
    return {pt, xButton << 16, tick};
}

// The shipped macro page with one macro "m" of `events` events (each a key
// A press with delay 7), selected and loaded.
class MacroRecorder : public ::testing::Test {
public:
    void Open(int events = 0)
    {
        // The page and list are made only on the first call, so a later call just rewrites g1.mac
        // and reloads it.
        if (!page) {
            page = shipped.Open<CMacroControlUI>("MacroControl", "MacroSetControlUI",
                                                 "XML\\CustomControlXML\\MacroControl.xml", 672, 528);
            page->SetMacroFolder(folder.path());
            Json::Value list;
            list["MacroInfo"][0]["MacroName"] = "m";
            list["MacroInfo"][0]["Guid"] = "g1";
            std::ofstream(folder / "macro.config") << list.toStyledString();
        }
        Json::Value array(Json::arrayValue);
        // Empty objects filled in the next loop, each an A down with delay "7".
        for (int i = 0; i < events; ++i)
            array.append(Json::Value(Json::objectValue));
        for (Json::Value& event : array) {
            event["Action"] = "down";
            event["Type"] = 10;
            event["Button"] = kUsageA;
            event["Delay"] = "7";
        }
        ASSERT_TRUE(MacroFile::Write(folder / "g1.mac", "m", "g1", array));
        page->LoadMacroList();
        ASSERT_EQ(page->GetEventCount(), events);
    }
    // "A down 7" for each event: action, button, type and the delay cell.
    std::vector<std::string> Rows() const
    {
        // Type 10 with the A or B usage is named A or B, and type 1 gets a "mouse" prefix on its
        // button number. The delay part is the page's delay text, a slash, then the stored value.
        std::vector<std::string> rows;
        for (int i = 0; i < page->GetEventCount(); ++i) {
            const Json::Value event = page->GetEvent(i);
            std::string name = std::to_string(event["Button"].asInt());
            if (event["Type"].asInt() == 10 && event["Button"].asInt() == kUsageA)
                name = "A";
            if (event["Type"].asInt() == 10 && event["Button"].asInt() == kUsageB)
                name = "B";
            if (event["Type"].asInt() == 1)
                name = "mouse" + name;
            rows.push_back(name + " " + event["Action"].asString() + " " + page->GetDelayText(i) + "/" +
                           event["Delay"].asString());
        }
        return rows;
    }
    void Type(uint32_t scan, uint64_t downTick, uint64_t upTick, int mode = 4)
    {
        // Routes by mode: 4 to OnKbMacro, 8 to OnKbMacroPrevious, 16 to OnKbMacroLater, anything
        // else to OnKbMacroSingle.
        const auto send = [&](uint32_t message, uint64_t tick) {
            switch (mode) {
            case 4:
                return page->OnKbMacro(message, Key(scan, tick));
            case 8:
                return page->OnKbMacroPrevious(message, Key(scan, tick));
            case 16:
                return page->OnKbMacroLater(message, Key(scan, tick));
            default:
                return page->OnKbMacroSingle(message, Key(scan, tick));
            }
        };
        send(KeyMessage::kKeyDown, downTick);
        send(KeyMessage::kKeyUp, upTick);
    }
    ui::Edit* EditNamed(const char* name) { return shipped.window.FindAs<ui::Edit>(name); }
    ui::Point StopButtonCentre()
    {
        // Screen coordinates of the stop button's centre, so mouse records can land on it.
        const ui::Rect rc = shipped.window.Find("macro_btn_stopredio")->GetPos();
        return shipped.window.ClientToScreen({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }

    TempFolder folder;
    keystest::ShippedPanel shipped;
    CMacroControlUI* page = nullptr;
};

TEST_F(MacroRecorder, RecordingStateShowsStopAndLocksTheList)
{
    Open(1);
    // Mode 4 with recorded timing from start tick 1000.
    page->StartRecording(4, Timing::Record, 1000);
    EXPECT_TRUE(page->IsRecording());
    EXPECT_FALSE(shipped.window.Find("macro_btn_starredio")->IsVisible());
    EXPECT_TRUE(shipped.window.Find("macro_btn_stopredio")->IsVisible());
    // The editing rows' own controls: a disabled row would still pass clicks to them.
    const char* locked[] = {"macro_btn_delete", "macro_btn_deleteall", "macro_check_time", "macro_fixed_time_edit",
                            "mouse_x_left_edit", "macro_inset_movedownkey_btn", "macro_btn_cancel", "macro_btn_save"};
    for (const char* name : locked)
        EXPECT_FALSE(shipped.window.Find(name)->IsEnabled()) << name;
    // The name tab stays enabled but ignores the mouse while recording.
    EXPECT_FALSE(shipped.window.Find("macro_name_tab")->IsMouseEnabled());
    page->StopRecording();
    EXPECT_TRUE(shipped.window.Find("macro_btn_starredio")->IsVisible());
    EXPECT_FALSE(shipped.window.Find("macro_btn_stopredio")->IsVisible());
    for (const char* name : locked)
        EXPECT_TRUE(shipped.window.Find(name)->IsEnabled()) << name;
    EXPECT_TRUE(shipped.window.Find("macro_name_tab")->IsMouseEnabled());
    EXPECT_FALSE(page->OnKbMacro(KeyMessage::kKeyDown, Key(kA))) << "nothing is recorded after the stop";
}

// The recorder's cases, each on a macro of one event (A down, 7 ms).
struct RecorderCase {
    const char* what;
    int mode;
    Timing timing;
    int selected;
    std::function<void(MacroRecorder&)> input;
    std::vector<std::string> rows;
};

// Record timing from tick 1000: B down at 1100 gives its gap of 100 to the A before it, B up at
// 1400 gives 300 to B down, and the last event keeps 0. Constant puts the fixed 20 on each new
// event and the one before. Ignore puts 0 there, so A's 7 becomes 0 except in mode 8.
const RecorderCase kRecorderCases[] = {
    {"a held key is one press and one release", 4, Timing::Ignore, -1,
     [](MacroRecorder& t) {
         // While A is held both further downs are dropped, plain or flagged autoRepeat. Only the
         // first down and the up are recorded.
         t.page->OnKbMacro(KeyMessage::kKeyDown, Key(kA));
         t.page->OnKbMacro(KeyMessage::kKeyDown, Key(kA));
         HookKeyRecord repeat = Key(kA);
         repeat.autoRepeat = true;
         t.page->OnKbMacro(KeyMessage::kKeyDown, repeat);
         t.page->OnKbMacro(KeyMessage::kKeyUp, Key(kA));
     },
     {"A down 0/0", "A down 0/0", "A up 0/0"}},
    {"record timing: the gap goes to the event before", 4, Timing::Record, -1,
     [](MacroRecorder& t) { t.Type(kB, 1100, 1400); },
     {"A down 100/100", "B down 300/300", "B up 0/0"}},
    {"constant timing: every new event and the one before", 4, Timing::Constant, -1,
     [](MacroRecorder& t) { t.Type(kB, 5000, 9000); },
     {"A down 20/20", "B down 20/20", "B up 20/20"}},
    {"before the selected event, in order", 8, Timing::Ignore, 0,
     [](MacroRecorder& t) {
         // Each event goes in just before the selected A, so the pairs keep their typing order and
         // A keeps its 7.
         t.Type(kB, 0, 0, 8);
         t.Type(kA, 0, 0, 8);
     },
     {"B down 0/0", "B up 0/0", "A down 0/0", "A up 0/0", "A down 7/7"}},
    {"after the selected event", 16, Timing::Ignore, 0, [](MacroRecorder& t) { t.Type(kB, 0, 0, 16); },
     {"A down 0/0", "B down 0/0", "B up 0/0"}},
    {"modes 8 and 16 drop events without a selection", 8, Timing::Ignore, -1,
     [](MacroRecorder& t) { t.Type(kB, 0, 0, 8); }, {"A down 7/7"}},
    {"mode 16 without a selection", 16, Timing::Ignore, -1, [](MacroRecorder& t) { t.Type(kB, 0, 0, 16); },
     {"A down 7/7"}},
    {"re-recording keeps the action and the delay", 32, Timing::Ignore, 0,
     [](MacroRecorder& t) { t.Type(kB, 0, 0, 32); }, {"B down 7/7"}},
    {"the stop button's click is no event", 4, Timing::Ignore, -1,
     [](MacroRecorder& t) {
         // Left down and up on the stop button are not recorded; a right down there is, as button
         // 2.
         t.page->OnMsMacro(MouseMessage::kLeftDown, Mouse(t.StopButtonCentre()));
         t.page->OnMsMacro(MouseMessage::kLeftUp, Mouse(t.StopButtonCentre()));
         t.page->OnMsMacro(MouseMessage::kRightDown, Mouse(t.StopButtonCentre()));
     },
     {"A down 0/0", "mouse2 down 0/0"}},
    {"nor in mode 32", 32, Timing::Ignore, 0,
     [](MacroRecorder& t) { t.page->OnMsMacroSingle(MouseMessage::kLeftDown, Mouse(t.StopButtonCentre())); },
     {"A down 7/7"}},
    {"X buttons by their high word", 4, Timing::Ignore, -1,
     [](MacroRecorder& t) {
         // X value 1 records button 8, value 2 records 16 and value 3 records nothing; a middle up
         // records button 4.
         for (uint32_t x : {1u, 2u, 3u})
             t.page->OnMsMacro(MouseMessage::kXDown, Mouse({0, 0}, x));
         t.page->OnMsMacro(MouseMessage::kMiddleUp, Mouse({0, 0}));
     },
     {"A down 0/0", "mouse8 down 0/0", "mouse16 down 0/0", "mouse4 up 0/0"}},
};

// Names each parameterized case by its description in test output.
void PrintTo(const RecorderCase& each, std::ostream* out)
{
    *out << each.what;
}

class MacroRecorderCase : public MacroRecorder, public ::testing::WithParamInterface<RecorderCase> {};

TEST_P(MacroRecorderCase, RecordsAsItsModeAndTimingSay)
{
    const RecorderCase& each = GetParam();
    SCOPED_TRACE(each.what);
    Open(1);
    // The fixed time is set before StartRecording, which reads it for Constant timing.
    EditNamed("macro_fixed_time_edit")->SetText("20");
    // -1 leaves no event selected.
    page->SelectEvent(each.selected);
    page->StartRecording(each.mode, each.timing, 1000);
    // Lays the window out so the stop button has its final position before a case clicks it.
    shipped.window.GetPaintManager().UpdateLayout();
    each.input(*this);
    EXPECT_EQ(Rows(), each.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, MacroRecorderCase, ::testing::ValuesIn(kRecorderCases));


TEST_F(MacroRecorder, FixedTimeAndMoveDistancesAreHeldToTheirRange)
{
    Open(1);
    // StartRecording clamps the fixed-time edit to 0..65535 with non-numbers as 0, and writes the
    // kept value back.
    const std::pair<const char*, int> fixed[] = {{"70000", 65535}, {"-5", 0}, {"abc", 0}, {"300", 300}};
    for (const auto& [typed, kept] : fixed) {
        EditNamed("macro_fixed_time_edit")->SetText(typed);
        page->StartRecording(4, Timing::Constant, 0);
        page->StopRecording();
        EXPECT_EQ(page->GetFixedTime(), kept) << typed;
        EXPECT_EQ(EditNamed("macro_fixed_time_edit")->GetText(), std::to_string(kept)) << typed;
    }
    // Inserting a move clamps the distance to 0..255, stores it as Button and writes it back to
    // the edit.
    const std::pair<const char*, int> distances[] = {{"300", 255}, {"-3", 0}, {"x", 0}, {"12", 12}};
    for (const auto& [typed, kept] : distances) {
        EditNamed("mouse_x_left_edit")->SetText(typed);
        ASSERT_TRUE(page->InsertMove("macro_inset_moveleftkey_btn"));
        EXPECT_EQ(page->GetEvent(page->GetSelectedEvent())["Button"].asInt(), kept) << typed;
        EXPECT_EQ(EditNamed("mouse_x_left_edit")->GetText(), std::to_string(kept)) << typed;
    }
    // Moves go left ("down") on X; the inserted events take the fixed time.
    const Json::Value move = page->GetEvent(page->GetSelectedEvent());
    EXPECT_EQ(move["Type"].asInt(), 4);
    EXPECT_EQ(move["Action"].asString(), "down");
    // 300 is the last fixed time kept by the loop above.
    EXPECT_EQ(move["Delay"].asString(), "300");
}

TEST_F(MacroRecorder, InsertedClicksGoAfterTheSelectedEvent)
{
    Open(3);
    page->SelectEvent(2);
    // With event 2 selected, a left click adds a down and an up after it, each with delay 50, and
    // the last new event is selected.
    ASSERT_TRUE(page->InsertMouseEvent("left_click"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A down 7/7", "A down 7/7", "A down 7/7", "mouse1 down 50/50",
                                                "mouse1 up 50/50"}));
    EXPECT_EQ(page->GetSelectedEvent(), 4);
    page->SelectEvent(-1);
    ASSERT_TRUE(page->InsertMouseEvent("back_up"));
    EXPECT_EQ(Rows()[1], "mouse8 up 50/50") << "without a selection after the first row";
    // wheel_click is refused.
    EXPECT_FALSE(page->InsertMouseEvent("wheel_click"));
}

TEST_F(MacroRecorder, MovesAndDeletesTheSelectedEvent)
{
    Open(0);
    // Recording A then B into the empty macro gives A down, A up, B down and B up, all with delay
    // 0.
    page->StartRecording(4, Timing::Ignore, 0);
    Type(kA, 0, 0);
    Type(kB, 0, 0);
    page->StopRecording();
    EXPECT_FALSE(page->MoveSelectedEvent(CMacroControlUI::Move::Up)) << "nothing selected";
    page->SelectEvent(3);
    EXPECT_FALSE(page->MoveSelectedEvent(CMacroControlUI::Move::Down)) << "already last";
    // Top moves B up to row 0. Down and then Bottom take it back to row 3, and Up swaps it with B
    // down.
    ASSERT_TRUE(page->MoveSelectedEvent(CMacroControlUI::Move::Top));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"B up 0/0", "A down 0/0", "A up 0/0", "B down 0/0"}));
    ASSERT_TRUE(page->MoveSelectedEvent(CMacroControlUI::Move::Down));
    ASSERT_TRUE(page->MoveSelectedEvent(CMacroControlUI::Move::Bottom));
    EXPECT_EQ(page->GetSelectedEvent(), 3);
    ASSERT_TRUE(page->MoveSelectedEvent(CMacroControlUI::Move::Up));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A down 0/0", "A up 0/0", "B up 0/0", "B down 0/0"}));
    ASSERT_TRUE(page->DeleteSelectedEvent());
    EXPECT_EQ(page->GetEventCount(), 3);
    // Deleting all events also clears the selection.
    ASSERT_TRUE(page->DeleteAllEvents());
    EXPECT_EQ(page->GetEventCount(), 0);
    EXPECT_EQ(page->GetSelectedEvent(), -1);
}

// 250 events at most: recording and inserting stop there, replacing does not.
TEST_F(MacroRecorder, HoldsTwoHundredFiftyEvents)
{
    // One below the limit of 250: B down fills the last place and its up is dropped.
    Open(CMacroControlUI::kMaxEvents - 1);
    page->StartRecording(4, Timing::Ignore, 0);
    Type(kB, 0, 0);
    EXPECT_EQ(page->GetEventCount(), CMacroControlUI::kMaxEvents);
    page->StopRecording();
    page->SelectEvent(0);
    // Inserting is refused once the macro is full.
    EXPECT_FALSE(page->InsertMouseEvent("left_down"));
    EXPECT_FALSE(page->InsertMove("macro_inset_moveupkey_btn"));
    // Mode 32 replaces the selected event 0 in place, so it still works at the limit and the count
    // stays 250.
    page->StartRecording(32, Timing::Ignore, 0);
    EXPECT_TRUE(page->OnKbMacroSingle(KeyMessage::kKeyDown, Key(kB)));
    EXPECT_EQ(page->GetEvent(0)["Button"].asInt(), kUsageB);
    EXPECT_EQ(page->GetEventCount(), CMacroControlUI::kMaxEvents);
}

} // namespace
