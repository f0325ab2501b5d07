#include "base/JsonFile.h"
#include "keys/KeyAssignmentTypes.h"
#include "app/widgets/CDeviceKeyButtonUI.h"
#include "tests/app/MainWindowFixture.h"

#include <filesystem>

namespace {

using namespace apptest;

// The keyboard's page in the main window on the simulated keyboard.
class KeyboardPage : public MainWindowFixture {
protected:
    void OpenWithConnectedKeyboard()
    {
        devices.Plug("keyboard");
        Open();
        ASSERT_TRUE(WaitForEntry(1));
        Loop().AdvanceBy(1000);
        ASSERT_EQ(Keyboard()->GetClass(), "KestrelKeyboardDevice");
    }
    CKestrelUSBDevice* Keyboard() { return window->Keyboards().at(0); }
    ui::Control* Control(const std::string& name)
    {
        return window->GetPaintManager().FindSubControlByName(Keyboard(), name);
    }
    bool MarkShown(int key)
    {
        return !dynamic_cast<CDeviceKeyButtonUI&>(*Control("key_" + std::to_string(key))).IsKeySetHidden();
    }
    void Assign(int key, uint8_t type, uint8_t param1, uint8_t param2)
    {
        Keyboard()->SelectKey(key);
        KeyAssignmentEntry entry = Keyboard()->KeyAssignments().at(static_cast<size_t>(key));
        entry.current = {0, type, param1, param2, 0};
        ASSERT_EQ(Keyboard()->StoreKeyAssignment(entry), 1);
    }
    static std::string Text(const char* id) { return ui::ResourceManager::Instance().Translate(id); }
    std::string Folder() const { return home / "data/Veltrane Software/keyboard/"; }
};

TEST_F(KeyboardPage, EachKeysTooltipNamesItAndWhatItDoesAndMarksAKeyThatDoesSomethingElse)
{
    std::filesystem::create_directories(Folder());
    Json::Value list;
    Json::Value entry;
    // A name that is also a text id: shown as typed all the same.
    entry["MacroName"] = "close_text";
    entry["Guid"] = "m";
    list["MacroInfo"].append(entry);
    ASSERT_TRUE(WriteJsonFile(list, Folder() + "macro.config"));
    OpenWithConnectedKeyboard();

    // Factory keys: their own name twice, no mark; the macro keys each by
    // their own number.
    const struct {
        int key;
        const char* title;
        const char* function;
    } factory[] = {
        {0, "keyboard_key_Esc", "keyboard_key_Esc"},
        {16, "keyboard_key_GM", "keyboard_key_GM"},
        {64, "keyboard_key_A", "keyboard_key_A"},
        {121, "keyboard_key_M2", "keyboard_key_M2"},
        {124, "keyboard_key_M5", "keyboard_key_M5"},
    };
    for (const auto& c : factory) {
        ui::Control* key = Control("key_" + std::to_string(c.key));
        ASSERT_TRUE(key) << c.key;
        EXPECT_EQ(key->GetToolTipTitle(), Text(c.title)) << c.key;
        EXPECT_EQ(key->GetToolTip(), Text("Key_Set") + Text(c.function)) << c.key;
        EXPECT_FALSE(MarkShown(c.key)) << c.key;
    }
    EXPECT_EQ(Control("key_0")->GetText(), Text("keyboard_key_Esc")) << "the legend stays translated";

    // Reassigned: the new function, the mark; back to the factory: no mark.
    Assign(0, AssignmentType::kKey, 0x02, 0x04);
    EXPECT_EQ(Control("key_0")->GetToolTip(), Text("Key_Set") + Text("keyboard_key_LShift") + "+" + Text("keyboard_key_A"));
    EXPECT_EQ(Control("key_0")->GetToolTipTitle(), Text("keyboard_key_Esc"));
    EXPECT_TRUE(MarkShown(0));
    Assign(0, AssignmentType::kKey, 0x00, 0x29);
    EXPECT_FALSE(MarkShown(0));

    // A macro by its name as typed; one the list lacks keeps the text, but
    // the key is marked all the same.
    Assign(64, AssignmentType::kMacro, 0, 0);
    EXPECT_EQ(Control("key_64")->GetToolTip(), Text("Key_Set") + "close_text");
    Assign(65, AssignmentType::kMacro, 3, 0);
    EXPECT_EQ(Control("key_65")->GetToolTip(), Text("Key_Set") + Text("keyboard_key_S"));
    EXPECT_TRUE(MarkShown(65));
}

// The repeat test field: the hint while it is empty and not typed in.
TEST_F(KeyboardPage, TheRepeatFieldShowsItsHintUntilTypedIn)
{
    OpenWithConnectedKeyboard();
    ui::Control* field = Control("repeat_input_richedit");
    ASSERT_TRUE(field);
    const auto focus = [&](bool on) { window->GetPaintManager().SendNotify(field, on ? "setfocus" : "killfocus"); };
    EXPECT_EQ(field->GetText(), Text("Repeat_input_text"));
    focus(true);
    EXPECT_EQ(field->GetText(), "");
    focus(false);
    EXPECT_EQ(field->GetText(), Text("Repeat_input_text"));
    focus(true);
    field->SetText("aaaa");
    focus(false);
    Keyboard()->ShowSettings();
    EXPECT_EQ(field->GetText(), "aaaa") << "what was typed stays";
    focus(true);
    EXPECT_EQ(field->GetText(), "aaaa");
}

} // namespace
