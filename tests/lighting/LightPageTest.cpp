/*
 * Drives the lighting page through the LightPage fixture and checks the stored profile, the page's
 * controls and the simulated firmware. Start seeds one light record as set, saved, applied and
 * shown. Each test then acts on controls by name and reads the result back from the profile file's
 * LightInfo, from control state, or from the firmware's light packets. RunUntil interleaves
 * virtual-time steps with short real sleeps, because the light thread draws in real time.
 * ColourEdit runs one typing test over a table of cases.
 */
#include "lighting/LightPreviewUI.h"
#include "tests/lighting/LightPageFixture.h"
#include "tests/support/CaseName.h"
#include "ui/CheckBox.h"
#include "ui/ColorPalette.h"
#include "ui/Combo.h"
#include "ui/Option.h"
#include "ui/Slider.h"

#include <chrono>
#include <thread>

// The lighting page driven by control name on the main window with the
// simulated mouse and keyboard: what the profile file holds after each edit,
// what the page shows, what reaches the device.

namespace {

using namespace lighttest;

// These are mode numbers as well as mode-combo rows: choosing row kMouseStatic must store mode 3,
// so row and mode coincide for the modes used here.
constexpr int kMouseStatic = 3;
constexpr int kMouseBreathing = 2;
constexpr int kKeyboardGameKeys = 17;
constexpr int kKeyboardPerKey = 20;

class LightPage : public LightPageFixture {
protected:
    // The light state every test starts from, stored and shown.
    void Start(CKestrelUSBDevice* device, LightInfoRecord record)
    {
        // The order keeps every view in agreement before any edit: the record is set, written to
        // the profile file, sent to the device, and only then shown on the page.
        device->SetLightState(record);
        device->SaveProfile();
        device->ApplyLightSettings();
        Page(device).ShowLightInfo(record);
    }
    static LightInfoRecord Record(uint8_t mode, uint8_t brightness, uint8_t speed, RgbColour colour)
    {
        // Only mode, brightness, speed and colour are set; every other field keeps
        // LightInfoRecord's default.
        LightInfoRecord record;
        record.mode = mode;
        record.brightness = brightness;
        record.speed = speed;
        record.red = colour.red;
        record.green = colour.green;
        record.blue = colour.blue;
        return record;
    }
    // Virtual time moves on in light ticks while the light thread (real
    // time) draws, until `ready` holds.
    bool RunUntil(const std::function<bool()>& ready)
    {
        // A real-time limit of five minutes keeps a condition that never holds from hanging the
        // run; the caller's ASSERT then fails on false.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!ready()) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            // Each pass moves virtual time on by 5 and sleeps 1 ms of real time, giving the light
            // thread time to draw and send a frame.
            Loop().AdvanceBy(5);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The last light frame packet the firmware took starts with these bytes.
    static bool LastFrameStartsWith(SimFirmware& firmware, const std::vector<uint8_t>& bytes)
    {
        // The packet list is copied and walked newest first. Only the most recent packet at offset
        // 0, a frame start, is compared, so an older frame can never satisfy the check.
        const std::vector<SimLightPacketRecord> packets = firmware.LightPackets();
        for (auto it = packets.rbegin(); it != packets.rend(); ++it)
            if (it->packet.offset == 0)
                return it->packet.payload.size() >= bytes.size() &&
                       std::equal(bytes.begin(), bytes.end(), it->packet.payload.begin());
        return false;
    }
    std::string EditText(const char* name) { return In(Current(), name)->GetText(); }
};

TEST_F(LightPage, ChoosingAModeStoresItWritesTheSettingsAndTheDeviceShowsIt)
{
    OpenWithConnectedMouse();
    CountingDevice& mouse = *Current();
    Start(&mouse, Record(kMouseBreathing, 4, 2, {0, 153, 255}));
    mouse.SetSyncLighting(1);
    // Profile writes are counted before the choice, so the later check proves one choice writes
    // exactly once.
    const int records = mouse.profileRecords;

    Choose("light_combo_modeSelect", kMouseStatic);
    EXPECT_EQ(StoredLight().mode, kMouseStatic);
    EXPECT_EQ(mouse.Driver().LightState().mode, kMouseStatic);
    EXPECT_EQ(mouse.SyncLighting(), 0) << "an edit of the effect ends synchronised lighting";
    EXPECT_EQ(mouse.profileRecords, records + 1);
    EXPECT_GT(mouse.recordScreen.first, 0) << "the screen size recorded at first paint";
    EXPECT_FALSE(In(&mouse, "deng_speed_slider")->IsEnabled()) << "a static colour has no speed";
    EXPECT_TRUE(In(&mouse, "deng_Color_Pallet")->IsEnabled());

    // Host lighting: the static colour at full brightness (255 × c ÷ 256).
    SimFirmware& firmware = *devices.Firmware("mouse");
    // Traced through the formula: 255 × 153 ÷ 256 = 152.4, truncated to 152, and 255 × 255 ÷ 256 =
    // 254. The first two LEDs therefore both read 0, 152, 254.
    ASSERT_TRUE(RunUntil([&] { return LastFrameStartsWith(firmware, {0, 152, 254, 0, 152, 254}); }));
    const auto* dots = In<LightPreviewUI>(&mouse, "light_effect_preview");
    ASSERT_NE(dots, nullptr);
    ASSERT_FALSE(dots->Dots().empty());
    // The dots hold the record's unscaled colour 0, 153, 255, not the scaled bytes sent to the
    // firmware.
    EXPECT_EQ(dots->Dots()[0], (LedColour{0, 153, 255, 255})) << "the page's LED dots show the frame";
}

TEST_F(LightPage, TheLedDotsFollowARunningEffect)
{
    OpenWithConnectedMouse();
    Start(Current(), Record(kMouseBreathing, 4, 4, {0, 153, 255}));
    const auto* dots = In<LightPreviewUI>(Current(), "light_effect_preview");
    ASSERT_NE(dots, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !dots->Dots().empty(); }));
    // A copy is taken only after the first frame has drawn; comparing later frames with that copy
    // shows the dots keep changing.
    const std::vector<LedColour> first = dots->Dots();
    EXPECT_TRUE(RunUntil([&] { return dots->Dots() != first; })) << "breathing changes the dots as it runs";
}

TEST_F(LightPage, SlidersAndDirectionStoreTheirStep)
{
    OpenWithConnectedMouse();
    Start(Current(), Record(0, 4, 2, {200, 40, 10}));
    // Slider steps are stored as given: brightness 1 and speed 4.
    Slide("deng_light_slider", 1);
    Slide("deng_speed_slider", 4);
    EXPECT_EQ(StoredLight().brightness, 1);
    EXPECT_EQ(StoredLight().speed, 4);

    // FXR stores direction 0 and FXL stores 1. The two options exclude each other, so selecting
    // one clears the other.
    Click("deng_FXR_check");
    EXPECT_EQ(StoredLight().direction, 0);
    EXPECT_FALSE(In<ui::Option>(Current(), "deng_FXL_check")->IsSelected());
    Click("deng_FXL_check");
    EXPECT_EQ(StoredLight().direction, 1);
    EXPECT_FALSE(In<ui::Option>(Current(), "deng_FXR_check")->IsSelected());

    SimFirmware& firmware = *devices.Firmware("mouse");
    // Static mode is chosen after the slides, so the frame carries the static colour at brightness
    // step 1. The truncated results are 16000 ÷ 256 → 62, 3200 ÷ 256 → 12 and 800 ÷ 256 → 3.
    Choose("light_combo_modeSelect", kMouseStatic);
    // Brightness 1 is level 80: 200 × 80 ÷ 256, 40 × 80 ÷ 256, 10 × 80 ÷ 256.
    EXPECT_TRUE(RunUntil([&] { return LastFrameStartsWith(firmware, {62, 12, 3}); }));
}

TEST_F(LightPage, SwatchesThePaletteAndTheColourCycleSetTheColour)
{
    OpenWithConnectedMouse();
    CountingDevice& mouse = *Current();
    LightInfoRecord start = Record(kMouseBreathing, 4, 2, {1, 2, 3});
    start.multiColor = 1;
    Start(&mouse, start);
    mouse.SetSyncLighting(1);

    // Swatch 5 sets pure blue, 0, 0, 255, and clears multi-colour. Unlike the palette click below,
    // it leaves synchronised lighting on.
    Click("color_option_5");
    LightInfoRecord stored = StoredLight();
    EXPECT_EQ((RgbColour{stored.red, stored.green, stored.blue}), (RgbColour{0, 0, 255}));
    EXPECT_EQ(stored.multiColor, 0);
    EXPECT_EQ(mouse.SyncLighting(), 1) << "a swatch leaves synchronised lighting on";
    EXPECT_EQ(EditText("deng_edit_B"), "255");
    EXPECT_EQ(EditText("deng_edit_R"), "0");
    EXPECT_FALSE(In<ui::CheckBox>(&mouse, "deng_7color_check")->IsChecked());
    // The palette and the drop-down button hold the colour as 0xAARRGGBB, so 0xFF0000FF is blue
    // 255 with a full top byte.
    EXPECT_EQ(In<ui::ColorPalette>(&mouse, "deng_Color_Pallet")->GetSelectColor(), 0xFF0000FFu);
    EXPECT_EQ(In(&mouse, "deng_colordp_btn")->GetBkColor(), 0xFF0000FFu);

    // The wheel's own colour under the pointer.
    Click("deng_Color_Pallet");
    // The palette click picks whatever colour lies under the pointer, so the picked value is read
    // back and the stored components must rebuild it.
    const uint32_t picked = In<ui::ColorPalette>(&mouse, "deng_Color_Pallet")->GetSelectColor();
    stored = StoredLight();
    EXPECT_EQ(0xFF000000u | (uint32_t{stored.red} << 16) | (uint32_t{stored.green} << 8) | stored.blue, picked);
    EXPECT_EQ(EditText("deng_edit_G"), std::to_string(stored.green));
    EXPECT_EQ(In(&mouse, "deng_colordp_btn")->GetBkColor(), picked);
    EXPECT_EQ(mouse.SyncLighting(), 0);

    // Each click of the seven-colour check flips multiColor.
    Click("deng_7color_check");
    EXPECT_EQ(StoredLight().multiColor, 1);
    Click("deng_7color_check");
    EXPECT_EQ(StoredLight().multiColor, 0);
}

// One typing case: the text typed into the green edit, the component stored, and the text the edit
// shows afterwards.
struct EditCase {
    const char* name;
    const char* typed;
    uint8_t stored;
    const char* shown;
};

class ColourEdit : public LightPage, public ::testing::WithParamInterface<EditCase> {};

TEST_P(ColourEdit, TakesTheComponentWithinItsRange)
{
    const EditCase& c = GetParam();
    OpenWithConnectedMouse();
    LightInfoRecord start = Record(kMouseBreathing, 4, 2, {10, 20, 30});
    start.multiColor = 1;
    Start(Current(), start);

    // Only green is typed. Red and blue must stay at 10 and 30, and multi-colour is cleared just
    // as a swatch clears it.
    Type("deng_edit_G", c.typed);
    const LightInfoRecord stored = StoredLight();
    EXPECT_EQ(stored.green, c.stored);
    EXPECT_EQ(stored.red, 10);
    EXPECT_EQ(stored.multiColor, 0);
    EXPECT_EQ(EditText("deng_edit_G"), c.shown);
    EXPECT_FALSE(In<ui::CheckBox>(Current(), "deng_7color_check")->IsChecked());
    EXPECT_EQ(In<ui::ColorPalette>(Current(), "deng_Color_Pallet")->GetSelectColor() & 0xFF000000u, 0xFF000000u);
    // The expected button colour is rebuilt from red 10, the stored green and blue 30; for "128"
    // it is 0xFF0A801E.
    EXPECT_EQ(In(Current(), "deng_colordp_btn")->GetBkColor(), 0xFF000000u | (10u << 16) | (c.stored << 8) | 30u);
}

INSTANTIATE_TEST_SUITE_P(LightPage, ColourEdit,
                         ::testing::Values(EditCase{"in_range", "128", 128, "128"},
                                           EditCase{"above_is_held_at_255", "300", 255, "255"},
                                           EditCase{"empty_is_zero", "", 0, "0"},
                                           // Three digits at most: the edit keeps "100".
                                           EditCase{"too_long_is_cut", "1000", 100, "100"},
                                           EditCase{"leading_zeros", "007", 7, "7"}),
                         CaseName());

TEST_F(LightPage, ReturnInAColourEditStoresTheEntryOnceAndLeavesTheEdit)
{
    OpenWithConnectedMouse();
    Start(Current(), Record(kMouseBreathing, 4, 2, {10, 20, 30}));
    ui::Control* edit = In(Current(), "deng_edit_B");
    ASSERT_NE(edit, nullptr);
    // The edit is given focus first so that Return has focus to take away; the record count shows
    // the entry is written once as focus leaves.
    edit->GetManager()->SetFocus(edit);
    edit->SetText("300");
    // The count is taken after SetText, so only writes caused by Return are measured.
    const int records = Current()->profileRecords;

    // 300 is held at 255, as it is for typed text.
    EXPECT_TRUE(ScriptActions::PressKey(*edit, "deng_edit_B", ScriptKeyStroke{static_cast<int>(ui::Key::Return), 0, ""}).ok);
    EXPECT_EQ(StoredLight().blue, 255);
    EXPECT_EQ(EditText("deng_edit_B"), "255");
    EXPECT_EQ(Current()->profileRecords, records + 1) << "the edit's focus went once";
    EXPECT_NE(edit->GetManager()->GetFocus(), edit);
}

TEST_F(LightPage, KeyboardModesShowTheirListsAndTheSecondaryChoicesKeepSynchronisedLighting)
{
    devices.Plug("keyboard");
    Open();
    // The test waits for the keyboard's selector entry, then lets 1000 units of virtual time pass
    // before it uses the page.
    ASSERT_TRUE(WaitForEntry(1));
    Loop().AdvanceBy(1000);
    KeyboardDevice& keyboard = *Keyboard();
    ASSERT_EQ(window->CurrentDevice(), &keyboard);
    LightInfoRecord start = Record(1, 4, 2, {255, 0, 0});
    start.customGroup = 4;
    Start(&keyboard, start);
    EXPECT_EQ(Page(&keyboard).GetCustomGroup(), 4) << "the colour-set list shows the record's group";

    // Game-key mode shows the secondary combo's layout and hides the speed layout.
    Choose("light_combo_modeSelect", kKeyboardGameKeys);
    EXPECT_TRUE(In(&keyboard, "light_combo_ZZCCmodeSelectLayout")->IsVisible());
    EXPECT_FALSE(In(&keyboard, "deng_speed_layout")->IsVisible());
    keyboard.SetSyncLighting(1);
    // A secondary choice stores subMode without changing the mode, and leaves synchronised
    // lighting on, unlike a mode choice.
    Choose("light_combo_ZZCCmodeSelect", 2);
    EXPECT_EQ(StoredLight().subMode, 2);
    EXPECT_EQ(StoredLight().mode, kKeyboardGameKeys);
    EXPECT_EQ(keyboard.SyncLighting(), 1);

    Choose("light_combo_modeSelect", 1);
    EXPECT_FALSE(In(&keyboard, "light_combo_ZZCCmodeSelectLayout")->IsVisible());
    EXPECT_TRUE(In(&keyboard, "deng_speed_layout")->IsVisible());

    // A colour group is the keyboard's own: stored and written, not rendered.
    Choose("light_combo_modeSelect", kKeyboardPerKey);
    // Applies and writes are counted after switching to per-key mode, so only the group choice is
    // measured. That choice writes the profile once and updates the driver state, but triggers no
    // apply.
    const int applies = keyboard.applies;
    const int records = keyboard.profileRecords;
    keyboard.SetSyncLighting(1);
    Choose("light_combo_custommodeSelect", 3);
    EXPECT_EQ(StoredLight().customGroup, 3);
    EXPECT_EQ(keyboard.Driver().LightState().customGroup, 3);
    EXPECT_EQ(keyboard.applies, applies);
    EXPECT_EQ(keyboard.profileRecords, records + 1);
    EXPECT_EQ(keyboard.SyncLighting(), 1);
}

TEST_F(LightPage, AGameEventShowsItsModeOnThePageAndTheSavedModeComesBack)
{
    devices.Plug("keyboard");
    Open();
    ASSERT_TRUE(WaitForEntry(1));
    Loop().AdvanceBy(1000);
    KeyboardDevice& keyboard = *Keyboard();
    ASSERT_EQ(window->CurrentDevice(), &keyboard);
    Start(&keyboard, Record(25, 4, 2, {255, 0, 0}));

    // The event carries mode 7, which reaches the device, the page and the stored record. Mode 25
    // is past the modes a game returns to, so the mode saved for later is 1.
    Post(ids.gameEvents[0], 0, 7);
    EXPECT_EQ(keyboard.Driver().LightState().mode, 7);
    EXPECT_EQ(keyboard.Driver().LightState().savedMode, 1) << "mode 25 is past the modes a game returns to";
    EXPECT_EQ(Page(&keyboard).GetMode(), 7);
    EXPECT_EQ(StoredLight().mode, 7);

    // Once kGameLightingMs has passed, the saved mode comes back on the device, in the profile and
    // on the page.
    Loop().AdvanceBy(CMainWnd::kGameLightingMs);
    EXPECT_EQ(keyboard.Driver().LightState().mode, 1);
    EXPECT_EQ(StoredLight().mode, 1);
    EXPECT_EQ(Page(&keyboard).GetMode(), 1);

    // A mode the keyboard does not have shows nothing.
    Post(ids.gameEvents[1], 1, 31);
    EXPECT_EQ(keyboard.Driver().LightState().mode, 1);
    EXPECT_EQ(Page(&keyboard).GetMode(), 1);

    // A kill's lighting, then a start: the start saves the keyboard's own
    // mode, not the kill's, and that comes back.
    Start(&keyboard, Record(5, 4, 2, {255, 0, 0}));
    // The second event carries mode 9, and the start event then saves the earlier mode 5, not 9,
    // which is restored when the time runs out.
    Post(ids.gameEvents[2], 1, 9);
    Post(ids.gameEvents[0], 0, 7);
    EXPECT_EQ(keyboard.Driver().LightState().savedMode, 5);
    Loop().AdvanceBy(CMainWnd::kGameLightingMs);
    EXPECT_EQ(StoredLight().mode, 5);
}

TEST_F(LightPage, TheSynchroniseButtonShowsWhileTwoDevicesAreThere)
{
    OpenWithConnectedMouse();
    CountingDevice& mouse = *Current();
    Start(&mouse, Record(kMouseBreathing, 4, 2, {255, 0, 0}));
    EXPECT_FALSE(In(&mouse, "deng_same_mode")->IsVisible()) << "one device";

    // Plugging in the keyboard makes a second device; the mouse stays current.
    devices.Plug("keyboard");
    ASSERT_TRUE(WaitForEntry(1));
    EXPECT_EQ(Current(), &mouse);
    EXPECT_TRUE(In(&mouse, "deng_same_mode")->IsVisible());
    // Mouse mode 7 hides the synchronise button; choosing static mode shows it again.
    Choose("light_combo_modeSelect", 7);
    EXPECT_FALSE(In(&mouse, "deng_same_mode")->IsVisible()) << "four-colour breathing has no shared effect";
    Choose("light_combo_modeSelect", kMouseStatic);
    EXPECT_TRUE(In(&mouse, "deng_same_mode")->IsVisible());

    mouse.SetSyncLighting(1);
    Keyboard()->SetSyncLighting(1);
    devices.Unplug("keyboard");
    // The keyboard's selector entry hiding, within 300000 units, marks the unplug as handled.
    ASSERT_TRUE(Loop().WaitUntil([&] { return !Keyboard()->SelectorEntry()->IsOwnVisible(); }, 300000));
    EXPECT_FALSE(In(&mouse, "deng_same_mode")->IsVisible());
    EXPECT_EQ(mouse.SyncLighting(), 0) << "one device left: nothing to synchronise with";
    EXPECT_EQ(Keyboard()->SyncLighting(), 0);
}

TEST_F(LightPage, StepsOutsideTheirTablesAreHeldBeforeTheyAreStored)
{
    OpenWithConnectedMouse();
    CountingDevice& mouse = *Current();
    // Brightness 9, speed 7 and direction 5 lie outside their steps. The page shows 4, 4 and left,
    // and clicking swatch 0 stores those held values and sends brightness 4.
    LightInfoRecord wild = Record(kMouseBreathing, 9, 7, {5, 6, 7});
    wild.direction = 5;
    Start(&mouse, wild);
    EXPECT_EQ(In<ui::Slider>(&mouse, "deng_light_slider")->GetValue(), 4);
    EXPECT_EQ(In<ui::Slider>(&mouse, "deng_speed_slider")->GetValue(), 4);
    EXPECT_TRUE(In<ui::Option>(&mouse, "deng_FXL_check")->IsSelected());

    Click("color_option_0");
    const LightInfoRecord stored = StoredLight();
    EXPECT_EQ(stored.brightness, 4);
    EXPECT_EQ(stored.speed, 4);
    EXPECT_EQ(stored.direction, 1);
    EXPECT_EQ(mouse.Driver().LightState().brightness, 4);
}

} // namespace
