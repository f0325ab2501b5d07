/*
 * Drives the shipped key-set panel headlessly through ShippedPanel. The fixture opens it for a
 * mouse with three macros and the forward button as both the shown and the default record. Each
 * test sets combos and edits, feeds captured keys or shows a record, then reads BuildAssignment,
 * GetAssignment or the controls back. SetAssignment takes the record to show and the default
 * record; BuildAssignment turns the controls into a record, while GetAssignment returns the record
 * the panel holds. One test also passes built records through the profile's packed integer and the
 * device's three key table bytes.
 */
#include "keys/KeyAssignmentTypes.h"
#include "keys/KeyTableBytes.h"
#include "profiles/ProfileRecordJson.h"
#include "tests/keys/KeyPanelFixture.h"

#include <functional>

namespace {

using keystest::ShippedPanel;

// The mouse's forward button as it leaves the factory.
const KeyAssignment kForward{3, AssignmentType::kMouseButton, 0x10, 0, 0};

constexpr uint32_t kPress = KeyMessage::kKeyDown;
constexpr uint32_t kRelease = KeyMessage::kKeyUp;

// Builds a hook record with only the scan code and, when asked, the extended flag set; the first
// field stays 0 and autoRepeat is false.
HookKeyRecord Key(uint32_t scan, bool extended = false)
{
    return {0, scan, extended ? KeyHookFlag::kExtended : 0u, false};
}

// The shipped key-set panel of a mouse with three macros, showing the
// forward button.
class KeySetPanel : public ::testing::Test {
protected:
    // The order matters: the panel is opened, its controls are set up, and the device kind and
    // macro names are given before the first record is shown, so the macro combo has its three
    // rows when a macro record arrives.
    KeySetPanel()
    {
        panel = shipped.Open<CKeySetControlUI>("KeySetControl", "KeySetControlUI",
                                                "XML\\CustomControlXML\\KeySetControl.xml", 336, 480);
        panel->InitControls();
        panel->SetDeviceKind(CKeySetControlUI::kKindMouse);
        panel->SetMacroNames({"aim", "reload", "build"});
        // The pair is the record to show and the default record; both are the forward button here.
        panel->SetAssignment({kForward, kForward});
    }

    ui::Combo* Combo(const char* name) { return shipped.window.FindAs<ui::Combo>(name); }
    ui::Edit* Edit(const char* name) { return shipped.window.FindAs<ui::Edit>(name); }
    std::string Text(const char* name) { return Edit(name)->GetText(); }
    int Row(const char* name) { return Combo(name)->GetCurSel(); }
    bool Visible(const char* name) { return shipped.window.Find(name)->IsVisible(); }
    // The user picks a function, as the main window hands it to the panel.
    void ChooseFunction(int function)
    {
        // Picks the combo row whose user data is the function number as text; if no row matches,
        // the selection stays as it was.
        ui::Combo* combo = Combo("keyset_function_combo");
        for (int i = 0; i < combo->GetCount(); ++i)
            if (combo->GetItemAt(i)->GetUserData() == std::to_string(function))
                combo->SelectItem(i, false, false);
        // OnFunctionChosen is called here directly, as the main window would call it.
        panel->OnFunctionChosen();
    }
    void Choose(const char* combo, int row) { Combo(combo)->SelectItem(row, false, false); }
    void Type(const char* edit, const std::string& text) { Edit(edit)->SetText(text); }
    // Returns what the panel holds after showing, which can differ from the input when the panel
    // drops a key it cannot show.
    KeyAssignment Show(const KeyAssignment& record)
    {
        panel->SetAssignment({record, kForward});
        return panel->GetAssignment().current;
    }

    ShippedPanel shipped;
    CKeySetControlUI* panel = nullptr;
};

TEST_F(KeySetPanel, StartsWithoutAKeyAndShowsAKeyOnceChosen)
{
    // With no record, the editing area is off and the hint shows; any record shown turns this
    // around.
    panel->ClearAssignment();
    EXPECT_FALSE(panel->IsEditing());
    EXPECT_TRUE(Visible("keyset_hint"));
    panel->SetAssignment({kForward, kForward});
    EXPECT_TRUE(panel->IsEditing());
    EXPECT_FALSE(Visible("keyset_hint"));
}

// Every function: the controls give a record, the record survives the
// profile document's integer and the device's key table bytes, and the panel
// shows it again as the same choice.
TEST_F(KeySetPanel, EveryFunctionRoundTripsThroughProfileAndDevice)
{
    struct Case {
        const char* what;
        int function;
        std::function<void()> choose;
        KeyAssignment expected;
    };
    // Worked bytes: for swing and wheel, param1 is delay in the high nibble and speed in the low
    // one, so delay 3 and speed 7 give 0x37. Param2 is the count, with the top bit set for a right
    // swing (5 gives 0x85) and a wheel-down count stored as a negative byte (1 gives 0xFF). Fire
    // is the interval 120 (0x78) and the count. The Shift+A case passes Shift's bit 0x02 with
    // usage 0x04. Browser home is the two-byte value 0x0223, low byte first. Paste is modifier bit
    // 0x10 with usage 0x19.
    const Case cases[] = {
        {"right button", KeySetFunction::kMouseButton, [&] { Choose("keyset_mousekey_combo", 2); },
         {3, 0x10, 0x02, 0x00, 0}},
        {"swing right 5", KeySetFunction::kSwing,
         [&] {
             Choose("keyset_mouseswing_combo", 1);
             Type("keyset_mouseswing_num_edit", "5");
             Type("keyset_mouseswing_delay_edit", "3");
             Type("keyset_mouseswing_speed_edit", "7");
         },
         {3, 0x11, 0x37, 0x85, 0}},
        {"wheel down 1", KeySetFunction::kWheel,
         [&] {
             Choose("keyset_mousewheel_combo", 1);
             Type("keyset_mousewheel_num_edit", "1");
             Type("keyset_mousewheel_delay_edit", "2");
             Type("keyset_mousewheel_speed_edit", "3");
         },
         {3, 0x12, 0x23, 0xFF, 0}},
        {"wheel up 9", KeySetFunction::kWheel,
         [&] {
             Choose("keyset_mousewheel_combo", 0);
             Type("keyset_mousewheel_num_edit", "9");
             Type("keyset_mousewheel_delay_edit", "15");
             Type("keyset_mousewheel_speed_edit", "0");
         },
         {3, 0x12, 0xF0, 0x09, 0}},
        {"DPI cycle", KeySetFunction::kDpi, [&] { Choose("keyset_mousedpi_combo", 2); }, {3, 0x13, 0x03, 0x00, 0}},
        {"fire", KeySetFunction::kFire,
         [&] {
             Type("keyset_mousefire_interval_edit", "120");
             Type("keyset_mousefire_num_edit", "3");
         },
         {3, 0x14, 0x78, 0x03, 0}},
        {"Shift+A", KeySetFunction::kKeyboardKey,
         [&] {
             panel->TakeCapturedKey(kPress, Key(0x2A));
             panel->TakeCapturedKey(kPress, Key(0x1E));
         },
         {3, 0x20, 0x02, 0x04, 0}},
        {"volume up", KeySetFunction::kMedia, [&] { Choose("keyset_media_combo", 6); }, {3, 0x30, 0xE9, 0x00, 0}},
        {"browser home", KeySetFunction::kMedia, [&] { Choose("keyset_media_combo", 8); }, {3, 0x30, 0x23, 0x02, 0}},
        {"sleep", KeySetFunction::kSystem, [&] { Choose("keyset_system_combo", 1); }, {3, 0x40, 0x02, 0x00, 0}},
        {"macro 2 held", KeySetFunction::kMacro,
         [&] {
             Choose("keyset_macro_combo", 2);
             Choose("keyset_macro_over_combo", 1);
         },
         {3, 0x70, 0x02, 0x01, 0}},
        {"macro 1 seven times", KeySetFunction::kMacro,
         [&] {
             Choose("keyset_macro_combo", 1);
             Choose("keyset_macro_over_combo", CKeySetControlUI::kMacroCycleItem);
             panel->OnMacroModeChosen();
             Type("keyset_macro_cycle_edit", "7");
         },
         {3, 0x71, 0x01, 0x07, 0}},
        {"recoil 4", KeySetFunction::kRecoilKey, [&] { Choose("keyset_gunkey_combo", 3); }, {3, 0x72, 0x03, 0x00, 0}},
        {"paste", KeySetFunction::kOfficeShortcut, [&] { Choose("keyset_combokey_combo", 6); },
         {3, 0x20, 0x10, 0x19, 0}},
        {"default", KeySetFunction::kDefault, [] {}, kForward},
    };
    // Each case starts again from the forward button, so a choice left over from the previous case
    // cannot leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->SetAssignment({kForward, kForward});
        ChooseFunction(c.function);
        c.choose();
        const KeyAssignment built = panel->BuildAssignment().current;
        EXPECT_EQ(built, c.expected);

        // The packed profile integer does not keep the key index, so it is passed back in; here
        // that is 3.
        const KeyAssignment stored = UnpackKeyAssignment(PackKeyAssignment(built), built.keyIndex);
        EXPECT_EQ(stored, built);
        const std::array<uint8_t, 3> bytes = KeyTableBytes(stored);
        // The device stores only type, param1 and param2; the key index comes back from the first
        // argument of FromKeyTableBytes.
        EXPECT_EQ(bytes, (std::array<uint8_t, 3>{c.expected.type, c.expected.param1, c.expected.param2}));
        const KeyAssignment fromDevice = FromKeyTableBytes(3, bytes);

        panel->SetAssignment({fromDevice, kForward});
        // The device's bytes must show under the same function and rebuild to the same record, so
        // what the mouse reports reads back as the user's choice.
        EXPECT_EQ(panel->GetChosenFunction(), c.function);
        EXPECT_TRUE(panel->IsEditing());
        EXPECT_EQ(panel->BuildAssignment().current, c.expected) << "shown as it was built";
    }
}

TEST_F(KeySetPanel, ShowsRecordsAsTheirFunctionWithTheirValues)
{
    // A wheel-down count is a negative byte: 1 is 0xFF, 0 is 0x80 (128).
    Show({3, 0x12, 0x43, 0xFF, 0});
    EXPECT_EQ(panel->GetChosenFunction(), KeySetFunction::kWheel);
    EXPECT_EQ(Row("keyset_mousewheel_combo"), 1);
    EXPECT_EQ(Text("keyset_mousewheel_num_edit"), "1");
    EXPECT_EQ(Text("keyset_mousewheel_delay_edit"), "4");
    EXPECT_EQ(Text("keyset_mousewheel_speed_edit"), "3");
    // 0x80 is -128 as a signed byte, so a wheel-down count of 128 is the largest one, while 0xFF
    // gives 1.
    Show({3, 0x12, 0x00, 0x80, 0});
    EXPECT_EQ(Text("keyset_mousewheel_num_edit"), "128");

    Show({3, 0x11, 0x00, 0x85, 0});
    EXPECT_EQ(Row("keyset_mouseswing_combo"), 1);
    EXPECT_EQ(Text("keyset_mouseswing_num_edit"), "5");
    // Without the top bit, a swing count is a left swing, which is row 0.
    Show({3, 0x11, 0x00, 0x05, 0});
    EXPECT_EQ(Row("keyset_mouseswing_combo"), 0);

    // Equal to the default: the default function, whatever its type.
    Show(kForward);
    EXPECT_EQ(panel->GetChosenFunction(), KeySetFunction::kDefault);
    // A record of no type shows as the default as well, not only one equal to kForward.
    Show({3, AssignmentType::kNone, 0, 0, 0});
    EXPECT_EQ(panel->GetChosenFunction(), KeySetFunction::kDefault);

    // Ctrl with a key, and a modifier value no option has.
    Show({3, 0x20, 0x01, 0x06, 0});
    EXPECT_EQ(panel->GetSelectedModifier(), 1);
    EXPECT_EQ(Text("keyset_keyboard_text_edit"), "C");
    // 0x03 is Ctrl and Shift together, which no single option holds, so option 0 is shown with key
    // C.
    Show({3, 0x20, 0x03, 0x06, 0});
    EXPECT_EQ(panel->GetSelectedModifier(), 0);

    Show({3, 0x72, 2, 0, 0});
    EXPECT_EQ(Row("keyset_gunkey_combo"), 2);
    Show({3, AssignmentType::kOfficePage, 1, 2, 0});
    EXPECT_EQ(panel->GetChosenFunction(), KeySetFunction::kOfficeShortcut);
    // An office page record shows under the office shortcut function, but no row of that combo
    // matches it.
    EXPECT_EQ(Row("keyset_combokey_combo"), -1);

    Show({3, 0x71, 1, 9, 0});
    EXPECT_EQ(Row("keyset_macro_combo"), 1);
    EXPECT_EQ(Row("keyset_macro_over_combo"), CKeySetControlUI::kMacroCycleItem);
    EXPECT_TRUE(Visible("keyset_macro_cycle_layout"));
    EXPECT_EQ(Text("keyset_macro_cycle_edit"), "9");
    // For type 0x70, param2 picks the row of the repeat combo directly (3 here); only type 0x71
    // shows the cycle count edit.
    Show({3, 0x70, 2, 3, 0});
    EXPECT_EQ(Row("keyset_macro_over_combo"), 3);
    EXPECT_FALSE(Visible("keyset_macro_cycle_layout"));
}

TEST_F(KeySetPanel, RecordsItCannotShowHideTheEditingAreaOrLoseTheirKey)
{
    Show({3, 0x99, 1, 2, 0});
    EXPECT_FALSE(panel->IsEditing()) << "a type the panel does not know";

    // A key the table does not know: no key, no modifier, and the record says so.
    EXPECT_EQ(Show({3, 0x20, 0x00, 0xF0, 0}), (KeyAssignment{3, 0x20, 0, 0, 0}));
    EXPECT_TRUE(panel->IsEditing());
    EXPECT_EQ(panel->GetSelectedModifier(), -1);
    EXPECT_EQ(Text("keyset_keyboard_text_edit"), "");
}

// Building from a choice that is not made leaves the key as it was: no row
// of a function's combo, or a macro the list does not have (at or beyond
// its end).
TEST_F(KeySetPanel, AnUnmadeChoiceLeavesTheRecordAsItWas)
{
    // None of these combos has a row chosen right after the function changes, so building gives
    // back the forward button unchanged.
    for (int function : {KeySetFunction::kMouseButton, KeySetFunction::kDpi, KeySetFunction::kMedia,
                         KeySetFunction::kSystem, KeySetFunction::kOfficeShortcut, KeySetFunction::kMacro,
                         KeySetFunction::kRecoilKey}) {
        panel->SetAssignment({kForward, kForward});
        ChooseFunction(function);
        EXPECT_EQ(panel->BuildAssignment().current, kForward) << "function " << function;
    }
    // With three macro names, index 3 is one past the end; 4 and 200 lie beyond it. Neither combo
    // selects a row, and the record is rebuilt byte for byte.
    for (uint8_t beyond : {3, 4, 200}) {
        Show({3, 0x70, beyond, 1, 0});
        EXPECT_EQ(Row("keyset_macro_combo"), -1) << "macro " << int{beyond};
        EXPECT_EQ(Row("keyset_macro_over_combo"), -1);
        EXPECT_EQ(panel->BuildAssignment().current, (KeyAssignment{3, 0x70, beyond, 1, 0}));
    }
    // A cycled macro that the list does not have keeps the cycle edit hidden.
    Show({3, 0x71, 3, 5, 0});
    EXPECT_FALSE(Visible("keyset_macro_cycle_layout"));
}

TEST_F(KeySetPanel, NumbersAreCutToTheirFields)
{
    ChooseFunction(KeySetFunction::kSwing);
    Choose("keyset_mouseswing_combo", 0);
    Type("keyset_mouseswing_delay_edit", "20");
    Type("keyset_mouseswing_speed_edit", "3");
    Type("keyset_mouseswing_num_edit", "200");
    // Delay 20 is 0x14 and keeps only its low nibble 4, giving 0x43 with speed 3. The count keeps
    // seven bits because the top bit marks direction: 200 & 0x7F is 72.
    EXPECT_EQ(panel->BuildAssignment().current, (KeyAssignment{3, 0x11, 0x43, 200 & 0x7F, 0}));
    ChooseFunction(KeySetFunction::kFire);
    Type("keyset_mousefire_interval_edit", "");
    Type("keyset_mousefire_num_edit", "300");
    // An empty interval reads as 0, and a fire count of 300 keeps its low byte, 44.
    EXPECT_EQ(panel->BuildAssignment().current, (KeyAssignment{3, 0x14, 0, 300 & 0xFF, 0}));
}

TEST_F(KeySetPanel, AKeyboardHasNoDpiOrRecoilFunctions)
{
    // A keyboard has no DPI or recoil functions, so records of those types can only appear as the
    // default.
    panel->SetDeviceKind(CKeySetControlUI::kKindKeyboard);
    const KeyAssignment dpi{3, 0x13, 1, 0, 0};
    panel->SetAssignment({dpi, dpi});
    // The DPI record equals the default here, so it shows as the default function instead of being
    // refused.
    EXPECT_EQ(panel->GetChosenFunction(), KeySetFunction::kDefault) << "the default shows as the default";
    panel->SetAssignment({dpi, kForward});
    EXPECT_FALSE(panel->IsEditing());
    panel->SetAssignment({{3, 0x72, 0, 0, 0}, kForward});
    EXPECT_FALSE(panel->IsEditing());
}

TEST_F(KeySetPanel, FunctionZeroStoresTheDefault)
{
    panel->SetAssignment({{3, 0x30, 0xE9, 0, 0}, kForward});
    ChooseFunction(KeySetFunction::kDefault);
    EXPECT_EQ(panel->BuildAssignment().current, kForward);
    // The default button only shows it; storing is the save's.
    panel->SetAssignment({{3, 0x30, 0xE9, 0, 0}, kForward});
    // ShowDefault only changes the shown controls; the held record keeps type 0x30 until a build.
    panel->ShowDefault();
    EXPECT_EQ(panel->GetAssignment().current.type, 0x30);
    EXPECT_EQ(panel->BuildAssignment().current, kForward);
}

TEST_F(KeySetPanel, CapturedKeysBecomeTheKeyWithItsModifier)
{
    ChooseFunction(KeySetFunction::kKeyboardKey);
    // Right Ctrl selects the Ctrl option and no key.
    EXPECT_TRUE(panel->TakeCapturedKey(kPress, Key(0x1D, true)));
    EXPECT_EQ(panel->GetSelectedModifier(), 1);
    EXPECT_EQ(Text("keyset_keyboard_text_edit"), "");
    EXPECT_EQ(panel->GetAssignment().current, (KeyAssignment{3, 0x20, 0x01, 0, 0}));
    // A key while it is held: Ctrl with that key.
    EXPECT_TRUE(panel->TakeCapturedKey(kPress, Key(0x1E)));
    EXPECT_EQ(panel->GetAssignment().current, (KeyAssignment{3, 0x20, 0x01, 0x04, 0}));
    EXPECT_EQ(Text("keyset_keyboard_text_edit"), "A");
    EXPECT_EQ(panel->BuildAssignment().current, (KeyAssignment{3, 0x20, 0x01, 0x04, 0}));

    // The keypad's Enter is its own key.
    ChooseFunction(KeySetFunction::kKeyboardKey);
    EXPECT_TRUE(panel->TakeCapturedKey(kPress, Key(0x1C, true)));
    EXPECT_EQ(panel->GetSelectedModifier(), 0);
    EXPECT_EQ(Text("keyset_keyboard_text_edit"), "Num Enter");
    EXPECT_EQ(panel->GetAssignment().current.param2, 0x58);
    // The plain 0x1C press replaces the keypad key with Enter, usage 0x28.
    EXPECT_TRUE(panel->TakeCapturedKey(kPress, Key(0x1C)));
    EXPECT_EQ(panel->GetAssignment().current, (KeyAssignment{3, 0x20, 0, 0x28, 0}));
}

TEST_F(KeySetPanel, OnlyFirstPressesOfKnownKeysCount)
{
    ChooseFunction(KeySetFunction::kKeyboardKey);
    // Scan 0x30 is B (usage 0x05). A second press without a release counts as holding the key, and
    // so does a press marked autoRepeat; a release never counts.
    EXPECT_TRUE(panel->TakeCapturedKey(kPress, Key(0x30)));
    EXPECT_FALSE(panel->TakeCapturedKey(kPress, Key(0x30))) << "held, repeating";
    HookKeyRecord repeat = Key(0x30);
    repeat.autoRepeat = true;
    EXPECT_FALSE(panel->TakeCapturedKey(kPress, repeat));
    EXPECT_FALSE(panel->TakeCapturedKey(kRelease, Key(0x30)));
    EXPECT_TRUE(panel->TakeCapturedKey(kPress, Key(0x30))) << "pressed again";
    EXPECT_FALSE(panel->TakeCapturedKey(kPress, Key(0))) << "a key without a set-1 code";
    // Scan 0x36 names the right Shift only with the extended flag, so without it no row matches
    // and the press is refused.
    EXPECT_FALSE(panel->TakeCapturedKey(kPress, Key(0x36))) << "no key has 0x36 without the extended flag";
    EXPECT_EQ(panel->GetAssignment().current, (KeyAssignment{3, 0x20, 0, 0x05, 0}));
}

TEST_F(KeySetPanel, MacroRowsFollowTheMacroList)
{
    Show({3, 0x70, 2, 0, 0});
    EXPECT_EQ(Row("keyset_macro_combo"), 2);
    // An empty name or index -1 changes nothing, so row 1 stays "jump".
    panel->RenameMacroName(1, "jump");
    panel->RenameMacroName(1, "");
    panel->RenameMacroName(-1, "x");
    EXPECT_EQ(Combo("keyset_macro_combo")->GetItemAt(1)->GetText(), "jump");
    panel->RemoveMacroName(0);
    panel->RemoveMacroName(-1);
    EXPECT_EQ(Combo("keyset_macro_combo")->GetCount(), 2);
    // A new list of one name clears the selection, because the shown macro 2 no longer exists.
    panel->SetMacroNames({"one"});
    EXPECT_EQ(Combo("keyset_macro_combo")->GetCount(), 1);
    EXPECT_EQ(Row("keyset_macro_combo"), -1);
    EXPECT_EQ(Combo("keyset_macro_combo")->GetItemAt(0)->GetFixedHeight(), CKeySetControlUI::kMacroRowHeight);
}

} // namespace
