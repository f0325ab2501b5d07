// Keyboard use of every window: Tab order, the focus ring, keys that press
// the focused control, Escape for dialogs; menu rows in the language.
#include "tests/ui/UiTestSupport.h"
#include "ui/MenuWindow.h"
#include "ui/Option.h"
#include "ui/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace {

class Keyboard : public ::testing::Test {
protected:
    // windowTag is the opening Window tag supplied by the test, so each test sets its own size and
    // attributes such as focusringcolor. The body sits in a vertical layout with 4 pixels between
    // children, and the closing tag is added here.
    uitest::TestWindow& Open(const std::string& windowTag, const std::string& body)
    {
        skin.Add("keys.xml", windowTag + "<VerticalLayout name=\"root\" childpadding=\"4\">" + body +
                                 "</VerticalLayout></Window>");
        window = std::make_unique<uitest::TestWindow>("keys.xml");
        EXPECT_TRUE(window->Open());
        skin.platform.Headless().RunPending();
        window->GetPaintManager().UpdateLayout();
        return *window;
    }
    // Gives an empty name when nothing has focus.
    std::string Focused() const
    {
        const ui::Control* focus = window->GetPaintManager().GetFocus();
        return focus ? focus->GetName() : "";
    }
    // Presses Tab with the given modifiers steps times and collects the focused name after each
    // press, giving the focus order.
    std::vector<std::string> Walk(int steps, uint32_t modifiers = 0)
    {
        std::vector<std::string> names;
        for (int i = 0; i < steps; ++i) {
            window->GetPaintManager().OnKeyDown(ui::Key::Tab, modifiers);
            names.push_back(Focused());
        }
        return names;
    }
    // The rings drawn by a full paint: the accent's frames, 3 pixels around
    // the control at 96 DPI.
    std::vector<ui::Rect> Rings(uint32_t accent)
    {
        ui::RecordingCanvas canvas;
        ui::PaintManager& manager = window->GetPaintManager();
        manager.Paint(canvas, {0, 0, manager.GetClientSize().cx, manager.GetClientSize().cy});
        std::vector<ui::Rect> rings;
        // Only round frames in the accent colour count, so other frames drawn during the paint are
        // ignored.
        for (const auto& entry : canvas.Entries())
            if (entry.op == "roundframe" && entry.colour == accent)
                rings.push_back(entry.rect);
        return rings;
    }

    uitest::Skin skin;
    std::unique_ptr<uitest::TestWindow> window;
};

TEST_F(Keyboard, TabWalksTheFocusableControlsInLayoutOrder)
{
    Open(R"(<Window size="400,400">)", R"(
        <Label name="caption" height="20" text="Caption"/>
        <HorizontalLayout height="30">
          <Button name="first" width="80"/>
          <Button name="hidden" width="80" visible="false"/>
          <Button name="disabled" width="80" enabled="false"/>
          <Option name="option" width="80"/>
        </HorizontalLayout>
        <Button name="skipped" height="20" keyboard="false"/>
        <TabLayout height="40" selectedid="0">
          <CheckBox name="shown_page" height="20"/>
          <Button name="other_page" height="20"/>
        </TabLayout>
        <Edit name="edit" height="24"/>
        <Slider name="slider" height="20"/>)");
    // The caption label, the hidden and disabled buttons, the button with keyboard false and the
    // unselected tab page are all skipped. After the slider, focus wraps to first.
    EXPECT_EQ(Walk(6), (std::vector<std::string>{"first", "option", "shown_page", "edit", "slider", "first"}));
    // From first, Shift+Tab goes backwards past the wrap to slider, then to edit.
    EXPECT_EQ(Walk(2, ui::Modifier::Shift), (std::vector<std::string>{"slider", "edit"}));
    // Control+Tab is no focus key.
    Walk(1, ui::Modifier::Control);
    EXPECT_EQ(Focused(), "edit");
}

TEST_F(Keyboard, FocusRingFollowsTheKeyboardAndGoesWithAClick)
{
    auto& w = Open(R"(<Window size="300,200" focusringcolor="#FF0099FF">)", R"(
        <Button name="one" height="30" borderround="4,4"/><Button name="two" height="30"/>)");
    EXPECT_TRUE(Rings(0xFF0099FF).empty()) << "nothing focused";
    // A negative deflate grows the rect by 3 on each side: one at 0,0,300,30 gives -3,-3,303,33.
    auto around = [&w](const char* name) { return w.Find(name)->GetPos().Deflate({-3, -3, -3, -3}); };
    Walk(1);
    EXPECT_EQ(Rings(0xFF0099FF), std::vector<ui::Rect>{around("one")});
    Walk(1);
    EXPECT_EQ(Rings(0xFF0099FF), std::vector<ui::Rect>{around("two")});
    // A click focuses without a ring: the pointer shows where it is.
    const ui::Rect one = w.Find("one")->GetPos();
    w.GetPaintManager().Click({one.left + 5, one.top + 5});
    EXPECT_EQ(Focused(), "one");
    EXPECT_TRUE(Rings(0xFF0099FF).empty());
    // Hidden, the focused control takes its ring with it.
    Walk(1);
    w.Find("two")->SetVisible(false);
    EXPECT_TRUE(Rings(0xFF0099FF).empty());
}

TEST_F(Keyboard, SpaceAndReturnPressTheFocusedButtonOptionAndCheckBox)
{
    auto& w = Open(R"(<Window size="300,200">)", R"(
        <Button name="button" height="30"/><Option name="option" height="30" group="g"/>
        <CheckBox name="check" height="30"/>)");
    // Runs the same three presses with space and with Return. Clearing focus first makes the first
    // Tab land on button.
    for (int key : {int{' '}, ui::Key::Return}) {
        w.seen.clear();
        w.GetPaintManager().SetFocus(nullptr);
        for (const char* name : {"button", "option", "check"}) {
            Walk(1);
            ASSERT_EQ(Focused(), name);
            // A key down followed by a key up presses the control, giving one click each.
            w.GetPaintManager().OnKeyDown(key);
            w.GetPaintManager().OnKeyUp(key);
        }
        std::vector<std::string> clicks;
        for (const auto& seen : w.seen)
            if (seen.type == "click")
                clicks.push_back(seen.name);
        EXPECT_EQ(clicks, (std::vector<std::string>{"button", "option", "check"})) << "key " << key;
    }
    // The option is selected by the first round and stays selected through the second.
    EXPECT_TRUE(w.FindAs<ui::Option>("option")->IsSelected());
    EXPECT_FALSE(w.FindAs<ui::Option>("check")->IsSelected()) << "checked, then unchecked";
}

TEST_F(Keyboard, EscapeAnswersADialogWithCancelButNotAPlainWindow)
{
    auto& w = Open(R"(<Window size="300,200">)", R"(<Button name="ok" height="30"/>)");
    // Escape on an ordinary window leaves it open.
    w.GetPaintManager().OnKeyDown(ui::Key::Escape);
    skin.platform.Headless().RunPending();
    EXPECT_FALSE(w.IsDestroyed());

    uitest::TestWindow dialog("keys.xml");
    // A popup child of the test window, 100 by 50, built from the same layout.
    ASSERT_TRUE(dialog.Create(w.GetHandle(), "dialog", ui::WindowStyle::Popup, 0, 0, 0, 100, 50));
    // ShowModal blocks in its own loop, so Escape is sent from a timer 10 ms after the loop
    // starts. Killing the timer first makes it fire only once.
    dialog.SetTimer(1, 10);
    dialog.onMessage = [&](ui::MessageId id, ui::WParam, ui::LParam) -> ui::LResult {
        if (id == ui::Msg::Timer) {
            dialog.KillTimer(1);
            dialog.GetPaintManager().OnKeyDown(ui::Key::Escape);
        }
        return 0;
    };
    // Escape in the modal dialog ends it with the cancel code.
    EXPECT_EQ(dialog.ShowModal(), ui::WindowImplBase::kCancelCode);
}

TEST_F(Keyboard, MenuRowsShowTheirLanguageTexts)
{
    skin.Add("lan.xml", R"(<Language name="x"><Text id="exit_menu">Beenden</Text></Language>)");
    // With itemresourcetext true, the row's text exit_menu is an id looked up in the loaded
    // language.
    skin.Add("menu.xml", R"(<Window size="120,60"><Menu name="m" itemheight="30" itemresourcetext="true">
        <MenuElement name="exit" text="exit_menu"/></Menu></Window>)");
    auto& w = Open(R"(<Window size="300,200">)", R"(<Control/>)");
    // The language is loaded before the menu opens, so the menu's rows are built with it.
    ASSERT_TRUE(ui::ResourceManager::Instance().LoadLanguage("lan.xml"));
    auto* menu = ui::MenuWindow::Open(w.GetHandle(), "menu.xml", {0, 0}, 0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetPaintManager().FindControl("exit")->GetText(), "Beenden");
    // The menu is closed directly, since no command or Escape has closed it here.
    menu->DestroyWindow();
}

} // namespace
