/*
 * Tests how the layout builder turns XML skin files into controls. It covers which source makes
 * the control for a tag, and how layout files, child layouts and includes nest. It checks how
 * window attributes, defaults, styles and fonts reach the paint manager and controls. It also
 * checks that bad input is skipped or refused with a trace line rather than a crash. The Builder
 * fixture sends the trace to a file in the skin folder and empties the shared ControlFactory
 * before and after each test, so registrations never carry over.
 */
#include "base/Trace.h"
#include "tests/support/CaseName.h"
#include "ui/AttributeValue.h"
#include "tests/support/FifoPath.h"
#include "tests/support/ScopedEnv.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Button.h"
#include "ui/ControlFactory.h"
#include "ui/HeadlessImageLoader.h"
#include "ui/HorizontalLayout.h"
#include "ui/Label.h"
#include "ui/LayoutBuilder.h"
#include "ui/PaintManager.h"
#include "ui/VerticalLayout.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// A program class as the program registers them.
class ProbePanel : public ui::VerticalLayout {
public:
    // Registered in the tests under other names, so its class name shows which route built a
    // control.
    std::string_view GetClass() const override { return "ProbePanel"; }
};

class MarkedButton : public ui::Button {
public:
    // A Button whose class name shows that a window factory, not the toolkit, made it.
    std::string_view GetClass() const override { return "MarkedButton"; }
};

std::string ReadAll(const std::string& path)
{
    // When the file can't be opened the result is an empty string, so a missing trace just fails
    // the find checks.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class Builder : public ::testing::Test {
protected:
    // skin is declared before traceFile_ and env_, whose initialisers use it in that order.
    // VELTRANE_DEBUG is given no value for these tests.
    Builder() : traceFile_(skin.folder / "trace.txt"), env_("VELTRANE_DEBUG_FILE", traceFile_), debug_("VELTRANE_DEBUG", std::nullopt)
    {
        // Called in the body, after the variables above are in place.
        ConfigureTrace();
        // The factory is shared by every test, so it is emptied here and in the destructor.
        ui::ControlFactory::Instance().Clear();
    }
    ~Builder() override { ui::ControlFactory::Instance().Clear(); }
    std::string TraceText() { return ReadAll(traceFile_); }

    uitest::Skin skin;
    std::string traceFile_;
    ScopedEnv env_;
    ScopedEnv debug_;
};

TEST_F(Builder, FactoryAsksWindowThenRegisteredClassesThenToolkit)
{
    // Registered as CProbePanelUI, yet the lowercase tag probepanel below finds it too.
    // Registering Label overrides the toolkit's Label.
    ui::ControlFactory::Instance().Register("CProbePanelUI", [] { return new ProbePanel; });
    ui::ControlFactory::Instance().Register("Label", [] { return new ProbePanel; });
    skin.Add("main.xml", R"(<Window size="300,200"><VerticalLayout name="root">
        <probepanel name="by_tag"/><CProbePanelUI name="by_class"/>
        <Button name="from_window"/><Label name="registered_over_toolkit"/><Option name="toolkit"/>
      </VerticalLayout></Window>)");
    uitest::TestWindow window("main.xml");
    // The window's factory is asked first and wins for Button. Returning null lets the registered
    // classes, and then the toolkit, answer.
    window.factory = [](std::string_view tag) -> ui::Control* {
        return ui::EqualsNoCase(tag, "Button") ? new MarkedButton : nullptr;
    };
    ASSERT_TRUE(window.Open());
    EXPECT_EQ(window.Find("by_tag")->GetClass(), "ProbePanel");
    EXPECT_EQ(window.Find("by_class")->GetClass(), "ProbePanel");
    EXPECT_EQ(window.Find("from_window")->GetClass(), "MarkedButton");
    EXPECT_EQ(window.Find("registered_over_toolkit")->GetClass(), "ProbePanel");
    // Option comes from the toolkit as OptionUI, and still counts as a ButtonUI for IsClass. The
    // registered panel does not count as a Button.
    EXPECT_EQ(window.Find("toolkit")->GetClass(), "OptionUI");
    EXPECT_TRUE(window.Find("from_window")->IsClass("Button"));
    EXPECT_TRUE(window.Find("toolkit")->IsClass("ButtonUI"));
    EXPECT_FALSE(window.Find("by_tag")->IsClass("Button"));
    // The layout's size became the window's.
    EXPECT_EQ(window.GetWindowRect().Width(), 300);
}

TEST_F(Builder, LayoutFileTagsAreReplacedByTheirRootsNested)
{
    // The index maps XML_MAIN to a path written with a backslash, and it reaches the file added
    // with a forward slash.
    skin.Add("res.xml", R"(<Resources><Layout name="XML_MAIN" file="XML\main.xml"/></Resources>)");
    skin.Add("XML/main.xml", R"(<Window><VerticalLayout><PartUI name="part" height="40" bkcolor="#FF010203"/></VerticalLayout></Window>)");
    skin.Add("XML/CustomControlXML/Part.xml",
             R"(<Window><HorizontalLayout name="part_root" bkcolor="#FF0000FF" childpadding="3"><InnerUI/><Label name="after"/></HorizontalLayout></Window>)");
    skin.Add("XML/CustomControlXML/Inner.xml", R"(<Label name="inner" text="deep"/>)");
    ASSERT_TRUE(ui::ResourceManager::Instance().LoadResourceIndex());
    uitest::TestWindow window("XML_MAIN");
    window.factory = [&window](std::string_view tag) -> ui::Control* {
        ui::LayoutBuilder builder;
        if (ui::EqualsNoCase(tag, "PartUI"))
            return builder.Build("XML\\CustomControlXML\\Part.xml", &window.GetPaintManager(), &window);
        if (ui::EqualsNoCase(tag, "InnerUI"))
            return builder.Build("XML/CustomControlXML/Inner.xml", &window.GetPaintManager(), &window);
        return nullptr;
    };
    ASSERT_TRUE(window.Open());
    auto* part = window.FindAs<ui::HorizontalLayout>("part");
    ASSERT_NE(part, nullptr);
    // The built root takes the tag's name, so part_root no longer exists. The tag's height and
    // bkcolor override the file root's bkcolor, while childpadding, set only in the file, stays 3.
    EXPECT_EQ(window.Find("part_root"), nullptr);
    EXPECT_EQ(part->GetFixedHeight(), 40);
    EXPECT_EQ(part->GetBkColor(), 0xFF010203u);
    EXPECT_EQ(part->GetChildPadding(), 3);
    ASSERT_EQ(part->GetCount(), 2);
    // InnerUI's file holds a bare Label, which becomes the first child with its own name and text.
    EXPECT_EQ(part->GetItemAt(0)->GetName(), "inner");
    EXPECT_EQ(part->GetItemAt(0)->GetText(), "deep");
}

TEST_F(Builder, ChildLayoutBuildsItsFileWithTheWindowsFactory)
{
    skin.Add("XML/child.xml", R"(<Window><HorizontalLayout name="child_root"><Marked name="inside"/></HorizontalLayout></Window>)");
    skin.Add("main.xml", R"(<Window size="200,100"><VerticalLayout><ChildLayout name="slot" xmlfile="XML\child.xml" height="40"/><Control/></VerticalLayout></Window>)");
    uitest::TestWindow window("main.xml");
    window.factory = [](std::string_view tag) -> ui::Control* {
        return ui::EqualsNoCase(tag, "Marked") ? new MarkedButton : nullptr;
    };
    ASSERT_TRUE(window.Open());
    // Positions come from a layout pass, so the child root's rect is checked after it: the
    // window's 200 wide by the slot's 40 high.
    window.GetPaintManager().UpdateLayout();
    ASSERT_NE(window.Find("inside"), nullptr);
    EXPECT_EQ(window.Find("inside")->GetClass(), "MarkedButton");
    EXPECT_EQ(window.Find("child_root")->GetPos(), (ui::Rect{0, 0, 200, 40}));
}

TEST_F(Builder, DefaultsIncludesFontsAndStyles)
{
    skin.Add("inc.xml", R"(<Window><Label name="inc" text="i"/></Window>)");
    skin.Add("main.xml", R"(<Window size="200,100" caption="0,0,0,30" sizebox="4,4,4,4" mininfo="100,50" roundcorner="8,8">
        <Font id="3" name="Verdana" size="30" bold="true"/>
        <Font name="Sans" size="14"/>
        <Default name="Button" value="textcolor=&quot;#FF112233&quot; height=&quot;24&quot;"/>
        <Style name="caption_text" value="font=&quot;3&quot; textcolor=&quot;#FF445566&quot;"/>
        <VerticalLayout>
          <Button name="plain"/><Button name="own" textcolor="#FFABCDEF"/>
          <Label name="styled" style="caption_text"/>
          <Include source="inc.xml" count="2"/>
        </VerticalLayout></Window>)");
    uitest::TestWindow window("main.xml");
    ASSERT_TRUE(window.Open());
    ui::PaintManager& pm = window.GetPaintManager();
    // Window attributes go to the paint manager: caption, size box, minimum size and rounded
    // corners.
    EXPECT_EQ(pm.GetCaptionRect(), (ui::Rect{0, 0, 0, 30}));
    EXPECT_EQ(pm.GetSizeBox(), (ui::Rect{4, 4, 4, 4}));
    EXPECT_EQ(pm.GetMinInfo(), (ui::Size{100, 50}));
    EXPECT_EQ(pm.GetRoundCorner(), (ui::Size{8, 8}));
    // The Default for Button gives plain its colour and height, and own's textcolor attribute
    // beats the default colour.
    EXPECT_EQ(window.Find("plain")->GetTextColor(), 0xFF112233u);
    EXPECT_EQ(window.Find("plain")->GetFixedHeight(), 24);
    EXPECT_EQ(window.Find("own")->GetTextColor(), 0xFFABCDEFu);
    EXPECT_EQ(window.Find("styled")->GetTextColor(), 0xFF445566u);
    // The style picks font 3, so the styled label's font is Verdana. An id no font has falls back
    // to the font declared without an id.
    EXPECT_EQ(pm.GetFont(window.Find("styled")->GetFont()).family, "Verdana");
    EXPECT_TRUE(pm.GetFont(3).bold);
    EXPECT_EQ(pm.GetFont(99).family, "Sans");
    auto* root = static_cast<ui::Container*>(pm.GetRoot());
    // Five children: plain, own, styled and the two copies made by count=2.
    EXPECT_EQ(root->GetCount(), 5);
    pm.SetDpi(144);
    // Font sizes follow the dpi: size 30 at 144 dpi becomes 45, one and a half times.
    EXPECT_EQ(pm.GetFont(3).size, 45);
}

// A FIFO where a skin file belongs is refused at once, never waited on.
TEST_F(Builder, SkinFilesThatAreFifosAreRefusedWithoutBlocking)
{
    // Each loader is called on a FIFO with nothing writing to it. Each must then report failure,
    // and the layout's refusal must reach the trace.
    const FifoPath layout(skin.folder / "layout.xml");
    const FifoPath index(skin.folder / "res.xml");
    const FifoPath language(skin.folder / "lan_en.xml");
    const FifoPath picture(skin.folder / "picture.png");
    ui::ResourceManager& resources = ui::ResourceManager::Instance();
    ui::PaintManager pm;
    ui::Control* root = nullptr;
    bool loaded = true;
    std::shared_ptr<ui::LoadedImage> image;
    EXPECT_TRUE(layout.ReturnsWithoutAWriter([&] { root = ui::LayoutBuilder().Build("layout.xml", &pm); }));
    EXPECT_TRUE(index.ReturnsWithoutAWriter([&] { loaded = resources.LoadResourceIndex("res.xml"); }));
    EXPECT_FALSE(loaded);
    loaded = true;
    EXPECT_TRUE(language.ReturnsWithoutAWriter([&] { loaded = resources.LoadLanguage("lan_en.xml"); }));
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(picture.ReturnsWithoutAWriter([&] { image = ui::HeadlessImageLoader().Load(picture.Path()); }));
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(root, nullptr);
    EXPECT_NE(TraceText().find("layout.xml: missing, unreadable or not a regular file"), std::string::npos);
}

struct FaultCase {
    const char* name;
    const char* file;      // written to layout.xml unless null
    bool builds;
    const char* present;   // a control that must exist when built
    const char* traced;    // text the trace must contain
};

class BuilderFaults : public Builder, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(BuilderFaults, NeverCrashAndSaySo)
{
    const FaultCase& c = GetParam();
    // A null file leaves layout.xml absent, for the missing-file case.
    if (c.file)
        skin.Add("layout.xml", c.file);
    ui::PaintManager pm;
    ui::LayoutBuilder builder;
    ui::Control* root = builder.Build("layout.xml", &pm);
    EXPECT_EQ(root != nullptr, c.builds);
    if (root) {
        // The root is attached so the paint manager's FindControl can search it.
        pm.AttachRoot(root);
        EXPECT_NE(pm.FindControl(c.present), nullptr);
    }
    // The trace text is printed on failure to show what was logged instead.
    EXPECT_NE(TraceText().find(c.traced), std::string::npos) << TraceText();
}

// Bad attribute values are dropped one by one while the control is still made, and an unknown tag
// is skipped with its children. Includes and child layouts of the same file stop at the nesting
// limit. A style that reaches itself, directly, through another style or through a Default, is
// refused by name. The build limit of 20000 counts load attempts even when the included file is
// missing, as the huge count of missing.xml shows.
const FaultCase kFaults[] = {
    {"MissingFile", nullptr, false, "", "layout"},
    {"MalformedXml", "<Window><VerticalLayout></Window>", false, "", "layout"},
    {"EmptyFile", "", false, "", "layout"},
    {"UnknownAttributeSkipped", R"(<VerticalLayout name="r"><Label name="a" sparkle="yes"/></VerticalLayout>)", true, "a",
     "attribute sparkle=\"yes\" ignored"},
    {"BadNumberSkipped", R"(<VerticalLayout name="r"><Label name="a" width="12px"/></VerticalLayout>)", true, "a",
     "width=\"12px\" ignored"},
    {"BadColourSkipped", R"(<VerticalLayout name="r"><Label name="a" bkcolor="#GG000000"/></VerticalLayout>)", true, "a",
     "bkcolor=\"#GG000000\" ignored"},
    {"ShortRectSkipped", R"(<VerticalLayout name="r"><Label name="a" padding="1,2,3"/></VerticalLayout>)", true, "a",
     "padding=\"1,2,3\" ignored"},
    {"UnknownTagSkippedWithChildren",
     R"(<VerticalLayout name="r"><Gizmo><Label name="lost"/></Gizmo><Label name="kept"/></VerticalLayout>)", true, "kept",
     "unknown tag <Gizmo>"},
    {"MissingIncludeSkipped", R"(<VerticalLayout name="r"><Include source="nowhere.xml"/><Label name="kept"/></VerticalLayout>)",
     true, "kept", "nowhere.xml"},
    {"SelfIncludeStops", R"(<VerticalLayout name="r"><Include source="layout.xml"/></VerticalLayout>)", true, "r",
     "nested too deep"},
    {"BadWindowAttribute", R"(<Window size="big"><Label name="a"/></Window>)", true, "a", "size=\"big\" ignored"},
    {"ChildLayoutOfItselfStops", R"(<VerticalLayout name="r"><ChildLayout xmlfile="layout.xml"/></VerticalLayout>)", true,
     "r", "nested too deep"},
    {"StyleNamingItselfIsRefused",
     R"(<Window><Style name="s" value="textcolor=&quot;#FF010203&quot; style=&quot;s&quot;"/><VerticalLayout name="r"><Label name="a" style="s"/></VerticalLayout></Window>)",
     true, "a", "style s names itself"},
    {"StylesNamingEachOtherAreRefused",
     R"(<Window><Style name="s" value="style=&quot;t&quot;"/><Style name="t" value="style=&quot;s&quot;"/><VerticalLayout name="r"><Label name="a" style="t"/></VerticalLayout></Window>)",
     true, "a", "style t names itself"},
    {"DefaultNamingASelfNamingStyle",
     R"(<Window><Default name="Label" value="style=&quot;s&quot;"/><Style name="s" value="style=&quot;s&quot;"/><VerticalLayout name="r"><Label name="a"/></VerticalLayout></Window>)",
     true, "a", "style s names itself"},
    {"IncludesMultiplyingStopAtTheBuildLimit",
     R"(<VerticalLayout name="r"><Label name="a"/><Include source="layout.xml" count="4"/></VerticalLayout>)", true, "a",
     "one build may make at most 20000 controls and layout loads"},
    {"HugeIncludeCountOfAnEmptyPartStops",
     R"(<VerticalLayout name="r"><Label name="a"/><Include source="missing.xml" count="2000000000"/></VerticalLayout>)",
     true, "a", "one build may make at most 20000 controls and layout loads"},
};

INSTANTIATE_TEST_SUITE_P(Table, BuilderFaults, ::testing::ValuesIn(kFaults), CaseName());

// A window's factory that builds a layout file for a tag is one more way for
// a layout to load itself; the same nesting limit holds.
TEST_F(Builder, FactoryLayoutThatHoldsItsOwnTagStops)
{
    // part.xml holds a Part tag itself, so each build of it asks the factory for another. The
    // nesting limit ends that, and the outer part is still made.
    skin.Add("part.xml", R"(<HorizontalLayout name="part"><Part/></HorizontalLayout>)");
    skin.Add("main.xml", R"(<Window size="200,100"><VerticalLayout name="root"><Part/></VerticalLayout></Window>)");
    uitest::TestWindow window("main.xml");
    window.factory = [&window](std::string_view tag) -> ui::Control* {
        if (!ui::EqualsNoCase(tag, "Part"))
            return nullptr;
        return ui::LayoutBuilder().Build("part.xml", &window.GetPaintManager(), &window);
    };
    ASSERT_TRUE(window.Open());
    EXPECT_NE(window.Find("part"), nullptr);
    EXPECT_NE(TraceText().find("layouts nested too deep"), std::string::npos);
}

// The limits belong to one build: the next one starts afresh.
TEST_F(Builder, EachBuildHasItsOwnLimits)
{
    // layout.xml includes itself four times at every level, so its build runs into the limits.
    // small.xml, built afterwards, still gets its one label.
    skin.Add("layout.xml", R"(<VerticalLayout name="r"><Include source="layout.xml" count="4"/></VerticalLayout>)");
    skin.Add("small.xml", R"(<VerticalLayout name="small"><Label name="a"/></VerticalLayout>)");
    ui::PaintManager pm;
    std::unique_ptr<ui::Control> big(ui::LayoutBuilder().Build("layout.xml", &pm));
    ASSERT_NE(big, nullptr);
    std::unique_ptr<ui::Control> small(ui::LayoutBuilder().Build("small.xml", &pm));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(static_cast<ui::Container*>(small.get())->GetCount(), 1);
}

TEST_F(Builder, UnknownTagsOfAToolCanBecomeContainers)
{
    ui::PaintManager pm;
    ui::LayoutBuilder builder;
    std::vector<std::string> unknown;
    // Returning a container replaces the default of dropping an unknown tag with its children, so
    // the Label inside Gizmo is kept.
    builder.SetUnknownTagHandler([&](std::string_view tag) {
        unknown.emplace_back(tag);
        return new ui::Container;
    });
    ASSERT_TRUE(pm.AttachRoot(builder.BuildFromText(R"(<VerticalLayout><Gizmo name="g"><Label name="in"/></Gizmo></VerticalLayout>)", &pm)));
    EXPECT_EQ(unknown, std::vector<std::string>{"Gizmo"});
    EXPECT_NE(pm.FindControl("in"), nullptr);
}

} // namespace
