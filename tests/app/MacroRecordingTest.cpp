#include "base/JsonFile.h"
#include "keys/CMacroControlUI.h"
#include "keys/InputHookMessages.h"
#include "keys/KeyAssignmentTypes.h"
#include "profiles/CDeviceProfileUI.h"
#include "sim/SimFirmware.h"
#include "tests/app/MainWindowFixture.h"
#include "ui/DialogAnswerer.h"
#include "ui/MenuWindow.h"
#include "ui/Option.h"

#include <filesystem>

namespace {

using namespace apptest;

constexpr uint32_t kLinuxA = 30;
constexpr int kMacroSection = 3;
constexpr uint8_t kWriteMacroMemory = 0x15;
constexpr int kForwardButton = 3;

class RefusingHook : public InputHookBackend {
public:
    bool Start(ui::WindowHandle, InputHookSink&) override { return false; }
    void Stop() override {}
    bool WindowOnly() const override { return false; }
};

class Answers : public ui::DialogAnswerer {
public:
    Answers() { Install(this); }
    ~Answers() override { Install(nullptr); }
    BoxAnswer AnswerMessageBox(std::string_view text) override
    {
        asked.emplace_back(text);
        return BoxAnswer::Ok;
    }
    ui::FileDialogResult AnswerFileDialog(bool) override { return {}; }
    std::vector<std::string> asked;
};

// The mouse's macro page in the main window with one macro "m1" of no
// events, played by the forward button, recorded from keys and buttons given to the window (the hook's
// backend when the display shows no other input).
class MacroRecording : public MainWindowFixture {
protected:
    void OpenPage()
    {
        std::filesystem::create_directories(Folder());
        Json::Value list;
        list["MacroInfo"][0]["MacroName"] = "m1";
        list["MacroInfo"][0]["Guid"] = "g1";
        WriteJsonFile(list, Folder() + "macro.config");
        OpenWithConnectedMouse();
        // The mouse keeps only the macros its buttons play: "m1" is the
        // forward button's.
        Mouse()->SelectKey(kForwardButton);
        KeyAssignmentEntry forward = Mouse()->KeyAssignments().at(kForwardButton);
        forward.current = {kForwardButton, AssignmentType::kMacro, 0, 0, 0};
        Mouse()->StoreKeyAssignment(forward);
        ASSERT_EQ(Mouse()->GetMacroRecords(), std::vector<int>{0});
        Mouse()->ShowPage(kMacroSection);
        ASSERT_NE(Page(), nullptr);
        // The list was filled while the page was hidden: its first macro is
        // chosen all the same, so Record works without picking one.
        ASSERT_EQ(Page()->GetSelectedMacro(), 0);
        Loop().RunPending();
    }
    std::string Folder() const { return home / "data/Veltrane Software/mouse/"; }
    CMacroControlUI* Page() { return Mouse()->MacroPage(); }
    ui::Control* Control(const char* name)
    {
        return window->GetPaintManager().FindSubControlByName(window->Mice().at(0), name);
    }
    void Click(const char* name)
    {
        window->GetPaintManager().SendNotify(Control(name), "click");
        Loop().RunPending();
    }
    void Key(uint32_t linuxCode, bool pressed)
    {
        window->GetPaintManager().OnPhysicalKey({linuxCode + 8, pressed, false});
        Loop().RunPending();
    }
    void Button(int button, bool pressed, ui::Point screen)
    {
        window->GetPaintManager().OnPhysicalButton({button, pressed, screen});
        Loop().RunPending();
    }
    ui::Point CentreOf(const char* name)
    {
        window->GetPaintManager().UpdateLayout();
        const ui::Rect rc = Control(name)->GetPos();
        return window->ClientToScreen({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }
    bool Locked()
    {
        for (CDeviceOptionUI* entry : window->SelectorEntries())
            if (entry->IsOwnVisible() && entry->IsEnabled())
                return false;
        return !Mouse()->ProfileList()->IsEnabled();
    }
    Json::Value StoredEvents() { return ReadJsonFile(Folder() + "g1.mac")["Events"]; }
    // The macro memory packets the mouse has been sent, once the queued
    // downloads have run.
    size_t MacroPackets()
    {
        Loop().AdvanceBy(1000);
        size_t packets = 0;
        for (const SimCommandRecord& command : devices.Firmware("mouse")->Commands())
            packets += command.command == kWriteMacroMemory;
        return packets;
    }

    Answers answers;
};

// Record, then stop: the events go to the macro file with the gaps of the
// hook's clock, and to the device; the stop button's own click is none of
// them; meanwhile the selector and the profile list are locked.
TEST_F(MacroRecording, RecordsUntilStopThenSavesAndWrites)
{
    OpenPage();
    Click("macro_btn_starredio");
    EXPECT_EQ(window->InputHook().Mode(), 4);
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(Control("macro_record_focus_hint")->IsVisible()) << "only the window's input counts here";
    Key(kLinuxA, true);
    Loop().AdvanceBy(120);
    Key(kLinuxA, false);
    Loop().AdvanceBy(40);
    Button(3, true, {5, 5});
    Button(3, false, {5, 5});
    const ui::Point stop = CentreOf("macro_btn_stopredio");
    const size_t writes = MacroPackets();
    Button(1, true, stop);
    Button(1, false, stop);
    Click("macro_btn_stopredio");
    EXPECT_EQ(window->InputHook().Mode(), 0);
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(Page()->IsRecording());
    const Json::Value events = StoredEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["Delay"].asString(), "120");
    EXPECT_EQ(events[1]["Delay"].asString(), "40");
    EXPECT_EQ(events[2]["Type"].asInt(), 1);
    EXPECT_EQ(events[3]["Action"].asString(), "up");
    EXPECT_GT(MacroPackets(), writes);
}

// Each way out ends the recording and the hook, and unlocks the selector.
enum class WayOut { HookOff, Minimised, Hidden, DeviceGone, Closed };

class MacroRecordingEnd : public MacroRecording, public ::testing::WithParamInterface<WayOut> {};

TEST_P(MacroRecordingEnd, EndsTheRecording)
{
    OpenPage();
    Click("macro_btn_starredio");
    ASSERT_TRUE(Page()->IsRecording());
    Key(kLinuxA, true);
    switch (GetParam()) {
    case WayOut::HookOff:
        Post(ui::Msg::InputHookSwitch, 0, 0);
        break;
    case WayOut::Minimised:
        Post(ui::Msg::SysCommand, ui::SysCommand::Minimize, 0);
        break;
    case WayOut::Hidden:
        Post(ui::Msg::SysCommand, ui::SysCommand::Close, 0);
        break;
    case WayOut::DeviceGone:
        devices.Unplug("mouse");
        ASSERT_TRUE(Loop().WaitUntil([&] { return window->InputHook().Mode() == 0; }, 300000));
        break;
    case WayOut::Closed:
        Post(ui::Msg::Close, 0, 0);
        break;
    }
    EXPECT_EQ(window->InputHook().Mode(), 0);
    EXPECT_EQ(StoredEvents().size(), 1u) << "what was recorded is kept";
    if (window->IsDestroyed())
        return;
    EXPECT_FALSE(Page()->IsRecording());
    for (CDeviceOptionUI* entry : window->SelectorEntries())
        EXPECT_TRUE(entry->IsEnabled());
}

INSTANTIATE_TEST_SUITE_P(Ways, MacroRecordingEnd,
                         ::testing::Values(WayOut::HookOff, WayOut::Minimised, WayOut::Hidden, WayOut::DeviceGone,
                                           WayOut::Closed));

// The hook messages reach the current device's macro page, each its handler.
TEST_F(MacroRecording, HookMessagesReachTheirHandlers)
{
    OpenPage();
    HookKeyRecord key;
    key.scanCode = 0x1E;
    const HookMouseRecord mouse{{1, 1}, 0, 0};
    const struct {
        int message;
        int mode;
        bool key;
    } rows[] = {{3, 4, true}, {4, 4, false}, {6, 8, true}, {13, 8, false},
                {7, 16, true}, {14, 16, false}, {5, 32, true}, {12, 32, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        Page()->LoadSelectedMacro();
        Page()->InsertMouseEvent("middle_down");
        Page()->StartRecording(row.mode, CMacroControlUI::Timing::Ignore, 0);
        const Json::Value before = Page()->GetEvent(0);
        const auto lParam = row.key ? reinterpret_cast<ui::LParam>(&key) : reinterpret_cast<ui::LParam>(&mouse);
        ui::SendMessage(window->GetHandle(), ids.hook[static_cast<size_t>(row.message - 1)],
                        row.key ? KeyMessage::kKeyDown : MouseMessage::kLeftDown, lParam);
        if (row.mode == 32)
            EXPECT_NE(Page()->GetEvent(0), before);
        else
            EXPECT_EQ(Page()->GetEventCount(), 2);
        // A key message of another mode changes nothing.
        ui::SendMessage(window->GetHandle(), ids.hook[row.mode == 16 ? 5 : 6], KeyMessage::kKeyDown,
                        reinterpret_cast<ui::LParam>(&key));
        EXPECT_EQ(Page()->GetEventCount(), row.mode == 32 ? 1 : 2);
        Page()->StopRecording();
    }
}

TEST_F(MacroRecording, AHookThatCannotStartLeavesThePageIdle)
{
    inputHooks = [] {
        std::vector<std::unique_ptr<InputHookBackend>> backends;
        backends.push_back(std::make_unique<RefusingHook>());
        return backends;
    };
    OpenPage();
    Click("macro_btn_starredio");
    EXPECT_FALSE(Page()->IsRecording());
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(Control("macro_btn_starredio")->IsVisible());
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_NE(answers.asked[0].find("could not start"), std::string::npos) << answers.asked[0];
}

// Every saved edit reaches the device.
TEST_F(MacroRecording, EditsAreSavedAndWritten)
{
    OpenPage();
    const char* clicks[] = {"macro_inset_moveleftkey_btn", "macro_inset_moveupkey_btn", "macro_btn_up",
                            "macro_btn_downbottom", "macro_btn_delete", "macro_btn_save", "macro_btn_deleteall"};
    for (const char* name : clicks) {
        const size_t writes = MacroPackets();
        Click(name);
        EXPECT_GT(MacroPackets(), writes) << name;
        EXPECT_EQ(static_cast<int>(StoredEvents().size()), Page()->GetEventCount()) << name;
    }
    // The action menu's inserted clicks too.
    const size_t writes = MacroPackets();
    ui::MenuCommandRecord item{"left_click", "", ""};
    ui::SendMessage(window->GetHandle(), ui::Msg::MenuCommand, reinterpret_cast<ui::WParam>(&item), 0);
    EXPECT_EQ(Page()->GetEventCount(), 2);
    EXPECT_EQ(StoredEvents().size(), 2u);
    EXPECT_GT(MacroPackets(), writes);
    // A record item of the menu starts recording in its mode.
    ui::MenuCommandRecord record{"redio_later_ignore_time", "", ""};
    ui::SendMessage(window->GetHandle(), ui::Msg::MenuCommand, reinterpret_cast<ui::WParam>(&record), 0);
    EXPECT_EQ(window->InputHook().Mode(), 16);
    EXPECT_EQ(Page()->GetTiming(), CMacroControlUI::Timing::Ignore);
}

} // namespace
