/*
 * Tests the message-box and file-dialog helpers on the headless platform with the shipped skin's
 * English texts. Each box test posts a task to the platform loop and then calls ShowMessage, which
 * runs the box modally. The posted task finds the open CMsgWnd through the window registry, lays
 * it out, inspects it and closes it, and ShowMessage then returns the result. The fixture resets
 * the resource manager before loading the skin and again on teardown. Other tests install a
 * DialogAnswerer that answers instead of the user, or queue file-dialog answers on the platform
 * and read back the filters each dialog showed.
 */
#include "app/dialogs/CMsgWnd.h"
#include "app/dialogs/FileDialogs.h"
#include "base/AppFolders.h"
#include "base/Trace.h"
#include "tests/device/TraceCapture.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/DialogAnswerer.h"
#include "ui/HeadlessPlatform.h"
#include "ui/ResourceManager.h"
#include "ui/WindowRegistry.h"

#include <gtest/gtest.h>

namespace {

// The shipped skin in English on the headless platform, with a window to
// own the boxes.
class DialogsTest : public ::testing::Test {
protected:
    DialogsTest()
    {
        ui::ResourceManager& resources = ui::ResourceManager::Instance();
        resources.Reset();
        resources.SetSkinFolder(SkinFolder());
        resources.LoadResourceIndex("res.xml");
        resources.LoadLanguage("lan_en.xml");
        owner.Open(1000, 640);
    }
    ~DialogsTest() override { ui::ResourceManager::Instance().Reset(); }

    // The open message box, or nullptr.
    static CMsgWnd* OpenBox()
    {
        // Returns the first registered window that is a CMsgWnd; tests also use the nullptr result
        // to check that the box has closed.
        for (ui::WindowHandle handle : ui::WindowRegistry::Instance().AllWindows())
            if (auto* box = dynamic_cast<CMsgWnd*>(ui::WindowRegistry::Instance().Find(handle)))
                return box;
        return nullptr;
    }

    // Shows a box and, while it runs, lets `user` look at it and close it.
    int Show(const std::string& text, int textFlag, int buttons, const std::function<void(CMsgWnd&)>& user,
             int dpi = 96)
    {
        // The task runs once ShowMessage's modal loop pumps the platform loop; `user` is expected
        // to close the box so ShowMessage can return its result.
        platform.Loop().Post([&] {
            CMsgWnd* box = OpenBox();
            ASSERT_NE(box, nullptr);
            // Laid out first, so the controls have their rectangles before `user` clicks them or
            // checks their visibility.
            box->GetPaintManager().UpdateLayout();
            user(*box);
        });
        // Arguments are owner, an empty title, the text, the DPI, the text flag and the button
        // set.
        return ShowMessage(owner.GetHandle(), "", text, dpi, textFlag, buttons);
    }

    static void ClickIn(CMsgWnd& box, const char* name)
    {
        ASSERT_TRUE(box.GetPaintManager().ClickControl(box.GetPaintManager().FindControl(name))) << name;
    }
    static bool Shown(CMsgWnd& box, const char* name)
    {
        const ui::Control* control = box.GetPaintManager().FindControl(name);
        // A control the box lacks counts as not shown.
        return control && control->IsVisible();
    }

    ui::HeadlessPlatform platform;
    uitest::TestWindow owner{""};
};

TEST_F(DialogsTest, ButtonSetsAndHowTheBoxClosesGiveItsResult)
{
    struct Case {
        int buttons;
        const char* closedBy; // a button's name, or "" for the window manager's close
        int result;
    };
    // Button set 0 shows only the confirm button and set 1 adds cancel; confirm gives 1, while the
    // close button, cancel and the window manager's close give 0.
    const Case cases[] = {
        {0, "confirm_btn", 1}, {0, "closebtn", 0}, {1, "confirm_btn", 1},
        {1, "cancel_btn", 0},  {1, "", 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string("buttons ") + std::to_string(row.buttons) + " closed by '" + row.closedBy + "'");
        const int result = Show("message_text_22", 1, row.buttons, [&](CMsgWnd& box) {
            // At 96 DPI the box is 440x220, centred on the 1000x640 owner: (1000-440)/2 = 280 and
            // (640-220)/2 = 210.
            EXPECT_EQ(box.GetWindowRect(), (ui::Rect{280, 210, 720, 430})) << "centred on its owner";
            EXPECT_TRUE(Shown(box, "confirm_btn"));
            EXPECT_EQ(Shown(box, "cancel_btn"), row.buttons == 1);
            EXPECT_FALSE(owner.IsEnabled()) << "modal to its owner";
            // An empty name stands for the window manager's close, sent as a system Close command.
            if (*row.closedBy)
                ClickIn(box, row.closedBy);
            else
                box.DispatchMessage(ui::Msg::SysCommand, ui::SysCommand::Close, 0);
        });
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(OpenBox(), nullptr) << "the box is gone";
        EXPECT_TRUE(owner.IsEnabled());
        EXPECT_FALSE(owner.IsDestroyed()) << "only the box closes";
        // Closing a box must not make the loop quit.
        EXPECT_FALSE(platform.Loop().IsQuitting());
    }
}

TEST_F(DialogsTest, TextIdsAreTranslatedAndOtherTextsShownAsWritten)
{
    std::string shown;
    auto read = [&](CMsgWnd& box) {
        shown = box.GetPaintManager().FindControl("MessageText")->GetText();
        ClickIn(box, "confirm_btn");
    };
    // Text flag 1 treats the text as a text id and shows its translation; flag 0 shows the text as
    // written.
    Show("message_text_7", 1, 0, read);
    EXPECT_EQ(shown, ui::ResourceManager::Instance().Translate("message_text_7"));
    EXPECT_NE(shown, "message_text_7");

    // A formatted text is shown as it is, even one that looks like an id.
    Show("message_text_7", 0, 0, read);
    EXPECT_EQ(shown, "message_text_7");
    // Only the first %d takes the code; the later %s, %n, lone % and second %d stay literal.
    const std::string formatted = MessageWithCode("Error %d: %s %n 100% %d", -103);
    EXPECT_EQ(formatted, "Error -103: %s %n 100% %d");
    Show(formatted, 0, 0, read);
    EXPECT_EQ(shown, formatted);
    EXPECT_EQ(MessageWithCode("no placeholder", 5), "no placeholder");
}

TEST_F(DialogsTest, TheDpiGivenScalesTheBoxAlone)
{
    ui::Size size;
    int dpi = 0;
    auto measure = [&](CMsgWnd& box) {
        dpi = box.GetPaintManager().GetDpi();
        const ui::Rect rect = box.GetWindowRect();
        size = {rect.Width(), rect.Height()};
        ClickIn(box, "cancel_btn");
    };
    // At 144 DPI the 96-DPI size of 440x220 scales by 1.5 to 660x330.
    Show("message_text_22", 1, 1, measure, 144);
    EXPECT_EQ(dpi, 144);
    EXPECT_EQ(size, (ui::Size{660, 330}));
    EXPECT_EQ(owner.GetPaintManager().GetDpi(), 96) << "other windows keep theirs";

    TraceCapture trace;
    // A DPI of 100 is not applied: the box keeps 96, its 440x220 size, and traces an error line.
    Show("message_text_22", 1, 1, measure, 100);
    EXPECT_EQ(dpi, 96);
    EXPECT_EQ(size, (ui::Size{440, 220}));
    EXPECT_TRUE(trace.Contains("MSG_WND DPI SET ERROR"));
}

TEST_F(DialogsTest, WithoutAnOwnerTheBoxIsCentredOnTheScreen)
{
    platform.Loop().Post([&] {
        CMsgWnd* box = OpenBox();
        ASSERT_NE(box, nullptr);
        // With no owner, the box's centre (960,520) is the headless screen's centre.
        EXPECT_EQ(box->GetWindowRect(), (ui::Rect{740, 410, 1180, 630}));
        ClickIn(*box, "confirm_btn");
    });
    EXPECT_EQ(ShowMessage({}, "", "message_text_25", 96, 1, 0), 1);
}

// A scripted run answers for the user: no box appears.
struct ScriptedAnswers : ui::DialogAnswerer {
    BoxAnswer AnswerMessageBox(std::string_view text) override
    {
        texts.emplace_back(text);
        // Answers are used in call order; more boxes than answers throw from at().
        return answers.at(texts.size() - 1);
    }
    ui::FileDialogResult AnswerFileDialog(bool save) override { return {true, save ? "/saved" : "/opened"}; }

    std::vector<BoxAnswer> answers;
    std::vector<std::string> texts;
};

TEST_F(DialogsTest, AnInstalledAnswererAnswersInsteadOfTheUser)
{
    using Answer = ui::DialogAnswerer::BoxAnswer;
    ScriptedAnswers answerer;
    answerer.answers = {Answer::Yes, Answer::Ok, Answer::No, Answer::Cancel};
    ui::DialogAnswerer::Install(&answerer);
    // Yes and Ok give 1; No and Cancel give 0, for either button set.
    EXPECT_EQ(ShowMessage(owner.GetHandle(), "", "message_text_4_2", 96, 1, 1), 1);
    EXPECT_EQ(ShowMessage(owner.GetHandle(), "", "message_text_7", 96, 1, 0), 1);
    EXPECT_EQ(ShowMessage(owner.GetHandle(), "", "as written", 96, 0, 1), 0);
    EXPECT_EQ(ShowMessage(owner.GetHandle(), "", "message_text_22", 96, 1, 1), 0);
    // The answerer receives the text the box would show: translated for text flag 1 and as written
    // for flag 0.
    EXPECT_EQ(answerer.texts.at(0), ui::ResourceManager::Instance().Translate("message_text_4_2"));
    EXPECT_EQ(answerer.texts.at(2), "as written");

    EXPECT_EQ(PickSaveFile(owner.GetHandle(), {FileDialogs::ProfileFilter()}).path, "/saved");
    // Removed again so later tests get real boxes.
    ui::DialogAnswerer::Install(nullptr);
    // Only the owner is registered, so no box window was made for any of the calls above.
    EXPECT_EQ(ui::WindowRegistry::Instance().AllWindows().size(), 1u) << "no box was made";
}

TEST_F(DialogsTest, FileDialogsShowTheProgramsFiltersAndPassTheAnswerOn)
{
    // The single queued answer serves the first dialog; the later ones find none and come back not
    // accepted.
    platform.QueueFileDialogAnswer({true, "/home/user/profile.json"});
    const ui::FileDialogResult opened = PickOpenFile(owner.GetHandle(), {FileDialogs::ProfileFilter()});
    EXPECT_TRUE(opened.accepted);
    EXPECT_EQ(opened.path, "/home/user/profile.json");
    // Cancelled: nothing queued.
    EXPECT_FALSE(PickSaveFile(owner.GetHandle(), {FileDialogs::MacroFilter()}).accepted);
    PickOpenFile(owner.GetHandle(), {FileDialogs::ShootFilter()});
    PickOpenFile(owner.GetHandle(), FileDialogs::BackgroundFilters());

    // The platform records the filter list of every dialog shown, cancelled ones included, so four
    // calls give four lists.
    const auto& shown = platform.FileDialogFilters();
    ASSERT_EQ(shown.size(), 4u);
    auto only = [](const std::vector<ui::FileFilter>& filters) {
        // Any list that does not hold exactly one filter gives "?", so the comparisons below fail
        // visibly.
        return filters.size() == 1 ? filters[0].description + "|" + filters[0].patterns : std::string("?");
    };
    EXPECT_EQ(only(shown[0]), "Profile Files(*.json)|*.json;");
    EXPECT_EQ(only(shown[1]), "Macro Files(*.mac)|*.mac;");
    EXPECT_EQ(only(shown[2]), "Shoot Files(*.shoot)|*.shoot;");
    ASSERT_EQ(shown[3].size(), 2u);
    EXPECT_EQ(shown[3][0].patterns, "*.png");
    EXPECT_EQ(shown[3][1].patterns, "*.*");
}

} // namespace
