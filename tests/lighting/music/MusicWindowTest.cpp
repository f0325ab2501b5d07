/*
 * Drives the music style dialog on the headless platform, using the shipped skin and the language
 * file lan_cn.xml, and opens it through EditMusicStyle as the main window does. The user's actions
 * are posted to the loop before EditMusicStyle is called. They run once the dialog exists, and
 * find it through the handle written to `open`. The tests check the selected group tab and the
 * group's R, G and B sliders, and that OK changes only the edited group. They also check that an
 * emptied name falls back to the group's own name, and that close or Escape leaves the style as it
 * was.
 */
#include "app/script/ScriptActions.h"
#include "base/AppFolders.h"
#include "lighting/music/MusicWnd.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/HeadlessPlatform.h"
#include "ui/HeadlessWindowHost.h"
#include "ui/Option.h"
#include "ui/ResourceManager.h"
#include "ui/Slider.h"
#include "ui/WindowRegistry.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The music window over the shipped skin on the headless platform.
class MusicWindow : public ::testing::Test {
protected:
    MusicWindow()
    {
        ui::ResourceManager& resources = ui::ResourceManager::Instance();
        // Resetting before configuring keeps an earlier test's skin and language out; the
        // destructor resets again.
        resources.Reset();
        resources.SetSkinFolder(SkinFolder());
        resources.LoadLanguage("lan_cn.xml");
        owner.Open(1000, 640);
        style.group = 1;
        style.names = {u"Low", u"Mid", u"High", u"All"};
        // Three levels per group, so group 1 shows 4, 5 and 6 on its sliders.
        style.levels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2};
    }
    ~MusicWindow() override { ui::ResourceManager::Instance().Reset(); }

    // Opens the window with `style` as the main window does; `user` acts on
    // it once it is shown. True when it was accepted (the style then edited).
    bool Edit(const std::function<void(MusicWnd&)>& user)
    {
        // Posted ahead of the call, so the actions run inside the dialog's own loop after it has
        // opened.
        platform.Loop().Post([&] {
            auto* window = dynamic_cast<MusicWnd*>(ui::WindowRegistry::Instance().Find(open));
            ASSERT_NE(window, nullptr);
            static_cast<ui::HeadlessWindowHost*>(window->GetHost())->PaintNow();
            user(*window);
            // Closing with 0 when the actions left the dialog open lets EditMusicStyle return
            // instead of waiting.
            if (window->IsModal())
                window->Close(0);
        });
        return EditMusicStyle(owner.GetHandle(), 96, style, &open);
    }
    template <class T = ui::Control>
    static T& Get(MusicWnd& window, const std::string& name)
    {
        // Throws instead of using ASSERT, because a gtest ASSERT can only be used in a function
        // that returns void.
        auto* control = dynamic_cast<T*>(window.GetPaintManager().FindControl(name));
        if (!control)
            throw std::runtime_error("no control " + name);
        return *control;
    }
    // On failure, the message shows what the action found.
    static void Act(const ScriptOutcome& outcome) { EXPECT_TRUE(outcome.ok) << outcome.found; }
    static std::vector<int> Sliders(MusicWnd& window)
    {
        std::vector<int> values;
        for (const char* name : {"audio_r_slider", "audio_g_slider", "audio_b_slider"})
            values.push_back(Get<ui::Slider>(window, name).GetValue());
        return values;
    }

    ui::HeadlessPlatform platform;
    uitest::TestWindow owner{""};
    ui::WindowHandle open;
    MusicStyle style;
};

TEST_F(MusicWindow, OpensOnTheChosenGroupAndEditsOnlyThatGroup)
{
    const bool accepted = Edit([&](MusicWnd& window) {
        EXPECT_TRUE(Get<ui::Option>(window, "audio_select_tab2").IsSelected());
        EXPECT_FALSE(Get<ui::Option>(window, "audio_select_tab1").IsSelected());
        // Tab 2 is group 1, so the sliders read 4, 5 and 6, each with a maximum of 9.
        EXPECT_EQ(Sliders(window), (std::vector<int>{4, 5, 6}));
        EXPECT_EQ(Get<ui::Slider>(window, "audio_r_slider").GetMaxValue(), 9);
        EXPECT_EQ(Get(window, "audio_edit_name3").GetText(), "High");
        EXPECT_EQ(Get(window, "audio_g_value").GetText(), "5");

        Act(ScriptActions::Click(Get(window, "audio_select_tab4"), "audio_select_tab4"));
        EXPECT_EQ(window.GetSelectedGroup(), 3);
        EXPECT_EQ(Sliders(window), (std::vector<int>{0, 1, 2}));
        Act(ScriptActions::SetValue(Get(window, "audio_b_slider"), "audio_b_slider", 9));
        EXPECT_EQ(Get(window, "audio_b_value").GetText(), "9");
        Act(ScriptActions::Click(Get(window, "okbtn"), "okbtn"));
    });
    ASSERT_TRUE(accepted);
    EXPECT_EQ(style.group, 3);
    // Only entry 11, group 3's blue, becomes 9, and the chosen group becomes 3.
    EXPECT_EQ(style.levels, (std::array<uint8_t, 12>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 9}));
}

TEST_F(MusicWindow, AnEmptiedNameGetsTheGroupsOwnNameBack)
{
    const bool accepted = Edit([&](MusicWnd& window) {
        Act(ScriptActions::TypeText(Get(window, "audio_edit_name3"), "audio_edit_name3", ""));
        // The edit box gets the group's own name back as soon as it is emptied.
        EXPECT_EQ(Get(window, "audio_edit_name3").GetText(), "第三组");
        Act(ScriptActions::TypeText(Get(window, "audio_edit_name1"), "audio_edit_name1", "鼓点"));
        Act(ScriptActions::Click(Get(window, "okbtn"), "okbtn"));
    });
    ASSERT_TRUE(accepted);
    EXPECT_EQ(style.names, (std::array<std::u16string, 4>{u"鼓点", u"Mid", u"第三组", u"All"}));
}

TEST_F(MusicWindow, CloseAndEscapeCancelAndKeepTheStyle)
{
    const MusicStyle before = style;
    // The same checks run once with the close button and once with the Escape key.
    for (const char* way : {"closebtn", "Esc"}) {
        const bool accepted = Edit([&](MusicWnd& window) {
            Act(ScriptActions::SetValue(Get(window, "audio_r_slider"), "audio_r_slider", 0));
            if (std::string(way) == "Esc")
                Act(ScriptActions::PressKey(Get(window, "audio_r_slider"), "audio_r_slider",
                                            ScriptKeyStroke{ui::Key::Escape, 0, {}}));
            else
                Act(ScriptActions::Click(Get(window, way), way));
        });
        EXPECT_FALSE(accepted) << way;
        // The slider was set to 0, yet the style is unchanged.
        EXPECT_EQ(style, before) << way;
    }
}

} // namespace
