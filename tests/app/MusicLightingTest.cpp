/*
 * Tests that music lighting in the main window drives the simulated keyboard. Capture must run
 * only while a connected keyboard is in mode 29, spectra and another program's colour must arrive
 * as copy-data blocks, and the music page and music window must store what they show. A keyboard
 * subclass records each level set and external value set before passing it on, and a main-window
 * subclass puts it in place of the Kestrel keyboard page. The fixture counts capture starts
 * through the audio source factory. Each test first calls OpenWithKeyboard, then changes modes or
 * sends blocks and runs the loop before checking.
 */
#include "app/CMainWnd.h"
#include "app/script/ScriptActions.h"
#include "base/AppFolders.h"
#include "base/JsonFile.h"
#include "device/light/LightEffects.h"
#include "lighting/capture/CAudioRecorImpl.h"
#include "lighting/music/MusicWnd.h"
#include "models/keyboard/CKestrelKeyboardDevice.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/RecordingAnswerer.h"
#include "sim/SimDeviceMemory.h"
#include "tests/support/PrivatePulse.h"
#include "ui/HeadlessWindowHost.h"
#include "ui/Messages.h"
#include "ui/WindowRegistry.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using apptest::CountingDeviceOf;

// The keyboard of the window under test, writing down what music lighting
// hands it before its own class takes it.
class RecordingKeyboard : public CountingDeviceOf<CKestrelKeyboardDevice> {
public:
    // The keyboard's whole mode list: music is mode 29.
    explicit RecordingKeyboard(ConstructionKey key) : CountingDeviceOf<CKestrelKeyboardDevice>(key)
    {
        // Thirty-one names cover modes 0 to 30, so both mode 29 and mode 30, which the tests set,
        // are in the list.
        defaultLightNames_.assign(31, "mode");
    }
    void SetMusicLevels(const int* levels, int count) override
    {
        // Copies the values before the base class runs, so each entry is the block exactly as
        // handed over; the tests check its size (500) and which entries are non-zero.
        handOvers.emplace_back(levels, levels + count);
        CKestrelKeyboardDevice::SetMusicLevels(levels, count);
    }
    void SetExternalValues(const int* values, int count) override
    {
        // A 3-value colour block is recorded here as 6 values, the ones past its end being zeros.
        external.emplace_back(values, values + count);
        CKestrelKeyboardDevice::SetExternalValues(values, count);
    }

    // One entry per call, in call order; the tests count entries to see which blocks were passed
    // on and which were held back.
    std::vector<std::vector<int>> handOvers;
    std::vector<std::vector<int>> external;
};

class MusicMainWnd : public apptest::TestMainWnd {
public:
    using TestMainWnd::TestMainWnd;

protected:
    // Only the Kestrel keyboard tag gets the recording keyboard; every other tag, the mouse's
    // included, is made by the base window.
    CKestrelUSBDevice* CreateDevicePage(std::string_view tag) override
    {
        if (tag == "KestrelKeyboardDevice")
            return MakeDevice<RecordingKeyboard>();
        return TestMainWnd::CreateDevicePage(tag);
    }
};

// The main window with the simulated mouse and keyboard and a capture of its
// own that plays the demo music in real time.
class MusicLighting : public apptest::MainWindowFixture {
protected:
    // The demo source needs no sound server; tests that use the server switch to Pulse before
    // opening the window.
    MusicLighting() { audio.manager().ChooseSource(AudioSourceChoice::Demo, false); }
    // The window belongs to the base fixture and would otherwise be destroyed after `audio`, which
    // its services point at.
    ~MusicLighting() override { window.reset(); }

    // The order matters: plug both devices, create, wait for the first paint and both selector
    // entries, then advance 1500 ms of simulated time so the keyboard's command channel is open
    // before any test step.
    void OpenWithKeyboard()
    {
        devices.Plug("mouse");
        devices.Plug("keyboard");
        CMainWnd::Services services;
        services.link = &link;
        services.audio = &audio;
        // The services hold pointers to `link` and `audio`, so both must outlive the window; the
        // destructor above ensures this.
        window = std::make_unique<MusicMainWnd>(std::move(services));
        ASSERT_TRUE(window->Create({}, CMainWnd::kTitle, kMainStyle, 0, 0, 0, 800, 572));
        ASSERT_TRUE(Loop().WaitUntil([&] { return window->GetPaintManager().HasPainted(); }));
        ASSERT_TRUE(WaitForEntry(0));
        ASSERT_TRUE(WaitForEntry(1));
        // Past the entries' connect timers and timer 1011.
        Loop().AdvanceBy(1500);
        ASSERT_TRUE(Keyboard()->Driver().IsCommandOpen());
    }
    // at(0) throws if no keyboard page exists; the cast holds because MusicMainWnd makes every
    // keyboard page a RecordingKeyboard.
    RecordingKeyboard* Keyboard() { return static_cast<RecordingKeyboard*>(window->Keyboards().at(0)); }
    void SetKeyboardMode(uint8_t mode)
    {
        // Copies the whole record and changes only the mode, so brightness and the other fields
        // keep their values.
        LightInfoRecord record = Keyboard()->LightState();
        record.mode = mode;
        Keyboard()->SetLightState(record);
        // Any message the window handles looks at the keyboards' modes.
        Post(ui::Msg::User + 77, 0, 0);
    }
    // `dwData` names the block kind (1 spectrum, 2 external colour in these tests) and the length
    // is in bytes: 3 values give 12. The tests read the recordings right after this call without
    // running the loop.
    void SendBlock(uintptr_t dwData, const std::vector<int32_t>& values)
    {
        const ui::CopyDataRecord record{dwData, static_cast<uint32_t>(values.size() * sizeof(int32_t)),
                                        values.data()};
        ui::SendMessage(window->GetHandle(), ui::Msg::CopyData, 0, reinterpret_cast<ui::LParam>(&record));
    }
    bool Capturing() { return audio.manager().IsActive(); }
    // The colour the simulated keyboard was last streamed for page key `led`.
    std::vector<uint8_t> StreamedColour(int led)
    {
        // Three bytes per LED in the light frame, so an LED at position 10 starts at byte 30.
        const auto place = static_cast<size_t>(3 * Keyboard()->KeyMaps().LedPosition(led));
        return devices.Firmware("keyboard")->Memory().Get(SimRegion::LightFrame, place, 3);
    }
    // A control of the keyboard's lighting page, the keyboard shown.
    ui::Control& OnKeyboardPage(const std::string& name)
    {
        // The search stays inside the keyboard's page, so a same-named control elsewhere never
        // matches; throwing stops the test with the missing name.
        ui::Control* control = window->GetPaintManager().FindSubControlByName(Keyboard(), name);
        if (!control)
            throw std::runtime_error("no control " + name);
        return *control;
    }
    void ShowKeyboard()
    {
        // Entry 1 is the keyboard, plugged second; running pending work lets the page switch
        // before the check.
        window->GetPaintManager().ClickControl(
            window->GetPaintManager().FindSubControlByName(window->SelectorEntries().at(1), "device_select"));
        Loop().RunPending();
        ASSERT_EQ(window->CurrentDevice(), Keyboard());
    }
    // The drop-down's choice and the page's notifications arrive as posted messages.
    void Act(const ScriptOutcome& outcome)
    {
        EXPECT_TRUE(outcome.ok) << outcome.found;
        Loop().RunPending();
    }

    // Each capture start passes through here, so `starts` counts how often music mode began a
    // capture.
    CAudioRecorImpl audio{[this](AudioSourceChoice choice) {
        ++starts;
        return CAudioManager::DefaultSources(choice);
    }};
    int starts = 0;
};

TEST_F(MusicLighting, CaptureRunsOnlyWhileAConnectedKeyboardIsInItsMusicMode)
{
    OpenWithKeyboard();
    EXPECT_FALSE(Capturing()) << "no keyboard in mode 29: no stream";
    EXPECT_EQ(starts, 0);

    SetKeyboardMode(29);
    EXPECT_TRUE(Capturing());
    // The demo music reaches the keyboard as 25 levels and zeros, every third block.
    ASSERT_TRUE(Loop().WaitUntil([&] { return Keyboard()->handOvers.size() >= 3; }));
    // Every handed-over block has 500 entries and only the first 25 may be non-zero.
    for (const std::vector<int>& levels : Keyboard()->handOvers) {
        ASSERT_EQ(levels.size(), 500u);
        EXPECT_TRUE(std::all_of(levels.begin() + 25, levels.end(), [](int v) { return v == 0; }));
    }
    // At least one block carries a non-zero level, so the demo music really reaches the keyboard.
    EXPECT_TRUE(std::any_of(Keyboard()->handOvers.begin(), Keyboard()->handOvers.end(), [](const auto& levels) {
        return std::any_of(levels.begin(), levels.begin() + 25, [](int v) { return v > 0; });
    }));

    SetKeyboardMode(3);
    EXPECT_FALSE(Capturing());
    SetKeyboardMode(29);
    EXPECT_TRUE(Capturing());
    // One start per entry into mode 29: leaving with mode 3 stopped the capture rather than
    // pausing it.
    EXPECT_EQ(starts, 2);

    // The keyboard goes: nothing is left recording.
    devices.Unplug("keyboard");
    ASSERT_TRUE(Loop().WaitUntil([&] { return !Capturing(); }));

    window->DestroyWindow();
    // Destroying the window after the unplug must neither leave a capture running nor start
    // another one.
    EXPECT_FALSE(Capturing());
    EXPECT_EQ(starts, 2);
}

// The stream of ours on a private sound server, looked at no more often than
// every 200 ms while the window runs.
class ServerStream {
public:
    explicit ServerStream(PrivatePulse& pulse) : pulse_(pulse) {}
    // Between looks the last answer is returned, so WaitUntil's polling runs pactl at most every
    // 200 ms and a change can show up to 200 ms late; any non-empty listing counts as a stream.
    bool Exists()
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastLook_ >= std::chrono::milliseconds(200)) {
            lastLook_ = now;
            std::string out;
            pulse_.Pactl({"list", "short", "source-outputs"}, &out);
            exists_ = !out.empty();
        }
        return exists_;
    }

private:
    PrivatePulse& pulse_;
    // Starts at the clock's epoch, so the first call always queries the server.
    std::chrono::steady_clock::time_point lastLook_{};
    bool exists_ = false;
};

TEST_F(MusicLighting, OnTheSoundServerOnlyTheMusicModeMakesAStreamAndAGatedToneLightsTheLevels)
{
    PrivatePulse pulse;
    audio.manager().ChooseSource(AudioSourceChoice::Pulse, false);
    // 1 kHz switched on and off every 100 ms: the levels follow the changes.
    pulse.PlayTone("speakers", 1000, 120, 100);
    ServerStream stream(pulse);
    OpenWithKeyboard();
    // The condition never holds, so this waits the full 500 ms, giving the window time to open a
    // stream it should not open.
    Loop().WaitUntil([] { return false; }, 500);
    EXPECT_FALSE(stream.Exists()) << "no keyboard in mode 29: no stream of ours";

    SetKeyboardMode(29);
    ASSERT_TRUE(Loop().WaitUntil([&] { return stream.Exists(); }));
    // The tone peaks in bin 11, in band 0, which rises as it comes and goes.
    ASSERT_TRUE(Loop().WaitUntil([&] {
        return std::any_of(Keyboard()->handOvers.begin(), Keyboard()->handOvers.end(),
                           [](const std::vector<int>& levels) { return levels[0] > 0; });
    }));

    SetKeyboardMode(3);
    EXPECT_FALSE(Capturing());
    // Waited for rather than expected, because the server and the 200 ms cache both lag behind the
    // capture stopping.
    EXPECT_TRUE(Loop().WaitUntil([&] { return !stream.Exists(); }));
}

// Rings around the U key: any sound lights the innermost ring, silence
// lets it fade out.
TEST_F(MusicLighting, AToneSwitchedOnAndOffLightsTheKeyboardAndLetsItFade)
{
    PrivatePulse pulse;
    audio.manager().ChooseSource(AudioSourceChoice::Pulse, false);
    pulse.PlayTone("speakers", 1000, 120, 1000);
    OpenWithKeyboard();
    AudioLightInfoRecord rings = Keyboard()->GetAudioLightRecord();
    // Rings are stored before mode 29 is set, so the first music frames are already drawn as
    // rings.
    rings.audioMode = 3;
    Keyboard()->StoreAudioLightRecord(rings);
    SetKeyboardMode(29);
    const auto lit = [&] {
        const std::vector<uint8_t> colour = StreamedColour(49);
        return std::any_of(colour.begin(), colour.end(), [](uint8_t byte) { return byte != 0; });
    };
    // Two full lit-then-dark cycles, each allowed 60 s, show that the ring both lights on sound
    // and fades in silence more than once.
    for (int change = 0; change < 2; ++change) {
        ASSERT_TRUE(Loop().WaitUntil(lit, 60000)) << "change " << change;
        ASSERT_TRUE(Loop().WaitUntil([&] { return !lit(); }, 60000)) << "change " << change;
    }
}

TEST_F(MusicLighting, AnotherProgramsColourShowsOnTheKeyboardInModeThirty)
{
    OpenWithKeyboard();
    SetKeyboardMode(30);
    SendBlock(2, {255, 0, 128});
    // Each component is scaled by level/256: with level 128, 255 becomes 127 and 128 becomes 64.
    const int level = LightEffects::Level(Keyboard()->LightState().brightness);
    const std::vector<uint8_t> expected{static_cast<uint8_t>(255 * level / 256), 0,
                                        static_cast<uint8_t>(128 * level / 256)};
    // LEDs 0, 49 and 105 check that the colour covers the keyboard, not a single key.
    for (int led : {0, 49, 105})
        EXPECT_TRUE(Loop().WaitUntil([&] { return StreamedColour(led) == expected; }, 60000)) << led;
}

TEST_F(MusicLighting, ShutdownStopsTheCaptureBeforeTheWindowGoes)
{
    OpenWithKeyboard();
    SetKeyboardMode(29);
    ASSERT_TRUE(Capturing());
    // DestroyWindow itself must stop the capture, before the fixture's destructor runs.
    window->DestroyWindow();
    EXPECT_FALSE(Capturing());
}

TEST_F(MusicLighting, DataBlocksGoToTheKeyboardAndWaitWhileTheSystemSleeps)
{
    OpenWithKeyboard();
    // Another program's colour: a short block reads as zeros past its end.
    SendBlock(2, {255, 0, 128});
    ASSERT_EQ(Keyboard()->external.size(), 1u);
    EXPECT_EQ(Keyboard()->external[0], (std::vector<int>{255, 0, 128, 0, 0, 0}));

    // Spectra: the levels go over on every third block.
    std::vector<int32_t> spectrum(kSpectrumBins, 0);
    for (int block = 0; block < 6; ++block) {
        spectrum[25] = block % 2 == 0 ? 2000 : 0;
        SendBlock(1, spectrum);
    }
    // Six blocks at one hand-over per three give exactly two entries.
    ASSERT_EQ(Keyboard()->handOvers.size(), 2u);
    EXPECT_GT(Keyboard()->handOvers[0][1], 0);

    // While suspended, external blocks are held back, so the count stays at 1 until the resume
    // notice.
    Post(ui::Msg::PowerBroadcast, ui::Power::Suspend, 0);
    SendBlock(2, {1, 2, 3});
    EXPECT_EQ(Keyboard()->external.size(), 1u);
    Post(ui::Msg::PowerBroadcast, ui::Power::ResumeAutomatic, 0);
    SendBlock(2, {1, 2, 3});
    EXPECT_EQ(Keyboard()->external.size(), 2u);

    // No connected keyboard, no work: the blocks only move on.
    devices.Unplug("keyboard");
    // Once the command channel is closed, six more spectra and one colour block must add no
    // entries.
    ASSERT_TRUE(Loop().WaitUntil([&] { return !Keyboard()->Driver().IsCommandOpen(); }));
    for (int block = 0; block < 6; ++block) {
        spectrum[25] = block % 2 == 0 ? 2000 : 0;
        SendBlock(1, spectrum);
    }
    SendBlock(2, {1, 2, 3});
    EXPECT_EQ(Keyboard()->handOvers.size(), 2u);
    EXPECT_EQ(Keyboard()->external.size(), 2u);
}

TEST_F(MusicLighting, MusicSectionRowsStoreTheRecordTheyShow)
{
    OpenWithKeyboard();
    ShowKeyboard();
    // Choosing mode 29 on the page must also show the music-mode drop-down and start capture,
    // since the shown keyboard is now in music mode.
    Act(ScriptActions::ChooseItem(OnKeyboardPage("light_combo_modeSelect"), "mode", 29));
    ASSERT_TRUE(OnKeyboardPage("light_combo_audiomodeSelect").IsVisible());
    EXPECT_TRUE(Capturing()) << "the keyboard shown is in its music mode";

    Act(ScriptActions::ChooseItem(OnKeyboardPage("light_combo_audiomodeSelect"), "music mode", 5));
    EXPECT_EQ(Keyboard()->GetAudioLightRecord().audioMode, 5);

    Act(ScriptActions::Click(OnKeyboardPage("audio_FgColor_check"), "foreground"));
    // The toggle is checked against the state before the click, so the test holds whichever value
    // the profile starts with; a second click then turns seven colours on before a swatch is
    // picked.
    const uint8_t sevenBefore = Keyboard()->GetAudioLightRecord().sevenColour;
    Act(ScriptActions::Click(OnKeyboardPage("deng_7audiocolor_check"), "seven colours"));
    EXPECT_EQ(Keyboard()->GetAudioLightRecord().sevenColour, sevenBefore ? 0 : 1);
    if (!Keyboard()->GetAudioLightRecord().sevenColour)
        Act(ScriptActions::Click(OnKeyboardPage("deng_7audiocolor_check"), "seven colours"));
    ASSERT_EQ(Keyboard()->GetAudioLightRecord().sevenColour, 1);
    // Picking a swatch sets the colour type to 1, the foreground to 255, 255, 0 and turns seven
    // colours off.
    Act(ScriptActions::Click(OnKeyboardPage("audiocolor_option_2"), "yellow"));
    AudioLightInfoRecord record = Keyboard()->GetAudioLightRecord();
    EXPECT_EQ(record.colourType, 1);
    EXPECT_EQ((std::array<int, 4>{record.foregroundRed, record.foregroundGreen, record.foregroundBlue,
                                  record.sevenColour}),
              (std::array<int, 4>{255, 255, 0, 0}));

    // Typed components are held to 0 to 255 at both ends; no number reads 0.
    const struct {
        const char* edit;
        const char* typed;
        const char* shown;
    } cases[] = {{"deng_audioedit_G", "300", "255"}, {"deng_audioedit_R", "", "0"}, {"deng_audioedit_B", "77", "77"}};
    for (const auto& c : cases) {
        Act(ScriptActions::TypeText(OnKeyboardPage(c.edit), c.edit, c.typed));
        EXPECT_EQ(OnKeyboardPage(c.edit).GetText(), c.shown) << c.typed;
    }
    record = Keyboard()->GetAudioLightRecord();
    EXPECT_EQ((std::array<int, 3>{record.foregroundRed, record.foregroundGreen, record.foregroundBlue}),
              (std::array<int, 3>{0, 255, 77}));

    Act(ScriptActions::Click(OnKeyboardPage("audio_BkColor_check"), "background"));
    Act(ScriptActions::Click(OnKeyboardPage("audiocolor_option_5"), "blue"));
    EXPECT_EQ(Keyboard()->GetAudioLightRecord().backgroundBlue, 255);
    // Closing the background clears only the background colour.
    Act(ScriptActions::Click(OnKeyboardPage("Close_bkColor_btn"), "no background"));
    record = Keyboard()->GetAudioLightRecord();
    EXPECT_EQ((std::array<int, 3>{record.backgroundRed, record.backgroundGreen, record.backgroundBlue}),
              (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(record.foregroundGreen, 255) << "the foreground stays";

    // The profile on disk holds what the page shows.
    Keyboard()->Profile().LoadProfile(Keyboard()->Profile().GetProfilePath());
    EXPECT_EQ(Keyboard()->Profile().GetAudioLightInfo().audioMode, 5);
    EXPECT_EQ(Keyboard()->Profile().GetAudioLightInfo().foregroundBlue, 77);
}

// Mode choices on the page: leaving the music mode clears its state and the
// pressed keys' light as the choice is applied, and a level set handed over
// right after coming back is drawn (not cleared by a later second reset).
TEST_F(MusicLighting, LeavingAndComingBackToTheMusicModeOnThePageStartsItAfreshOnce)
{
    // With no audio source, only the hand-over below drives the levels.
    audio.manager().ChooseSource(AudioSourceChoice::Off, false);
    OpenWithKeyboard();
    AudioLightInfoRecord rings = Keyboard()->GetAudioLightRecord();
    rings.audioMode = 3;
    Keyboard()->StoreAudioLightRecord(rings);
    ShowKeyboard();
    Act(ScriptActions::ChooseItem(OnKeyboardPage("light_combo_modeSelect"), "mode", 29));
    // A wheel index above zero shows the music effect has started drawing.
    ASSERT_TRUE(Loop().WaitUntil([&] { return Keyboard()->MusicState().WheelIndex() > 0; }, 60000));

    // Key 60 is given a light so the test can see that leaving the mode clears it.
    Keyboard()->Driver().ChangeKeyEffects([](KeyEffectState& keys) { keys.SetIntensity(60, 200); });
    Act(ScriptActions::ChooseItem(OnKeyboardPage("light_combo_modeSelect"), "mode", 1));
    EXPECT_EQ(Keyboard()->MusicState().WheelIndex(), 0);
    EXPECT_EQ(Keyboard()->Driver().KeyEffects().Intensities()[60], 0);

    Act(ScriptActions::ChooseItem(OnKeyboardPage("light_combo_modeSelect"), "mode", 29));
    std::vector<int> loud(500, 0);
    std::fill_n(loud.begin(), 25, 2000);
    // Loud levels handed over right after coming back must light the U key; a second reset after
    // the hand-over would leave it dark.
    Keyboard()->SetMusicLevels(loud.data(), 500);
    EXPECT_TRUE(Loop().WaitUntil(
        [&] {
            const std::vector<uint8_t> colour = StreamedColour(49);
            return std::any_of(colour.begin(), colour.end(), [](uint8_t byte) { return byte != 0; });
        },
        60000));
}

// The music window over the main window: what the user accepts is saved,
// a cancel writes nothing.
TEST_F(MusicLighting, MusicWindowSavesOnlyWhatIsAccepted)
{
    OpenWithKeyboard();
    const std::string file = AppDataFolder() + "AudioFile.json";
    const auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The whole file is read raw so a cancel can be checked byte for byte.
    const std::string before = bytes();
    ASSERT_FALSE(before.empty()) << "the shipped styles are copied at start";

    const auto withWindow = [&](const std::function<void(MusicWnd&)>& user) {
        // Posted before OpenMusicWindow so the actions run once the window exists; if it is still
        // modal afterwards, Close(0) ends it so OpenMusicWindow returns.
        Loop().Post([&] {
            auto* music = dynamic_cast<MusicWnd*>(ui::WindowRegistry::Instance().Find(window->MusicWindow()));
            ASSERT_NE(music, nullptr);
            static_cast<ui::HeadlessWindowHost*>(music->GetHost())->PaintNow();
            user(*music);
            if (music->IsModal())
                music->Close(0);
        });
        window->OpenMusicWindow();
    };
    const auto click = [](MusicWnd& music, const char* name) {
        music.GetPaintManager().SendNotify(music.GetPaintManager().FindControl(name), "click");
    };
    withWindow([&](MusicWnd& music) {
        // The killfocus notify commits the typed name into the style, as leaving the edit would;
        // closebtn must then discard it.
        music.GetPaintManager().FindControl("audio_edit_name2")->SetText("Bass");
        music.GetPaintManager().SendNotify(music.GetPaintManager().FindControl("audio_edit_name2"), "killfocus");
        click(music, "closebtn");
    });
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(window->MusicWindow());

    withWindow([&](MusicWnd& music) {
        music.GetPaintManager().FindControl("audio_edit_name2")->SetText("Bass");
        music.GetPaintManager().SendNotify(music.GetPaintManager().FindControl("audio_edit_name2"), "killfocus");
        click(music, "okbtn");
    });
    // The accepted second name (index 1) is saved as nStyleName2 and kept in memory.
    EXPECT_EQ(ReadJsonFile(file)["Device"]["AudioLightInfo"]["nStyleName2"].asString(), "Bass");
    EXPECT_EQ(window->AudioStyles().style().names[1], u"Bass");
}

TEST_F(MusicLighting, ProfileResetPutsTheShippedStylesBack)
{
    apptest::RecordingAnswerer answerer;
    OpenWithKeyboard();
    const std::string file = AppDataFolder() + "AudioFile.json";
    MusicStyle edited = window->AudioStyles().GetMusicStyle();
    edited.group = 3;
    edited.names[2] = u"Drums";
    window->AudioStyles().SetMusicStyle(edited);
    // An edited group and third name are saved first, so the reset has something to undo.
    ASSERT_TRUE(window->AudioStyles().SaveAudioDocument());

    window->GetPaintManager().SendNotify(window->GetPaintManager().FindControl("device_reset_btn"), "click");
    // After the reset the file equals the shipped one as JSON, and in memory the third name and
    // the group are back to their shipped values.
    EXPECT_EQ(ReadJsonFile(file), ReadJsonFile(DefaultDataFolder() + "AudioFile.json"));
    EXPECT_EQ(window->AudioStyles().style().names[2], u"第三组");
    EXPECT_EQ(window->AudioStyles().style().group, 0);
}

} // namespace
