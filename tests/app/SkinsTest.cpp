/*
 * Tests the skin chooser and how the background is saved. The main window comes from a fixture,
 * and its skin button opens a chooser window below the button. A picture, a colour or a reset
 * chosen there is applied to the root control's background, and a picture or a reset is written to
 * the SKINIMAGE section of the main ini file. Other tests cover closing the chooser from outside,
 * a user picture picked through a queued file dialog answer, the stored background at the next
 * start, the change notifier's broadcast order, and the contrast of the swatch colours in
 * skin.xml.
 */
#include "app/skins/CSkinFrame.h"
#include "app/skins/SkinChangeNotifier.h"
#include "app/skins/SkinSettings.h"
#include "base/IniFile.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/CaseName.h"
#include "ui/TabLayout.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <set>

namespace {

using apptest::MainWindowFixture;

// The main window shown, with the skin chooser a click away.
class SkinsTest : public MainWindowFixture {
protected:
    // The window is shown and laid out so that controls have positions before anything is clicked
    // or compared.
    void OpenShown()
    {
        Open(false);
        window->ShowWindow(true);
        window->GetPaintManager().UpdateLayout();
    }

    // Looks through all registered windows for the chooser. nullptr means the chooser is closed,
    // which several tests check.
    static CSkinFrame* Chooser()
    {
        for (ui::WindowHandle handle : ui::WindowRegistry::Instance().AllWindows())
            if (auto* frame = dynamic_cast<CSkinFrame*>(ui::WindowRegistry::Instance().Find(handle)))
                return frame;
        return nullptr;
    }

    CSkinFrame& OpenChooser()
    {
        // RunPending handles the work the click queued, and only then is the chooser looked up.
        EXPECT_TRUE(window->GetPaintManager().ClickControl(Find("skinbtn")));
        Loop().RunPending();
        CSkinFrame* frame = Chooser();
        EXPECT_NE(frame, nullptr);
        frame->GetPaintManager().UpdateLayout();
        return *frame;
    }

    // Clicks the k-th control of that name in the chooser (from 0).
    void ClickInChooser(const std::string& name, size_t k = 0)
    {
        CSkinFrame* frame = Chooser();
        ASSERT_NE(frame, nullptr);
        std::vector<ui::Control*> named;
        // The predicate always returns false, so the search visits every control and collects all
        // matches in tree order.
        frame->GetPaintManager().GetRoot()->FindIf([&](ui::Control* control) {
            if (control->GetName() == name)
                named.push_back(control);
            return false;
        });
        ASSERT_LT(k, named.size()) << name;
        ASSERT_TRUE(frame->GetPaintManager().ClickControl(named[k])) << name << " " << k;
        Loop().RunPending();
    }

    ui::Control& Root() { return *Find("root"); }
    std::string MainIni() const { return SkinSettings::DefaultPath(); }
    // Returns nullopt when the ini file or the key is missing.
    std::optional<std::string> Stored(const char* key) const { return IniFile::Read(MainIni(), "SKINIMAGE", key); }
};

TEST_F(SkinsTest, ChooserHangsBelowItsButtonAndAppliesPicturesColoursAndTheDefault)
{
    std::filesystem::create_directories(std::filesystem::path(MainIni()).parent_path());
    std::ofstream(MainIni()) << "[WINDOW]\nX=5\n";
    OpenShown();
    EXPECT_EQ(Root().GetBkImage(), "common/background.png") << "the skin's default";

    CSkinFrame& frame = OpenChooser();
    const ui::Rect button = Find("skinbtn")->GetPos();
    const ui::Point corner = window->ClientToScreen({button.right, button.bottom});
    EXPECT_EQ(frame.GetWindowRect().right, corner.x) << "its top-right corner at the button's bottom-right";
    EXPECT_EQ(frame.GetWindowRect().top, corner.y);
    EXPECT_EQ(frame.GetWindowTitle(), "skinframe");

    // The third picture button gives background_2.png, clears the colour to 0 and stores FLAGS=1
    // with that image path.
    ClickInChooser("skin_image_btn", 2);
    EXPECT_EQ(Root().GetBkImage(), "common/skin/background_2.png");
    EXPECT_EQ(Root().GetBkColor(), 0u);
    EXPECT_EQ(Stored("FLAGS"), "1");
    EXPECT_EQ(Stored("IMAGE"), "common/skin/background_2.png");

    ClickInChooser("skin_color");
    EXPECT_EQ(dynamic_cast<ui::TabLayout*>(Chooser()->GetPaintManager().FindControl("skin_tab"))->GetCurSel(), 1);
    // A swatch sets the colour and clears the image. The ini still holds the earlier picture.
    ClickInChooser("skin_color_btn", 4);
    EXPECT_EQ(Root().GetBkColor(), 0xFF2A2417u);
    EXPECT_EQ(Root().GetBkImage(), "");
    EXPECT_EQ(Stored("IMAGE"), "common/skin/background_2.png") << "a colour is not kept";

    ClickInChooser("skin_reset");
    EXPECT_EQ(Root().GetBkImage(), "common/background.png");
    EXPECT_EQ(Root().GetBkColor(), 0u);
    EXPECT_EQ(Stored("FLAGS"), "0");
    EXPECT_EQ(Stored("IMAGE"), "common/background.png");
    EXPECT_EQ(IniFile::Read(MainIni(), "WINDOW", "X"), "5") << "other keys are kept";
}

TEST_F(SkinsTest, ClickingOutsideClosesTheChooserWithoutAChange)
{
    OpenShown();
    OpenChooser();
    // The click lands outside the chooser, so the chooser closes, the background stays the default
    // and no ini file is created.
    platform.Click(*window, {500, 400});
    Loop().RunPending();
    EXPECT_EQ(Chooser(), nullptr);
    EXPECT_EQ(Root().GetBkImage(), "common/background.png");
    EXPECT_FALSE(std::filesystem::exists(MainIni()));
}

TEST_F(SkinsTest, OwnPictureIsShownAsAFileWhateverItsName)
{
    OpenShown();
    // The name holds quotes, an equals sign, "file='x.png'" and a non-ASCII letter. A shown result
    // therefore proves the path was used as a file name and not parsed as image text.
    const std::string picture = home / "it's a \"pic\" = 1 ü file='x.png'.png";
    std::filesystem::copy_file(SkinFolder() + "common/skin/reset.png", picture);
    const std::string notPicture = home / "notes.png";
    std::ofstream(notPicture) << "no picture";

    struct Case {
        const char* what;
        ui::FileDialogResult answer;
        bool shown;
    };
    // The answers are: cancelled (an empty result), a .png file that is not an image, and a real
    // picture copied from the skin folder.
    const Case cases[] = {
        {"cancelled", {}, false},
        {"not a picture", {true, notPicture}, false},
        {"a picture", {true, picture}, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        platform.QueueFileDialogAnswer(row.answer);
        OpenChooser();
        ClickInChooser("skin_Custom");
        EXPECT_EQ(Chooser(), nullptr) << "the chooser goes before the dialog opens";
        const auto& description = Root().GetBkImageDescription();
        if (row.shown) {
            ASSERT_TRUE(description.has_value());
            EXPECT_EQ(description->file, picture);
            EXPECT_EQ(Root().GetBkImage(), "");
        } else {
            EXPECT_FALSE(description.has_value());
            EXPECT_EQ(Root().GetBkImage(), "common/background.png");
        }
    }
    ASSERT_FALSE(platform.FileDialogFilters().empty());
    // Checks the first filter of the last dialog that was opened.
    EXPECT_EQ(platform.FileDialogFilters().back().front().patterns, "*.png");
    EXPECT_FALSE(std::filesystem::exists(MainIni())) << "the user's own picture is for the run";
}

struct StartCase {
    const char* name;
    const char* ini;
    const char* shown;
};

class StoredBackground : public SkinsTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StoredBackground, ComesBackAtTheNextStart)
{
    // An empty ini string means no file is written, which gives the "nothing_stored" row.
    if (*GetParam().ini) {
        std::filesystem::create_directories(std::filesystem::path(MainIni()).parent_path());
        std::ofstream(MainIni()) << GetParam().ini;
    }
    OpenShown();
    EXPECT_EQ(Root().GetBkImage(), GetParam().shown);
}

// A stored image that is missing or cannot be read falls back to the skin's default, as FLAGS=0
// does.
INSTANTIATE_TEST_SUITE_P(
    Skins, StoredBackground,
    ::testing::Values(
        StartCase{"chosen", "[SKINIMAGE]\nFLAGS=1\nIMAGE=common/skin/background_3.png\n", "common/skin/background_3.png"},
        StartCase{"nothing_stored", "", "common/background.png"},
        StartCase{"after_reset", "[SKINIMAGE]\nFLAGS=0\nIMAGE=common/skin/background_3.png\n", "common/background.png"},
        StartCase{"image_gone", "[SKINIMAGE]\nFLAGS=1\nIMAGE=common/skin/none.png\n", "common/background.png"},
        StartCase{"not_an_image_text", "[SKINIMAGE]\nFLAGS=1\nIMAGE=file='unterminated\n", "common/background.png"}),
    CaseName());

// The notifier is a singleton, so the stack receivers are removed before the test returns;
// otherwise it would keep pointers to objects that no longer exist.
TEST(SkinChangeNotifier, TellsEveryReceiverInOrderAndLetsOneLeaveMeanwhile)
{
    struct Receiver : SkinChangeReceiver {
        Receiver(std::string who, std::vector<std::string>* seen) : name(std::move(who)), order(seen) {}
        int OnSkinChanged(const SkinRecord& record) override
        {
            order->push_back(name + ":" + record.image);
            if (leaving)
                SkinChangeNotifier::Instance().Remove(leaving);
            return 1;
        }
        std::string name;
        std::vector<std::string>* order;
        SkinChangeReceiver* leaving = nullptr;
    };
    std::vector<std::string> order;
    Receiver first("first", &order), second("second", &order), third("third", &order);
    first.leaving = &second;
    SkinChangeNotifier& notifier = SkinChangeNotifier::Instance();
    // first is added twice, but it shows up only once in the broadcast, so the second Add has no
    // visible effect.
    for (Receiver* receiver : {&first, &second, &third, &first})
        notifier.Add(receiver);
    // first removes second during this broadcast, so second is skipped and third is still reached.
    notifier.Broadcast({0, 0, "a.png", false});
    EXPECT_EQ(order, (std::vector<std::string>{"first:a.png", "third:a.png"}));
    for (Receiver* receiver : {&first, &third})
        notifier.Remove(receiver);
    // With every receiver removed, this broadcast reaches none and order keeps its two entries.
    notifier.Broadcast({1, 0xFF000000, {}, false});
    EXPECT_EQ(order.size(), 2u);
}

// Relative luminance as the web's contrast guidance defines it.
double Luminance(uint32_t argb)
{
    // Converts one 0 to 255 channel to linear light; very dark values use the straight-line part
    // of the curve.
    auto channel = [](uint32_t value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Red, green and blue are taken from bits 16 to 23, 8 to 15 and 0 to 7; alpha is ignored.
    return 0.2126 * channel((argb >> 16) & 0xFF) + 0.7152 * channel((argb >> 8) & 0xFF) +
           0.0722 * channel(argb & 0xFF);
}

TEST(SkinChooser, TwelveDarkSwatchesKeepTheTextReadable)
{
    pugi::xml_document skin;
    ASSERT_TRUE(skin.load_file((std::string(VELTRANE_SOURCE_DIR) + "/skin/skin.xml").c_str()));
    std::set<uint32_t> colours;
    for (pugi::xpath_node swatch : skin.select_nodes("//*[@name='skin_color_btn']")) {
        const std::string text = swatch.node().attribute("bkcolor").as_string();
        // Nine characters: a leading mark, then eight hex digits with alpha first, which substr(1)
        // parses.
        ASSERT_EQ(text.size(), 9u) << text;
        const uint32_t colour = static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
        EXPECT_EQ(colour >> 24, 0xFFu) << text << " is opaque";
        // The swatch goes in the denominator because it is expected to be the darker colour.
        // Primary text must reach 7:1 and secondary text 4.5:1.
        const double contrast = (Luminance(0xFFE6E8EB) + 0.05) / (Luminance(colour) + 0.05);
        EXPECT_GE(contrast, 7.0) << text << ": primary text on it";
        const double secondary = (Luminance(0xFF8A909C) + 0.05) / (Luminance(colour) + 0.05);
        EXPECT_GE(secondary, 4.5) << text << ": secondary text on it";
        colours.insert(colour);
    }
    // The set drops repeats, so exactly 12 distinct swatch colours are required.
    EXPECT_EQ(colours.size(), 12u);
}

} // namespace
