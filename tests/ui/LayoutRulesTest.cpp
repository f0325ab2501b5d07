/*
 * Checks how layouts place their children without any window. Each test builds XML into a bare
 * paint manager, sets the client size, runs one layout pass and reads the controls it needs.
 * LayoutRules takes its cases from the kCases table, one test per case. Each case may set a DPI on
 * the manager before the tree is built, and expects either a formatted rect or hidden for each
 * named control. Two further tests cover a scrolling container, with its range, clamping, wheel
 * and hit testing, and a progress bar whose range spans the whole of int.
 */
#include "tests/support/CaseName.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AttributeValue.h"
#include "ui/Container.h"
#include "ui/LayoutBuilder.h"
#include "ui/PaintManager.h"
#include "ui/Progress.h"
#include "ui/RecordingCanvas.h"
#include "ui/ScrollBar.h"

#include <climits>
#include <gtest/gtest.h>
#include <map>

namespace {

struct LayoutCase {
    std::string name;
    std::string xml;
    ui::Size client;
    std::map<std::string, std::string> expected; // control name -> "l,t,r,b" or "hidden"
    // 96 is unscaled; 192 doubles fixed sizes and paddings.
    int dpi = 96;
};

class LayoutRules : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutRules, PlacesChildren)
{
    const LayoutCase& c = GetParam();
    uitest::Skin skin;
    ui::PaintManager manager;
    manager.SetDpi(c.dpi);
    ui::LayoutBuilder builder;
    ASSERT_TRUE(manager.AttachRoot(builder.BuildFromText(c.xml, &manager)));
    manager.SetClientSize(c.client);
    manager.UpdateLayout();
    for (const auto& [name, rect] : c.expected) {
        ui::Control* control = manager.FindControl(name);
        ASSERT_NE(control, nullptr) << name;
        // A hidden control is checked for visibility only, not for position.
        if (rect == "hidden")
            EXPECT_FALSE(control->IsVisible()) << name;
        else
            EXPECT_EQ(ui::FormatRect(control->GetPos()), rect) << name;
    }
}

// Worked numbers: in FixedHonouredRestSharedEqually the 80 pixels left after a's 20 are split 40
// and 40, and in RemainderGoesToLastStretching 101 splits into 50 and 51. With inset 10,5,10,5 and
// childpadding 4, b starts at 25+4=29 and ends at 100-5=95. In HorizontalMirrorsVertical b gets
// 200-30-40-2*2 = 126 pixels, from 32 to 158. At 192 DPI a height of 20 becomes 40 and
// childpadding 5 becomes 10, so b starts at 50.
const LayoutCase kCases[] = {
    {"FixedHonouredRestSharedEqually",
     R"(<VerticalLayout><Control name="a" height="20"/><Control name="b"/><Control name="c"/></VerticalLayout>)",
     {200, 100},
     {{"a", "0,0,200,20"}, {"b", "0,20,200,60"}, {"c", "0,60,200,100"}}},
    {"RemainderGoesToLastStretching",
     R"(<VerticalLayout><Control name="a"/><Control name="b"/></VerticalLayout>)",
     {200, 101},
     {{"a", "0,0,200,50"}, {"b", "0,50,200,101"}}},
    {"HiddenChildTakesNoSpace",
     R"(<VerticalLayout><Control name="a" height="20" visible="false"/><Control name="b"/></VerticalLayout>)",
     {200, 100},
     {{"a", "hidden"}, {"b", "0,0,200,100"}}},
    {"InsetAndChildPadding",
     R"(<VerticalLayout inset="10,5,10,5" childpadding="4"><Control name="a" height="20"/><Control name="b"/></VerticalLayout>)",
     {200, 100},
     {{"a", "10,5,190,25"}, {"b", "10,29,190,95"}}},
    {"PaddingIsOuterMargin",
     R"(<VerticalLayout><Control name="a" height="20" padding="5,3,7,2"/><Control name="b"/></VerticalLayout>)",
     {200, 100},
     {{"a", "5,3,193,23"}, {"b", "0,25,200,100"}}},
    {"StretchClampedToMaxGivesRestToOthers",
     R"(<VerticalLayout><Control name="a" maxheight="10"/><Control name="b"/></VerticalLayout>)",
     {200, 100},
     {{"a", "0,0,200,10"}, {"b", "0,10,200,100"}}},
    {"StretchClampedToMin",
     R"(<VerticalLayout><Control name="a" minheight="80"/><Control name="b"/><Control name="c"/></VerticalLayout>)",
     {200, 100},
     {{"a", "0,0,200,80"}, {"b", "0,80,200,90"}, {"c", "0,90,200,100"}}},
    {"FixedWidthAcrossFromLeft",
     R"(<VerticalLayout><Control name="a" width="50" height="20"/></VerticalLayout>)",
     {200, 100},
     {{"a", "0,0,50,20"}}},
    {"HorizontalMirrorsVertical",
     R"(<HorizontalLayout childpadding="2"><Control name="a" width="30"/><Control name="b"/><Control name="c" width="40" height="10"/></HorizontalLayout>)",
     {200, 50},
     {{"a", "0,0,30,50"}, {"b", "32,0,158,50"}, {"c", "160,0,200,10"}}},
    {"FloatPlacedByPosAndTakesNoSpace",
     R"(<VerticalLayout inset="4,4,4,4"><Control name="f" float="true" pos="10,10,60,40"/><Control name="b"/></VerticalLayout>)",
     {200, 100},
     {{"f", "10,10,60,40"}, {"b", "4,4,196,96"}}},
    {"NestedFloatRelativeToParent",
     R"(<VerticalLayout><Control height="30"/><HorizontalLayout name="row"><Control name="f" float="true" pos="5,6,25,16"/></HorizontalLayout></VerticalLayout>)",
     {200, 100},
     {{"row", "0,30,200,100"}, {"f", "5,36,25,46"}}},
    {"TabShowsOnlySelected",
     R"(<TabLayout selectedid="1"><Control name="p0"/><Control name="p1"/><Control name="p2"/></TabLayout>)",
     {200, 100},
     {{"p0", "hidden"}, {"p1", "0,0,200,100"}, {"p2", "hidden"}}},
    {"PlainContainerStacksFromTopLeft",
     R"(<Container inset="2,2,2,2"><Control name="a"/><Control name="b" width="20" height="10"/></Container>)",
     {100, 50},
     {{"a", "2,2,98,48"}, {"b", "2,2,22,12"}}},
    {"OverflowShowsScrollBarAndNarrowsContent",
     R"(<VerticalLayout vscrollbar="true" scrollbarsize="8"><Control name="a" height="50"/><Control name="b" height="50"/><Control name="c" height="50"/></VerticalLayout>)",
     {200, 100},
     {{"a", "0,0,192,50"}, {"c", "0,100,192,150"}}},
    {"ContentThatFitsNeedsNoScrollBar",
     R"(<VerticalLayout vscrollbar="true"><Control name="a" height="50"/><Control name="b"/></VerticalLayout>)",
     {200, 100},
     {{"a", "0,0,200,50"}, {"b", "0,50,200,100"}}},
    {"DpiScalesFixedSizesAndPadding",
     R"(<VerticalLayout childpadding="5"><Control name="a" height="20"/><Control name="b"/></VerticalLayout>)",
     {200, 100},
     {{"a", "0,0,200,40"}, {"b", "0,50,200,100"}},
     192},
    // Numbers beyond what a layout can mean are held at 100000 where they are
    // read, then scaled and summed without overflow (9999 stays the largest
    // size a control takes).
    {"HugeSizesAndPaddingsAreClamped",
     R"(<VerticalLayout childpadding="2147483647"><Control name="a" height="2147483647"/><Control name="b" height="99999999999999999999"/></VerticalLayout>)",
     {200, 100},
     {{"a", "0,0,200,19998"}, {"b", "0,219998,200,239996"}},
     192},
    {"HugeNegativeInsetIsClamped",
     R"(<VerticalLayout inset="-2147483648,0,-2147483648,0"><Control name="a" padding="0,-2147483648,0,0"/></VerticalLayout>)",
     {200, 100},
     {{"a", "-100000,-100000,-90001,-90001"}}},
};

// In HugeSizesAndPaddingsAreClamped a takes 9999 scaled to 19998 and the padding 100000 scaled to
// 200000, so b starts at 219998 and ends 19998 later at 239996. In HugeNegativeInsetIsClamped the
// left and top are held at -100000, and a spans the largest size 9999 from there to -90001. Each
// case runs as its own test, named by CaseName.
INSTANTIATE_TEST_SUITE_P(Table, LayoutRules, ::testing::ValuesIn(kCases), CaseName());

TEST(LayoutScroll, ScrollPositionMovesContentAndIsClamped)
{
    uitest::Skin skin;
    ui::PaintManager manager;
    ui::LayoutBuilder builder;
    manager.AttachRoot(builder.BuildFromText(
        R"(<VerticalLayout name="list" vscrollbar="true"><Control name="a" height="50"/><Control name="b" height="50"/><Control name="c" height="50"/></VerticalLayout>)",
        &manager));
    manager.SetClientSize({200, 100});
    manager.UpdateLayout();
    auto* list = static_cast<ui::Container*>(manager.FindControl("list"));
    ASSERT_NE(list->GetVerticalScrollBar(), nullptr);
    EXPECT_TRUE(list->GetVerticalScrollBar()->IsVisible());
    // Three 50-pixel children in 100 pixels leave 50 to scroll.
    EXPECT_EQ(list->GetScrollRange().cy, 50);
    list->SetScrollPos({0, 30});
    // Scrolled by 30, a moves up to -30 and, like all the content, is narrowed to 192 by the bar.
    EXPECT_EQ(ui::FormatRect(manager.FindControl("a")->GetPos()), "0,-30,192,20");
    // 500 is held at the range of 50.
    list->SetScrollPos({0, 500});
    EXPECT_EQ(list->GetScrollPos().cy, 50);
    // The wheel scrolls the nearest scrolling container of the control under the pointer.
    manager.OnWheel({50, 60}, 1);
    EXPECT_EQ(list->GetScrollPos().cy, 20);
    // A child scrolled out of the content area cannot be hit.
    list->SetScrollPos({0, 50});
    EXPECT_EQ(manager.FindControl(ui::Point{50, 1}), manager.FindControl("b"));
}

// A progress range as wide as int allows still fills in proportion.
TEST(LayoutNumbers, ProgressRangeOfTheWholeIntFillsInProportion)
{
    uitest::Skin skin;
    ui::PaintManager manager;
    ui::LayoutBuilder builder;
    manager.AttachRoot(builder.BuildFromText(
        R"(<VerticalLayout><Progress name="p" forecolor="#FF00FF00" min="-2147483648" max="2147483647" value="2147483647"/></VerticalLayout>)",
        &manager));
    manager.SetClientSize({200, 100});
    manager.UpdateLayout();
    auto* progress = static_cast<ui::Progress*>(manager.FindControl("p"));
    ASSERT_NE(progress, nullptr);
    // Paints the whole client and returns the first drawing line in the fore colour, or an empty
    // string when none is drawn.
    const auto filled = [&] {
        ui::RecordingCanvas canvas;
        manager.Paint(canvas, {0, 0, 200, 100});
        for (const std::string& line : canvas.Lines())
            if (line.ends_with("#FF00FF00"))
                return line;
        return std::string();
    };
    // A value at the maximum fills the full 200 pixels.
    EXPECT_EQ(filled(), "fill 0,0,200,100 #FF00FF00");
    progress->SetMinValue(INT_MIN);
    progress->SetMaxValue(INT_MAX);
    progress->SetValue(0);
    // The span from INT_MIN to INT_MAX does not fit in an int, yet 0, halfway along it, fills 100
    // of the 200 pixels.
    EXPECT_EQ(filled(), "fill 0,0,100,100 #FF00FF00");
}

} // namespace
