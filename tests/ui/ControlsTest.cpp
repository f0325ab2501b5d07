/*
 * Drives the toolkit's controls through a headless test window and checks both their state and the
 * notifications the window records. Each test hands Open a fragment of XML, which is wrapped in a
 * 400 by 300 window, registered in the skin and laid out before any control is touched. Input goes
 * in through the window's paint manager, either as whole clicks on a control or as pointer, key
 * and character events at points. Some steps also run the platform's pending work, so windows a
 * control opens or closes take effect. Take drains the recorded notifications, so each expectation
 * sees only what happened since the previous Take.
 */
#include "tests/ui/UiTestSupport.h"
#include "ui/CheckBox.h"
#include "ui/ColorPalette.h"
#include "ui/Combo.h"
#include "ui/ComboDropWindow.h"
#include "ui/Edit.h"
#include "ui/List.h"
#include "ui/ListLabelElement.h"
#include "ui/MenuWindow.h"
#include "ui/Option.h"
#include "ui/RichEdit.h"
#include "ui/Slider.h"
#include "ui/TabLayout.h"

#include <gtest/gtest.h>

namespace {

using uitest::Seen;

class Controls : public ::testing::Test {
protected:
    // Re-registers controls.xml with the fragment inside a vertical layout named root, and
    // replaces any previous window. Pending platform work runs and a layout pass follows, so every
    // control has its position before a test clicks by point or calls Centre.
    uitest::TestWindow& Open(const std::string& body)
    {
        skin.Add("controls.xml", "<Window size=\"400,300\"><VerticalLayout name=\"root\">" + body + "</VerticalLayout></Window>");
        window = std::make_unique<uitest::TestWindow>("controls.xml");
        EXPECT_TRUE(window->Open());
        skin.platform.Headless().RunPending();
        window->GetPaintManager().UpdateLayout();
        return *window;
    }
    // Integer midpoint of the named control's rect; a control at 0,0,400,30 gives 200,15. The name
    // must exist in the layout.
    ui::Point Centre(const char* name)
    {
        const ui::Rect& rc = window->Find(name)->GetPos();
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    // Swapping with an empty vector moves out every recorded notification and leaves the window's
    // list empty, so the next Take starts from nothing.
    std::vector<Seen> Take()
    {
        std::vector<Seen> seen;
        seen.swap(window->seen);
        return seen;
    }

    // Declared before window, so the window is destroyed before the skin.
    uitest::Skin skin;
    std::unique_ptr<uitest::TestWindow> window;
};

TEST_F(Controls, OptionGroupKeepsOneSelected)
{
    // z and b are both selected in the layout but share group g, so only the later one, b, stays
    // selected. c is alone in its group and keeps its state.
    auto& w = Open(R"(<Option name="z" group="g" selected="true" height="20"/><Option name="a" group="g" height="20"/><Option name="b" group="g" selected="true" height="20"/>
                      <Option name="c" group="other" selected="true" height="20"/><TabLayout name="tabs"><Control/><Control/></TabLayout>)");
    auto* a = w.FindAs<ui::Option>("a");
    auto* b = w.FindAs<ui::Option>("b");
    EXPECT_FALSE(w.FindAs<ui::Option>("z")->IsSelected()) << "the layout's last selected option of a group wins";
    EXPECT_TRUE(b->IsSelected());
    // Binding a to page 1 of tabs makes choosing a also switch the tab layout, which records
    // tabselect between the click and the selectchanged.
    a->BindTab("tabs", 1);
    w.GetPaintManager().ClickControl(a);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_TRUE(w.FindAs<ui::Option>("c")->IsSelected());
    EXPECT_EQ(w.FindAs<ui::TabLayout>("tabs")->GetCurSel(), 1);
    // One click, one "click" and one "selectchanged", both from the chosen option.
    std::vector<Seen> expected{{"click", "a", 0, 0}, {"tabselect", "tabs", 1, 0}, {"selectchanged", "a", 1, 0}};
    EXPECT_EQ(Take(), expected);
    // Clicking the selected one again keeps it selected and reports no change.
    w.GetPaintManager().ClickControl(a);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_EQ(Take(), (std::vector<Seen>{{"click", "a", 0, 0}}));
    // Selecting b with false as the second argument still deselects a, but records nothing.
    b->Selected(true, false);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(Take().empty());
}

TEST_F(Controls, CheckBoxToggles)
{
    auto& w = Open(R"(<CheckBox name="k" height="20"/>)");
    auto* k = w.FindAs<ui::CheckBox>("k");
    w.GetPaintManager().ClickControl(k);
    EXPECT_TRUE(k->IsChecked());
    w.GetPaintManager().ClickControl(k);
    EXPECT_FALSE(k->IsChecked());
    // Each click records click, selectchanged and checkclick; the third field follows the new
    // checked state, 1 and then 0.
    std::vector<Seen> expected{{"click", "k", 0, 0}, {"selectchanged", "k", 1, 0}, {"checkclick", "k", 1, 0},
                               {"click", "k", 0, 0}, {"selectchanged", "k", 0, 0}, {"checkclick", "k", 0, 0}};
    EXPECT_EQ(Take(), expected);
}

TEST_F(Controls, ButtonClickNeedsReleaseInside)
{
    auto& w = Open(R"(<Button name="b" height="30"/><Control/>)");
    ui::PaintManager& pm = w.GetPaintManager();
    // The button fills the top 30 pixels of the 400-wide window, so its centre is 200,15; the
    // point 200,200 lies over the control below it.
    pm.OnPointerMove(Centre("b"));
    pm.OnButtonDown(Centre("b"));
    EXPECT_TRUE(w.Find("b")->IsPushed());
    pm.OnPointerMove({200, 200});
    EXPECT_FALSE(w.Find("b")->IsPushed());
    // Releasing outside the button after dragging off it records no click.
    pm.OnButtonUp({200, 200});
    EXPECT_TRUE(Take().empty());
    // A disabled button ignores even a direct click.
    w.Find("b")->SetEnabled(false);
    pm.ClickControl(w.Find("b"));
    EXPECT_TRUE(Take().empty());
}

TEST_F(Controls, ADisabledContainerDisablesItsControlsUntilEnabledAgain)
{
    auto& w = Open(R"(<HorizontalLayout name="row" height="30"><Button name="a"/><Button name="b"/><Edit name="e"/></HorizontalLayout>)");
    ui::PaintManager& pm = w.GetPaintManager();
    // b is disabled on its own before the row is, so re-enabling the row must give b back its own
    // disabled state and a its enabled one.
    w.Find("b")->SetEnabled(false);
    w.Find("row")->SetEnabled(false);
    for (const char* name : {"a", "b", "e"})
        EXPECT_FALSE(w.Find(name)->IsEnabled()) << name;
    // A click on a control of the disabled row records nothing.
    pm.ClickControl(w.Find("a"));
    EXPECT_FALSE(pm.MoveFocus(true)) << "Tab finds nothing to stop at";
    EXPECT_TRUE(Take().empty());
    // Enabled again, each control has its own state back.
    w.Find("row")->SetEnabled(true);
    EXPECT_TRUE(w.Find("a")->IsEnabled());
    EXPECT_FALSE(w.Find("b")->IsEnabled());
    pm.ClickControl(w.Find("a"));
    pm.ClickControl(w.Find("b"));
    EXPECT_EQ(Take(), (std::vector<Seen>{{"click", "a", 0, 0}}));
}

TEST_F(Controls, SliderDragReportsMovesThenTheValue)
{
    // The slider takes the window's full width of 400, which with a 20-pixel thumb gives the
    // travel described below.
    auto& w = Open(R"(<Slider name="s" height="20" min="0" max="100" step="10" thumbsize="20,20"/>)");
    auto* s = w.FindAs<ui::Slider>("s");
    ui::PaintManager& pm = w.GetPaintManager();
    // Width 400, thumb 20: the travel is 380 pixels for 100 units.
    ui::Rect thumb = s->GetThumbRect();
    ui::Point start{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
    pm.OnPointerMove(start);
    pm.OnButtonDown(start);
    pm.OnPointerMove({start.x + 95, start.y});  // 25 units: snaps to 30
    pm.OnPointerMove({start.x + 96, start.y});  // still 30: nothing new
    pm.OnPointerMove({start.x + 190, start.y}); // 50
    pm.OnButtonUp({start.x + 190, start.y});
    EXPECT_EQ(s->GetValue(), 50);
    // Moves report movevaluechanged only when the snapped value changes. 95 pixels is 25 units,
    // snapped to 30; 96 pixels is about 25.3, still 30, so nothing is recorded; 190 pixels is 50.
    // The release adds valuechanged.
    std::vector<Seen> expected{{"movevaluechanged", "s", 0, 0}, {"movevaluechanged", "s", 0, 0}, {"valuechanged", "s", 0, 0}};
    EXPECT_EQ(Take(), expected);
    // A press on the track jumps there; the release reports it.
    pm.Click({390, 10});
    EXPECT_EQ(s->GetValue(), 100);
    EXPECT_EQ(Take(), (std::vector<Seen>{{"valuechanged", "s", 0, 0}}));
    // Keys step by the step and stop at the ends.
    pm.OnKeyDown(ui::Key::Right);
    EXPECT_EQ(s->GetValue(), 100);
    pm.OnKeyDown(ui::Key::Left);
    EXPECT_EQ(s->GetValue(), 90);
    EXPECT_EQ(Take(), (std::vector<Seen>{{"valuechanged", "s", 0, 0}}));
}

TEST_F(Controls, EditTypingFiltersAndNotifies)
{
    // e takes digits only, at most three of them; t has no limits yet; the label gives a control
    // to click so that e loses focus.
    auto& w = Open(R"(<Edit name="e" height="24" numberonly="true" maxchar="3"/><Edit name="t" height="24"/><Label name="l" height="20"/>)");
    auto* e = w.FindAs<ui::Edit>("e");
    ui::PaintManager& pm = w.GetPaintManager();
    pm.ClickControl(e);
    EXPECT_EQ(pm.GetFocus(), e);
    // x is refused by numberonly and 4 by maxchar 3, and neither records textchanged. The digits
    // 1, 2 and 3 and the Back key make the four textchanged records below.
    for (const char* typed : {"1", "x", "2", "3", "4"})
        pm.OnChar(typed);
    EXPECT_EQ(e->GetText(), "123");
    pm.OnKeyDown(ui::Key::Back);
    EXPECT_EQ(e->GetText(), "12");
    pm.OnKeyDown(ui::Key::Return);
    pm.ClickControl(w.Find("l"));
    std::vector<Seen> expected{{"setfocus", "e", 0, 0},    {"textchanged", "e", 0, 0}, {"textchanged", "e", 0, 0},
                               {"textchanged", "e", 0, 0}, {"textchanged", "e", 0, 0}, {"return", "e", 0, 0},
                               {"killfocus", "e", 0, 0}};
    EXPECT_EQ(Take(), expected);
    // Multi-byte characters count as one each and the caret steps over them whole.
    auto* t = w.FindAs<ui::Edit>("t");
    t->SetMaxChar(2);
    pm.ClickControl(t);
    // A two-byte and a three-byte UTF-8 sequence count as two characters against maxchar 2, so z
    // is refused, and Back removes all three bytes of the last one.
    pm.OnChar("\xC3\xA9");
    pm.OnChar("\xE6\x97\xA5");
    pm.OnChar("z");
    EXPECT_EQ(t->GetText(), "\xC3\xA9\xE6\x97\xA5");
    pm.OnKeyDown(ui::Key::Back);
    EXPECT_EQ(t->GetText(), "\xC3\xA9");
    // Read-only refuses typing; text from the host's editor is filtered the same way.
    t->SetReadOnly(true);
    pm.OnChar("q");
    EXPECT_EQ(t->GetText(), "\xC3\xA9");
    // From 98a76 the a is dropped by numberonly and the rest cut to three characters: 9876 becomes
    // 987.
    e->SetTextFromHost("98a76");
    EXPECT_EQ(e->GetText(), "987");
}

TEST_F(Controls, RichEditTakesLines)
{
    auto& w = Open(R"(<RichEdit name="r" height="80"/>)");
    ui::PaintManager& pm = w.GetPaintManager();
    pm.ClickControl(w.Find("r"));
    pm.OnChar("a");
    // Return inserts a line break, stored as \n between the two typed characters.
    pm.OnKeyDown(ui::Key::Return);
    pm.OnChar("b");
    EXPECT_EQ(w.Find("r")->GetText(), "a\nb");
}

TEST_F(Controls, ComboSelectsFromItsDropDown)
{
    // itemheight gives each row a fixed height of 30, and with itemresourcetext false the row text
    // is shown as written; row i1 is hidden.
    auto& w = Open(R"(<Combo name="c" height="30" itemheight="30" itemresourcetext="false">
        <ListLabelElement name="i0" text="zero" userdata="u0"/>
        <ListLabelElement name="i1" text="one" visible="false"/>
        <ListLabelElement name="i2" text="two"/></Combo><Control name="below"/>)");
    auto* combo = w.FindAs<ui::Combo>("c");
    ASSERT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetItemAt(0)->GetFixedHeight(), 30);
    EXPECT_EQ(combo->GetItemAt(0)->GetUserData(), "u0");
    // Selecting with both flags false sets the combo's text from the row and records nothing.
    combo->SelectItem(0, false, false);
    EXPECT_EQ(combo->GetText(), "zero");
    EXPECT_TRUE(Take().empty());

    // A click opens the drop-down window. Its rows move to the drop-down's paint manager while it
    // is open and return to the main one when it closes, as the GetManager checks show.
    w.GetPaintManager().ClickControl(combo);
    ui::ComboDropWindow* drop = combo->GetDropDown();
    ASSERT_NE(drop, nullptr);
    skin.platform.Headless().RunPending();
    // The drop-down lies below the field and shows the visible rows only.
    EXPECT_EQ(drop->GetWindowRect().top, w.ClientToScreen({0, combo->GetPos().bottom}).y);
    ui::PaintManager& dropPm = drop->GetPaintManager();
    dropPm.UpdateLayout();
    ui::Control* two = combo->GetItemAt(2);
    EXPECT_FALSE(combo->GetItemAt(1)->IsVisible());
    EXPECT_EQ(two->GetManager(), &dropPm);
    dropPm.ClickControl(two);
    skin.platform.Headless().RunPending();
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(combo->GetDropDown(), nullptr);
    EXPECT_EQ(two->GetManager(), &w.GetPaintManager());
    // Choosing a row closes the drop-down and records one itemselect for the combo, with row index
    // 2.
    EXPECT_EQ(Take(), (std::vector<Seen>{{"itemselect", "c", 2, 0}}));

    // Escape and a click outside close it without a choice.
    w.GetPaintManager().ClickControl(combo);
    ASSERT_NE(combo->GetDropDown(), nullptr);
    combo->GetDropDown()->GetPaintManager().OnKeyDown(ui::Key::Escape);
    skin.platform.Headless().RunPending();
    EXPECT_EQ(combo->GetDropDown(), nullptr);
    w.GetPaintManager().ClickControl(combo);
    skin.platform.Headless().RunPending();
    ASSERT_NE(combo->GetDropDown(), nullptr);
    // This click is delivered by the platform at the centre of the control below the combo,
    // outside the drop-down, and not through a paint manager.
    skin.platform.Click(w, Centre("below"));
    skin.platform.Headless().RunPending();
    EXPECT_EQ(combo->GetDropDown(), nullptr);
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_TRUE(Take().empty());

    // Keys step over hidden rows; removing every row clears the selection.
    w.GetPaintManager().SetFocus(combo);
    // From row 2, Up skips the hidden row 1 and lands on row 0.
    w.GetPaintManager().OnKeyDown(ui::Key::Up);
    EXPECT_EQ(combo->GetCurSel(), 0);
    // Removing every row leaves no selection, -1, and clears the shown text.
    combo->RemoveAll();
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_EQ(combo->GetText(), "");
}

TEST_F(Controls, ListSelectsClicksAndActivates)
{
    auto& w = Open(R"(<List name="list" itemheight="20">
        <ListLabelElement name="r0" text="a"/><ListContainerElement name="r1"><Label name="cell" text="b"/></ListContainerElement>
      </List>)");
    auto* list = w.FindAs<ui::List>("list");
    ui::PaintManager& pm = w.GetPaintManager();
    // cell is a label inside the container row r1. Pressing it selects row 1, recorded as
    // itemselect with 1 and -1 for the empty selection before it, and as itemclick from the row.
    pm.ClickControl(w.Find("cell")); // a press on a row's label selects the row
    EXPECT_EQ(list->GetCurSel(), 1);
    // The double click records itemactivate for r0 and the following release records itemclick,
    // but neither records an itemselect.
    pm.OnDoubleClick(Centre("r0"));
    pm.OnButtonUp(Centre("r0"));
    std::vector<Seen> expected{{"itemselect", "list", 1, -1}, {"itemclick", "r1", 0, 0}, {"itemactivate", "r0", 0, 0},
                               {"itemclick", "r0", 0, 0}};
    EXPECT_EQ(Take(), expected);
    pm.OnKeyDown(ui::Key::Up);
    EXPECT_EQ(list->GetCurSel(), 0);
    // Selecting row 1 silently and then removing row 0 shifts the selection down to 0. Since the
    // previous Take, one itemselect, 0 after 1, has been recorded.
    list->SelectItem(1, false, false);
    list->Remove(list->GetItemAt(0));
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(Take(), (std::vector<Seen>{{"itemselect", "list", 0, 1}}));
}

// A list on a hidden page is filled and given its selection before the page
// shows; a hidden or disabled row is never chosen.
TEST_F(Controls, ListSelectsWhileItsPageIsHiddenButNotHiddenRows)
{
    auto& w = Open(R"(<VerticalLayout name="page" visible="false"><List name="list" itemheight="20">
        <ListLabelElement/><ListLabelElement visible="false"/><ListLabelElement enabled="false"/>
      </List></VerticalLayout>)");
    auto* list = w.FindAs<ui::List>("list");
    EXPECT_TRUE(list->SelectItem(0, false, false));
    EXPECT_FALSE(list->SelectItem(1, false, false));
    EXPECT_FALSE(list->SelectItem(2, false, false));
    // The refused calls return false and leave row 0 selected rather than clearing the selection.
    EXPECT_EQ(list->GetCurSel(), 0);
}

// List and combo share their row bookkeeping: the same steps on each.
TEST_F(Controls, RowsStayNumberedAndTheSelectionFollowsItsRow)
{
    auto& w = Open(R"(<List name="list" itemheight="20"><ListLabelElement/><ListLabelElement/></List>
        <Combo name="combo" itemheight="20"><ListLabelElement/><ListLabelElement/></Combo>)");
    for (const char* name : {"list", "combo"}) {
        SCOPED_TRACE(name);
        auto* rows = w.FindAs<ui::Container>(name);
        // Both controls must implement ListOwner, so the same selection calls drive each.
        auto* owner = dynamic_cast<ui::ListOwner*>(rows);
        ASSERT_NE(owner, nullptr);
        // Reads each row's own stored index, so the checks below show whether rows are renumbered
        // after inserts and removals.
        const auto indices = [rows] {
            std::vector<int> found;
            for (int i = 0; i < rows->GetCount(); ++i)
                found.push_back(ui::AsListItem(rows->GetItemAt(i))->GetIndex());
            return found;
        };
        ASSERT_TRUE(owner->SelectItem(1, false, false));
        auto* added = new ui::ListLabelElement;
        // Inserting at 0 pushes the selected row from 1 to 2, and the new row takes its owner and
        // the owner's item height of 20.
        ASSERT_TRUE(rows->AddAt(added, 0));
        EXPECT_EQ(added->GetOwner(), owner);
        EXPECT_EQ(added->GetFixedHeight(), 20);
        EXPECT_EQ(owner->GetCurSel(), 2);
        EXPECT_EQ(indices(), (std::vector<int>{0, 1, 2}));
        // Removing the row at 1, the first of the original rows, moves the selected row back to 1.
        ASSERT_TRUE(rows->Remove(rows->GetItemAt(1)));
        EXPECT_EQ(owner->GetCurSel(), 1);
        EXPECT_EQ(indices(), (std::vector<int>{0, 1}));
        // The selected row, handed back to the caller: it is nobody's row any more.
        std::unique_ptr<ui::ListLabelElement> selected(static_cast<ui::ListLabelElement*>(rows->GetItemAt(1)));
        // With true as the second argument the row is removed without being deleted, so the
        // unique_ptr owns it. Removing the selected row clears the selection to -1.
        ASSERT_TRUE(rows->Remove(selected.get(), true));
        EXPECT_EQ(selected->GetOwner(), nullptr);
        EXPECT_EQ(owner->GetCurSel(), -1);
        EXPECT_EQ(indices(), (std::vector<int>{0}));
    }
    // None of the inserts, removals or silent selections recorded a notification for either
    // control.
    EXPECT_TRUE(Take().empty());
}

TEST_F(Controls, ColorPaletteReportsOnRelease)
{
    auto& w = Open(R"(<ColorPalette name="p" height="120" barheight="10" bargap="10"/>)");
    auto* p = w.FindAs<ui::ColorPalette>("p");
    // The colour set here reads back unchanged and gives a hue of 120.
    p->SetSelectColor(0xFF00FF00);
    EXPECT_EQ(p->GetHue(), 120);
    EXPECT_EQ(p->GetSelectColor(), 0xFF00FF00u);
    ui::PaintManager& pm = w.GetPaintManager();
    // The top-left corner of the palette is full red at the current brightness.
    pm.OnButtonDown({0, 0});
    EXPECT_TRUE(Take().empty());
    pm.OnButtonUp({0, 0});
    EXPECT_EQ(p->GetSelectColor(), 0xFFFF0000u);
    EXPECT_EQ(Take(), (std::vector<Seen>{{"colorchanged", "p", 0xFFFF0000u, 0}}));
    // The left end of the brightness bar is black.
    pm.Click({0, p->BarRect().top + 2});
    EXPECT_EQ(p->GetSelectColor(), 0xFF000000u);
}

TEST_F(Controls, MenuReportsTheChosenNameToItsOwner)
{
    skin.Add("menu.xml", R"(<Window size="120,60"><Menu name="m" itemheight="30">
        <MenuElement name="about_menu" text="About"/><MenuElement name="exit" text="Exit"/></Menu></Window>)");
    auto& w = Open(R"(<Control/>)");
    // The window is 120 by 60 and is aligned Right and Bottom to the point 500,400, so it extends
    // left and up from it: 500-120 = 380 and 400-60 = 340.
    auto* menu = ui::MenuWindow::Open(w.GetHandle(), "menu.xml", {500, 400}, ui::MenuAlign::Right | ui::MenuAlign::Bottom);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetWindowRect(), (ui::Rect{380, 340, 500, 400}));
    std::string chosen;
    // The owner receives MenuCommand with wParam pointing at a record that holds the chosen
    // element's name.
    w.onMessage = [&](ui::MessageId id, ui::WParam wParam, ui::LParam) -> ui::LResult {
        if (id == ui::Msg::MenuCommand)
            chosen = reinterpret_cast<const ui::MenuCommandRecord*>(wParam)->name;
        return 0;
    };
    menu->GetPaintManager().ClickControl(menu->GetPaintManager().FindControl("exit"));
    skin.platform.Headless().RunPending();
    EXPECT_EQ(chosen, "exit");
    // Once the menu has closed, only the main window is left among the platform's hosts.
    EXPECT_TRUE(skin.platform.Hosts().size() == 1) << "the menu closed";

    // Escape closes a menu without a command.
    chosen.clear();
    menu = ui::MenuWindow::Open(w.GetHandle(), "menu.xml", {0, 0}, 0);
    ASSERT_NE(menu, nullptr);
    menu->GetPaintManager().OnKeyDown(ui::Key::Escape);
    skin.platform.Headless().RunPending();
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(skin.platform.Hosts().size(), 1u);
    // A menu layout that is not in the skin opens nothing, and the call returns nullptr.
    EXPECT_EQ(ui::MenuWindow::Open(w.GetHandle(), "missing.xml", {0, 0}, 0), nullptr);
}

} // namespace
