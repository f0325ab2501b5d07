#include "base/JsonFile.h"
#include "keys/CDeviceHook.h"
#include "keys/CKeySetControlUI.h"
#include "keys/CMacroControlUI.h"
#include "keys/InputHookMessages.h"
#include "keys/KeyAssignmentTypes.h"
#include "profiles/ProfileRecordJson.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/Combo.h"
#include "ui/DialogAnswerer.h"
#include "ui/Edit.h"
#include "ui/List.h"
#include "ui/Option.h"

#include <filesystem>

#include <fstream>
#include <sstream>

namespace {

using namespace apptest;

// Linux key codes as the host reports them (plus 8 on X11 and Wayland).
constexpr uint32_t kLinuxLeftCtrl = 29;
constexpr uint32_t kLinuxA = 30;
constexpr uint32_t kLinuxRightCtrl = 97;

// The mouse's page in the main window, used as the user does: clicking a
// button of the device, choosing rows and leaving fields, keys pressed into
// the window while the key field has the focus.
class KeyPage : public MainWindowFixture {
protected:
    ui::Control* Control(const char* name)
    {
        return window->GetPaintManager().FindSubControlByName(window->Mice().at(0), name);
    }
    CKeySetControlUI& Panel() { return *Mouse()->KeySetPanel(); }
    void Click(const char* name) { window->GetPaintManager().SendNotify(Control(name), "click"); }
    // A row of a combo chosen in its drop-down (the combo notifies).
    void Choose(const char* combo, int row)
    {
        ASSERT_TRUE(static_cast<ui::Combo*>(Control(combo))->SelectItem(row));
        Loop().RunPending();
    }
    void ChooseFunction(int function)
    {
        auto* combo = static_cast<ui::Combo*>(Control("keyset_function_combo"));
        for (int i = 0; i < combo->GetCount(); ++i)
            if (combo->GetItemAt(i)->GetUserData() == std::to_string(function))
                return Choose("keyset_function_combo", i);
        FAIL() << "no row for function " << function;
    }
    void Key(uint32_t linuxCode, bool pressed)
    {
        window->GetPaintManager().OnPhysicalKey({linuxCode + 8, pressed, false});
        Loop().RunPending();
    }
    void Tap(uint32_t linuxCode)
    {
        Key(linuxCode, true);
        Key(linuxCode, false);
    }
    void FocusKeyField()
    {
        window->GetPaintManager().SetFocus(Control("keyset_keyboard_text_edit"));
        Loop().RunPending();
    }
    int HookMode() { return window->InputHook().Mode(); }
    // The assignment integer of key `index` in the mouse's profile file.
    int StoredAssignment(int index)
    {
        return ReadJsonFile(Mouse()->ProfilePath())["Device"][0]["KeyList"][index]["Assignment"].asInt();
    }
    KeyAssignment Current(int index) { return Mouse()->KeyAssignments().at(static_cast<size_t>(index)).current; }
};

// A key combination, a media key, a DPI function and a macro, each given to
// a button and saved: the profile file holds them, and a new window over the
// same files shows them again.
TEST_F(KeyPage, AssignmentsReachTheProfileAndComeBack)
{
    OpenWithConnectedMouse();
    Click("macro_btn_name_add");
    Click("macro_btn_name_add");
    ASSERT_EQ(Mouse()->MacroNames(), (std::vector<std::string>{"macro_1", "macro_2"}));

    Click("key_3");
    EXPECT_TRUE(Panel().IsEditing());
    EXPECT_EQ(Panel().GetChosenFunction(), KeySetFunction::kDefault) << "the factory assignment";
    ChooseFunction(KeySetFunction::kKeyboardKey);
    FocusKeyField();
    EXPECT_EQ(HookMode(), InputHookMessages::kKeyCaptureMode);
    Key(kLinuxLeftCtrl, true);
    Tap(kLinuxA);
    Key(kLinuxLeftCtrl, false);
    EXPECT_EQ(static_cast<ui::Edit*>(Control("keyset_keyboard_text_edit"))->GetText(), "A");
    Click("key_butt_keysave");

    Click("key_4");
    ChooseFunction(KeySetFunction::kMedia);
    Choose("keyset_media_combo", 6);
    Click("key_butt_keysave");

    Click("key_2");
    ChooseFunction(KeySetFunction::kDpi);
    Choose("keyset_mousedpi_combo", 2);
    Click("key_butt_keysave");

    Click("key_1");
    ChooseFunction(KeySetFunction::kMacro);
    Choose("keyset_macro_combo", 1);
    Choose("keyset_macro_over_combo", 2);
    Click("key_butt_keysave");

    const struct {
        int key;
        KeyAssignment expected;
    } rows[] = {
        {3, {3, AssignmentType::kKey, 0x01, 0x04, 0}},
        {4, {4, AssignmentType::kMedia, 0xE9, 0x00, 0}},
        {2, {2, AssignmentType::kDpi, 0x03, 0x00, 0}},
        {1, {1, AssignmentType::kMacro, 1, 2, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(Current(row.key), row.expected);
        EXPECT_EQ(StoredAssignment(row.key), PackKeyAssignment(row.expected));
    }

    window.reset();
    Open(false);
    const struct {
        const char* button;
        int function;
        const char* combo;
        int item;
    } shown[] = {
        {"key_4", KeySetFunction::kMedia, "keyset_media_combo", 6},
        {"key_2", KeySetFunction::kDpi, "keyset_mousedpi_combo", 2},
        {"key_1", KeySetFunction::kMacro, "keyset_macro_combo", 1},
    };
    for (const auto& row : shown) {
        SCOPED_TRACE(row.button);
        Mouse()->SelectKey(std::stoi(std::string(row.button).substr(4)));
        EXPECT_EQ(Panel().GetChosenFunction(), row.function);
        EXPECT_EQ(static_cast<ui::Combo*>(Control(row.combo))->GetCurSel(), row.item);
    }
    Mouse()->SelectKey(3);
    EXPECT_EQ(Panel().GetChosenFunction(), KeySetFunction::kKeyboardKey);
    EXPECT_EQ(Panel().GetSelectedModifier(), 1);
    EXPECT_EQ(static_cast<ui::Edit*>(Control("keyset_keyboard_text_edit"))->GetText(), "A");
    EXPECT_EQ(static_cast<ui::Combo*>(Control("keyset_macro_over_combo"))->GetCurSel(), 2);
}

// Capture runs while the key field has the focus, and only then: it ends
// when the field loses the focus, on message 1054 with 0 and when the window
// goes to the background. Keys it takes reach no control.
TEST_F(KeyPage, CaptureRunsOnlyWhileTheKeyFieldHasTheFocus)
{
    OpenWithConnectedMouse();
    Click("key_3");
    ChooseFunction(KeySetFunction::kKeyboardKey);
    EXPECT_EQ(HookMode(), 0);

    FocusKeyField();
    EXPECT_EQ(HookMode(), InputHookMessages::kKeyCaptureMode);
    EXPECT_TRUE(window->InputHook().IsKeyboardHookInstalled());
    Tap(kLinuxRightCtrl);
    EXPECT_EQ(Current(3), (KeyAssignment{3, AssignmentType::kKey, 0x01, 0, 0})) << "right Ctrl is the Ctrl option";
    window->GetPaintManager().SetFocus(nullptr);
    Loop().RunPending();
    EXPECT_EQ(HookMode(), 0) << "the field lost the focus";
    Tap(kLinuxA);
    EXPECT_EQ(Current(3).param2, 0) << "no capture without the hook";

    FocusKeyField();
    ASSERT_EQ(HookMode(), InputHookMessages::kKeyCaptureMode);
    Post(ui::Msg::InputHookSwitch, 0, 0);
    EXPECT_EQ(HookMode(), 0) << "message 1054 with 0";

    window->GetPaintManager().SetFocus(nullptr);
    FocusKeyField();
    ASSERT_EQ(HookMode(), InputHookMessages::kKeyCaptureMode);
    Post(ui::Msg::Activate, 0, 0);
    EXPECT_EQ(HookMode(), 0) << "the window was deactivated";
    EXPECT_NE(window->GetPaintManager().GetFocus(), Control("keyset_keyboard_text_edit"))
        << "a click on the field starts the capture again";
}

// The keys a user types into the capture never reach the trace channel:
// all it gets meanwhile is the mouse's traffic as it stores the new
// assignment in its key table.
TEST_F(KeyPage, CapturedKeysAreNotTraced)
{
    TempFolder traceFolder;
    const std::string tracePath = traceFolder / "trace.txt";
    ScopedEnv traceFile{"VELTRANE_DEBUG_FILE", tracePath};
    ConfigureTrace();
    OpenWithConnectedMouse();
    Click("key_3");
    ChooseFunction(KeySetFunction::kKeyboardKey);
    FocusKeyField();
    const auto size = [&] { return std::ifstream(tracePath, std::ios::ate | std::ios::binary).tellg(); };
    const auto before = size();
    Tap(kLinuxA);
    ASSERT_EQ(Current(3).param2, 0x04) << "the key was captured";
    std::ifstream trace(tracePath, std::ios::binary);
    trace.seekg(before);
    for (std::string line; std::getline(trace, line);)
        EXPECT_TRUE(line == "命令" || line == "返回" ||
                    line.find_first_not_of("0123456789abcdef ") == std::string::npos)
            << "written while the key went through the hook: " << line;
    ScopedEnv off{"VELTRANE_DEBUG_FILE", std::nullopt};
    ConfigureTrace();
}

// Answers the message boxes in turn, writing down what they said.
class QueuedAnswers : public ui::DialogAnswerer {
public:
    QueuedAnswers() { Install(this); }
    ~QueuedAnswers() override { Install(nullptr); }
    BoxAnswer AnswerMessageBox(std::string_view text) override
    {
        asked.emplace_back(text);
        if (answers.empty())
            return BoxAnswer::No;
        const BoxAnswer answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    ui::FileDialogResult AnswerFileDialog(bool) override { return {}; }

    std::vector<BoxAnswer> answers;
    std::vector<std::string> asked;
};

// Two profiles of the mouse whose buttons 1, 2 and 4 play macros 1, 2 and
// 3 of four (counting from 0).
class MacroDeletion : public KeyPage {
protected:
    using Answer = ui::DialogAnswerer::BoxAnswer;
    static constexpr int kMacroSection = 3;

    MacroDeletion()
    {
        std::filesystem::create_directories(Folder());
        Json::Value list;
        list["MacroInfo"] = Json::Value(Json::arrayValue);
        for (int i = 1; i <= 4; ++i) {
            Json::Value entry;
            entry["MacroName"] = "m" + std::to_string(i);
            entry["Guid"] = "g" + std::to_string(i);
            list["MacroInfo"].append(entry);
        }
        WriteJsonFile(list, Folder() + "macro.config");
        const Json::Value factory = ReadJsonFile(DefaultDataFolder() + "mouse.Json");
        Json::Value profiles;
        for (int p = 0; p < 2; ++p) {
            Json::Value profile = factory;
            profile["profilename"] = "P" + std::to_string(p);
            profile["profileUUID"] = Uuid(p);
            for (int key : {1, 2, 4})
                profile["Device"][0]["KeyList"][key]["Assignment"] = PackKeyAssignment(Macro(key, key == 4 ? 3 : key));
            WriteJsonFile(profile, Path(p));
            Json::Value entry;
            entry["profilename"] = profile["profilename"];
            entry["profileUUID"] = profile["profileUUID"];
            profiles["profilelist"].append(entry);
        }
        profiles["profileselect"] = 0;
        WriteJsonFile(profiles, Folder() + "ProfileList.ini");
    }
    std::string Folder() const { return home / "data/Veltrane Software/mouse/"; }
    static std::string Uuid(int p) { return "2024_01_01_00_00_00_10" + std::to_string(p); }
    std::string Path(int p) const { return Folder() + Uuid(p) + ".Json"; }
    static KeyAssignment Macro(int key, int macro)
    {
        return {static_cast<uint16_t>(key), AssignmentType::kMacro, static_cast<uint8_t>(macro), 0, 0};
    }
    // Key `key`'s current assignment in profile file `p`.
    KeyAssignment Stored(int p, int key, const char* member = "Assignment") const
    {
        const Json::Value profile = ReadJsonFile(Path(p));
        return UnpackKeyAssignment(profile["Device"][0]["KeyList"][key][member].asInt(), static_cast<uint16_t>(key));
    }
    KeyAssignment Factory(int p, int key) const { return Stored(p, key, "DefaultAssignment"); }
    void SelectMacro(int row)
    {
        Mouse()->ShowPage(kMacroSection);
        ASSERT_TRUE(static_cast<ui::List*>(Control("macro_name_list"))->SelectItem(row));
        Loop().RunPending();
    }

    QueuedAnswers answers;
};

// Deleting macro 1: in every profile the keys that played it get their
// factory assignment back and the keys of later macros follow them.
TEST_F(MacroDeletion, EveryProfileFollowsTheMacroList)
{
    OpenWithConnectedMouse();
    SelectMacro(1);
    answers.answers = {Answer::Yes, Answer::Yes};
    Click("macro_btn_name_sub");
    EXPECT_EQ(answers.asked.size(), 2u) << "asked again: a key of this profile plays it";
    EXPECT_EQ(Mouse()->MacroNames(), (std::vector<std::string>{"m1", "m3", "m4"}));
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(Stored(p, 1), Factory(p, 1));
        EXPECT_EQ(Stored(p, 2), Macro(2, 1));
        EXPECT_EQ(Stored(p, 4), Macro(4, 2));
    }
    EXPECT_EQ(Current(2), Macro(2, 1));
}

// Every question comes before anything changes: a no to the second leaves
// all profiles and the list as they were.
TEST_F(MacroDeletion, ANoLeavesEveryProfileAsItWas)
{
    std::vector<std::string> before;
    for (int p = 0; p < 2; ++p) {
        std::ifstream file(Path(p));
        before.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    OpenWithConnectedMouse();
    SelectMacro(1);
    answers.answers = {Answer::Yes, Answer::No};
    Click("macro_btn_name_sub");
    EXPECT_EQ(answers.asked.size(), 2u);
    EXPECT_EQ(Mouse()->MacroNames(), (std::vector<std::string>{"m1", "m2", "m3", "m4"}));
    std::ifstream other(Path(1));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), std::istreambuf_iterator<char>()), before[1]);
    EXPECT_EQ(Stored(0, 1), Macro(1, 1));
    EXPECT_EQ(Current(1), Macro(1, 1));
}

} // namespace
