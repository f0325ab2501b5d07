/*
 * Drives the colour palette dialog on the headless platform and checks its hex colour strings, its
 * colour edits, its presets and collected swatches, and the option file it reads and writes. The
 * PaletteDialog fixture resets the resource manager to the skin and English strings and opens an
 * owner window. Show runs the dialog modally and posts one task to the loop, which paints the
 * dialog and then hands it to the test's callback. Each callback works the controls by name
 * through Click, Type and Get, and Show closes the dialog itself if the callback left it open. The
 * dialog's result and chosen colour are kept in fields for checks after it returns, and the
 * collected swatches are read back from the option file on disk.
 */
#include "app/script/ScriptActions.h"
#include "base/AppFolders.h"
#include "base/JsonFile.h"
#include "lighting/CColorSelectWnd.h"
#include "lighting/ColourString.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/HeadlessPlatform.h"
#include "ui/HeadlessWindowHost.h"
#include "ui/Option.h"
#include "ui/ResourceManager.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Path of the shipped colour option file in the source tree; the fixture hands it to the dialog as
// the copy written when the user's file is missing.
std::string ShippedOptions()
{
    return std::string(VELTRANE_SOURCE_DIR) + "/DefaultData/color_option_info.config";
}

TEST(ColourStrings, ReadAsAnUnsignedHexNumberSaturatingAt32Bits)
{
    // Parse skips leading blanks and an optional 0x or plus sign, reads hex digits up to the first
    // other character, and saturates. For example, "12G45" stops at G and gives 0x12, and the nine
    // digits of "123456789" pass 32 bits and give 0xFFFFFFFF. Leading zeros, as in "0000000000FF",
    // do not count towards the limit, and empty, blank or minus-signed text gives 0.
    const struct {
        const char* text;
        uint32_t value;
    } cases[] = {{"FF0099FF", 0xFF0099FF}, {"ff0099ff", 0xFF0099FF}, {"  \t0x1A2B", 0x1A2B},
                 {"0x", 0},                {"0xg1", 0},              {"12G45", 0x12},
                 {"", 0},                  {"   ", 0},                {"zz", 0},
                 {"123456789", 0xFFFFFFFF}, {"0000000000FF", 0xFF},  {"FFFFFFFFFFFFFFFFFFFF", 0xFFFFFFFF},
                 {"+7F", 0x7F},            {"-7F", 0}};
    // The quotes around the streamed text make leading blanks visible when a case fails.
    for (const auto& c : cases)
        EXPECT_EQ(ColourString::Parse(c.text), c.value) << '"' << c.text << '"';
    // Format writes eight upper-case digits and pads with zeros, so 0x1A gives "0000001A".
    EXPECT_EQ(ColourString::Format(0xFF0099FF), "FF0099FF");
    EXPECT_EQ(ColourString::Format(0x1A), "0000001A");
}

// The dialog over the shipped skin in English on the headless platform; the
// colour option file in a temporary folder.
class PaletteDialog : public ::testing::Test {
protected:
    // Each test starts from a reset resource manager, so a skin folder or language loaded by an
    // earlier test does not carry over.
    PaletteDialog()
    {
        ui::ResourceManager& resources = ui::ResourceManager::Instance();
        resources.Reset();
        resources.SetSkinFolder(SkinFolder());
        resources.LoadLanguage("lan_en.xml");
        owner.Open(1000, 640);
    }
    // Reset again on the way out, so the singleton keeps no skin or strings from this test.
    ~PaletteDialog() override { ui::ResourceManager::Instance().Reset(); }

    // Opens the dialog with `colour` as the opener does; `user` acts on it
    // once it is shown and its swatches are loaded, and must close it.
    int Show(uint32_t colour, const std::function<void(CColorSelectWnd&)>& user)
    {
        // A fresh dialog on each call, so a second Show in a test sees only what the first one
        // left in the option file.
        CColorSelectWnd dialog;
        dialog.SetOptionFiles(optionFile, shipped);
        // Created as a popup of the owner at the dialog's fixed size; EXPECT_TRUE records a
        // failure but lets the test go on.
        EXPECT_TRUE(dialog.Create(owner.GetHandle(), "PalletDialog", ui::WindowStyle::Popup, 0, 0, 0,
                                  CColorSelectWnd::kWidth, CColorSelectWnd::kHeight));
        dialog.SetDpi(96);
        dialog.SetSelectedColor(colour);
        // The seven-colour row starts hidden; only WindowCloseAndSevenColourOption turns it on,
        // from inside its callback.
        dialog.ShowSevenColorOption(false);
        // Posted before ShowModal so that it runs inside the modal loop with the dialog shown.
        // Capturing by reference holds because ShowModal returns only once the dialog has closed.
        platform.Loop().Post([&] {
            // The first paint brings "windowinit", which loads the swatches.
            static_cast<ui::HeadlessWindowHost*>(dialog.GetHost())->PaintNow();
            user(dialog);
            // Closing with 0 when the callback left the dialog open keeps ShowModal from waiting
            // for ever.
            if (dialog.IsModal())
                dialog.Close(0);
        });
        result = dialog.ShowModal();
        // Read after ShowModal returns, so it is the colour the dialog held at closing, whichever
        // way it was closed.
        chosen = dialog.GetSelectedColor();
        return result;
    }

    // Looks a control up by name and casts it to T. It throws when the name is absent or the
    // control is not a T, so a wrong name fails the test instead of being used as null.
    template <class T = ui::Control>
    static T& Get(CColorSelectWnd& dialog, const std::string& name)
    {
        auto* control = dynamic_cast<T*>(dialog.GetPaintManager().FindControl(name));
        if (!control)
            throw std::runtime_error("no control " + name);
        return *control;
    }
    static void Click(CColorSelectWnd& dialog, const std::string& name)
    {
        // Acts through the script actions rather than calling the dialog; on failure it reports
        // the control's name and what the action found.
        const ScriptOutcome outcome = ScriptActions::Click(Get(dialog, name), name);
        EXPECT_TRUE(outcome.ok) << name << ": " << outcome.found;
    }
    static void Type(CColorSelectWnd& dialog, const std::string& name, const std::string& text)
    {
        const ScriptOutcome outcome = ScriptActions::TypeText(Get(dialog, name), name, text);
        EXPECT_TRUE(outcome.ok) << name << ": " << outcome.found;
    }
    // The red, green and blue edits joined by commas, for example "16,32,48" for 0xFF102030.
    static std::string Edits(CColorSelectWnd& dialog)
    {
        return Get(dialog, "color_edit_r").GetText() + "," + Get(dialog, "color_edit_g").GetText() + "," +
               Get(dialog, "color_edit_b").GetText();
    }
    // The preview button's background colour, which the tests compare with the dialog's selected
    // colour.
    static uint32_t Preview(CColorSelectWnd& dialog) { return Get(dialog, "color_show_btn").GetBkColor(); }

    // Reads the option file afresh on each call, so it shows what the dialog has saved so far.
    Json::Value Collected(int n) const
    {
        return ReadJsonFile(optionFile)["coloroptioninfo"]["palletDialogcollectcoloroption"][n];
    }
    // The raw bytes, for checks that the file was left exactly as it was.
    std::string FileBytes() const
    {
        std::ifstream in(optionFile, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Members are built in declaration order: the platform before the owner window, and the
    // temporary folder before the option file path made from it.
    ui::HeadlessPlatform platform;
    uitest::TestWindow owner{""};
    TempFolder folder;
    std::string optionFile = folder / "color_option_info.config";
    std::string shipped = ShippedOptions();
    int result = -1;
    uint32_t chosen = 0;
};

TEST_F(PaletteDialog, EditsAreHeldAtBothEndsAndShowTheValueUsed)
{
    // Each case starts from 0xFF102030, that is 16,32,48. Typing 300 in green is held at 255 and
    // gives 0xFF10FF30, an empty red edit reads as 0, "012" reads as 12 (0x0C), and 77 in red is
    // 0x4D, giving 0xFF4D2030.
    const struct {
        const char* edit;
        const char* typed;
        const char* shown;
        uint32_t colour;
    } cases[] = {{"color_edit_g", "300", "255", 0xFF10FF30}, {"color_edit_r", "", "0", 0xFF002030},
                 {"color_edit_b", "-5", "0", 0xFF102000},    {"color_edit_b", "abc", "0", 0xFF102000},
                 {"color_edit_g", "012", "12", 0xFF100C30},
                 {"color_edit_r", "77", "77", 0xFF4D2030}};
    for (const auto& c : cases) {
        Show(0xFF102030, [&](CColorSelectWnd& dialog) {
            EXPECT_EQ(Edits(dialog), "16,32,48");
            EXPECT_FALSE(Get(dialog, "7color_layout").IsVisible());
            if (std::string(c.typed).starts_with('-')) {
                // The edit takes digits only; a text put there otherwise is held too.
                Get(dialog, c.edit).SetText(c.typed);
                // Setting the text goes round the digit filter, so a kill-focus notice is sent to
                // make the dialog read the edit as leaving it would.
                dialog.GetPaintManager().SendNotify(&Get(dialog, c.edit), "killfocus");
            } else {
                Type(dialog, c.edit, c.typed);
            }
            EXPECT_EQ(Get(dialog, c.edit).GetText(), c.shown) << c.typed;
            // The edit, the selected colour and the preview must agree before OK is pressed.
            EXPECT_EQ(dialog.GetSelectedColor(), c.colour) << c.typed;
            EXPECT_EQ(Preview(dialog), c.colour);
            Click(dialog, "okbtn");
        });
        // The OK button ends the modal loop with 1.
        EXPECT_EQ(result, 1);
        EXPECT_EQ(chosen, c.colour) << c.typed;
    }
}

TEST_F(PaletteDialog, CollectedSwatchFillsOnTheNextColourAndIsSavedAtOnce)
{
    Show(0xFF000000, [&](CColorSelectWnd& dialog) {
        EXPECT_EQ(dialog.SelectedCollected(), -1) << "none selected at opening";
        // A preset while no collected swatch is selected changes the preview only.
        Click(dialog, "color_option_5");
        EXPECT_EQ(Preview(dialog), Get(dialog, "color_option_5").GetBkColor());
        EXPECT_EQ(dialog.SelectedPreset(), 5);
        // Snapshot taken after the preset click: while no collected swatch is selected, neither a
        // preset nor typing writes the file.
        const std::string before = FileBytes();
        Type(dialog, "color_edit_b", "9");
        EXPECT_EQ(Preview(dialog) & 0xFF, 9u);

        // An empty swatch changes nothing visible until the next colour.
        EXPECT_EQ(FileBytes(), before) << "no collected swatch took the colour";
        const uint32_t preview = Preview(dialog);
        // Selecting an empty collected swatch leaves the preview and the file as they are; the
        // next colour change fills it.
        Click(dialog, "collect_color_option_2");
        EXPECT_EQ(Preview(dialog), preview);
        EXPECT_EQ(Collected(2)["UserData"].asString(), "");
        Type(dialog, "color_edit_r", "18");
        ui::Control& swatch = Get(dialog, "collect_color_option_2");
        // A filled swatch is marked with user data "1" and drawn without a border, and the file is
        // written at the same moment.
        EXPECT_EQ(swatch.GetUserData(), "1");
        EXPECT_EQ(swatch.GetBorderSize(), 0);
        EXPECT_EQ(swatch.GetBkColor(), dialog.GetSelectedColor());
        EXPECT_EQ(Collected(2)["UserData"].asString(), "1");
        EXPECT_EQ(ColourString::Parse(Collected(2)["color"].asString()), dialog.GetSelectedColor());
        // The later button closes with 0, and the swatch stays saved.
        Click(dialog, "laterbtn");
    });
    EXPECT_EQ(result, 0);

    // Reopened: the swatch holds its colour, none is selected; choosing it
    // and accepting gives its colour.
    Show(0xFF000000, [&](CColorSelectWnd& dialog) {
        // Only the swatch's colour survives reopening, not the selection.
        EXPECT_EQ(dialog.SelectedCollected(), -1);
        EXPECT_FALSE(Get<ui::Option>(dialog, "collect_color_option_2").IsSelected());
        const uint32_t kept = Get(dialog, "collect_color_option_2").GetBkColor();
        Click(dialog, "collect_color_option_2");
        EXPECT_EQ(Preview(dialog), kept);
        Click(dialog, "okbtn");
    });
    EXPECT_EQ(result, 1);
    // The accepted colour equals what the file holds for swatch 2.
    EXPECT_EQ(chosen, ColourString::Parse(Collected(2)["color"].asString()));
}

TEST_F(PaletteDialog, OptionFileAtOpening)
{
    // Missing: the shipped copy is written.
    Show(0xFFFFFFFF, [](CColorSelectWnd&) {});
    // With no file present, the copy written equals the shipped one, member for member.
    EXPECT_EQ(ReadJsonFile(optionFile), ReadJsonFile(shipped));

    // Unparsable: left alone (the shipped copy shown) until a swatch changes.
    {
        // The temporary stream closes at the end of this statement, before Show reads the file.
        std::ofstream(optionFile) << "{ broken";
    }
    // Selecting collected swatch 0 and then a preset fills that swatch, and this first save
    // replaces the broken text.
    Show(0xFFFFFFFF, [&](CColorSelectWnd& dialog) {
        EXPECT_EQ(FileBytes(), "{ broken");
        Click(dialog, "collect_color_option_0");
        Click(dialog, "color_option_1");
        EXPECT_EQ(Collected(0)["UserData"].asString(), "1");
    });

    // Members of the wrong type read as absent and are replaced on save.
    {
        // Swatch 0 is a number, swatch 1 is an object whose colour is a number, and the presets
        // are a string rather than an array.
        std::ofstream(optionFile) << R"({"coloroptioninfo": {"palletDialogcollectcoloroption": [7, {"color": 5}],
                                          "palletDialogcoloroption": "x"}, "other": 1})";
    }
    Show(0xFFFFFFFF, [&](CColorSelectWnd& dialog) {
        Click(dialog, "collect_color_option_1");
        Click(dialog, "color_option_0");
    });
    const Json::Value mended = ReadJsonFile(optionFile);
    EXPECT_EQ(mended["other"], 1) << "other members survive";
    // The preset list, unusable as read, comes back with all 20 entries.
    EXPECT_EQ(mended["coloroptioninfo"]["palletDialogcoloroption"].size(), 20u);
    EXPECT_EQ(mended["coloroptioninfo"]["palletDialogcollectcoloroption"][1]["UserData"], "1");
    // Swatch 0 was not chosen, so its bad entry is written back as an empty swatch.
    EXPECT_EQ(mended["coloroptioninfo"]["palletDialogcollectcoloroption"][0]["UserData"], "");

    // Without a shipped copy nothing is written at opening.
    std::filesystem::remove(optionFile);
    // Pointing the shipped path at a file that does not exist leaves the dialog nothing to copy.
    shipped = folder / "missing.config";
    Show(0xFFFFFFFF, [](CColorSelectWnd&) {});
    EXPECT_FALSE(std::filesystem::exists(optionFile));
}

TEST_F(PaletteDialog, ShippedCopyMirrorsTheLayoutsPresets)
{
    const Json::Value document = ReadJsonFile(shipped)["coloroptioninfo"];
    // ASSERT stops the test here if the shipped file lacks 20 presets or 20 swatches, since the
    // loop below indexes them by swatch number.
    ASSERT_EQ(document["palletDialogcoloroption"].size(), 20u);
    ASSERT_EQ(document["palletDialogcollectcoloroption"].size(), 20u);
    Show(0xFFFFFFFF, [&](CColorSelectWnd& dialog) {
        // Each preset colour in the file must match the background the layout gives the button of
        // the same number, and every collected swatch must ship empty.
        for (int n = 0; n < CColorSelectWnd::kSwatches; ++n) {
            EXPECT_EQ(ColourString::Parse(document["palletDialogcoloroption"][n]["color"].asString()),
                      Get(dialog, "color_option_" + std::to_string(n)).GetBkColor())
                << n;
            EXPECT_EQ(document["palletDialogcollectcoloroption"][n]["UserData"], "") << n;
        }
    });
}

TEST_F(PaletteDialog, WindowCloseAndSevenColourOption)
{
    Show(0xFF00FF00, [&](CColorSelectWnd& dialog) {
        dialog.ShowSevenColorOption(true);
        EXPECT_TRUE(Get(dialog, "7color_layout").IsVisible());
        // Choosing the seven-colour cycle puts an image in the preview in place of a single
        // colour.
        Click(dialog, "7color");
        EXPECT_TRUE(dialog.GetSevenColorState());
        EXPECT_EQ(Get(dialog, "color_show_btn").GetBkImage(), "common/base1.png");
        Click(dialog, "color_option_0");
        EXPECT_FALSE(dialog.GetSevenColorState()) << "a colour ends the cycle";
        EXPECT_EQ(Get(dialog, "color_show_btn").GetBkImage(), "");
        // The window's close command ends the modal loop with 0, as the later button does.
        dialog.DispatchMessage(ui::Msg::SysCommand, ui::SysCommand::Close, 0);
    });
    EXPECT_EQ(result, 0);
    // Closing the dialog quits neither the loop nor the program, and the owner is left enabled.
    EXPECT_FALSE(platform.Loop().IsQuitting()) << "the program goes on";
    EXPECT_TRUE(owner.IsEnabled());
}

} // namespace
