/*
 * Exercises the program's custom widgets without a display. Each test builds a small window layout
 * from XML, drives it through the paint manager's pointer, button and key entry points, and then
 * checks what a recording canvas captured or which notifications the test window wrote down. The
 * fixture registers the control classes and serves image headers of known sizes plus one real row
 * template from the source skin, so every size and position below is a fixed number. Painted
 * output is tied to a control by the top-left corner of each drawn rectangle.
 */
#include "app/ControlClassTable.h"
#include "app/widgets/CAudioRecordUI.h"
#include "app/widgets/CChartViewUI.h"
#include "app/widgets/CCircleProgressUI.h"
#include "app/widgets/CCloudShareListItemUI.h"
#include "app/widgets/CComboEditContainerElementUI.h"
#include "app/widgets/CHandImgButtonUI.h"
#include "app/widgets/CHandImgSelectButtonUI.h"
#include "app/widgets/CRedioMacroButtonUI.h"
#include "app/widgets/CWndUI.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ControlFactory.h"
#include "ui/List.h"
#include "ui/RecordingCanvas.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <gtest/gtest.h>

namespace {

using uitest::PngHeader;
using uitest::Seen;

// Formats a rectangle as "left,top,right,bottom", the same form as the rectangle inside Describe()
// strings.
std::string RectText(const ui::Rect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The program's widgets on a small layout of their own, headless.
class Widgets : public ::testing::Test {
protected:
    // Classes are registered before any XML names the custom controls. The image entries are only
    // headers carrying sizes: 400×300, 50×40 and 8×8.
    Widgets()
    {
        RegisterControlClasses();
        skin.Add("big.png", PngHeader(400, 300));
        skin.Add("small.png", PngHeader(50, 40));
        skin.Add("pillar.png", PngHeader(8, 8));
        const std::string row = "XML/CustomControlXML/ComboEditElementItem.xml";
        skin.Add(row, ReadSkinFile(row));
    }
    // Clears the factory so that one test's registrations do not carry into the next.
    ~Widgets() override { ui::ControlFactory::Instance().Clear(); }

    static std::string ReadSkinFile(const std::string& name)
    {
        std::ifstream in(std::string(VELTRANE_SOURCE_DIR) + "/skin/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    uitest::TestWindow& Open(const std::string& body)
    {
        // The body sits under a vertical layout named root in a 400×300 window. The layout is
        // updated and pending headless work is run before returning, so positions are final.
        skin.Add("w.xml", "<Window size=\"400,300\"><VerticalLayout name=\"root\">" + body + "</VerticalLayout></Window>");
        window = std::make_unique<uitest::TestWindow>("w.xml");
        EXPECT_TRUE(window->Open(400, 300));
        window->GetPaintManager().UpdateLayout();
        skin.platform.Headless().RunPending();
        return *window;
    }
    template <class T>
    T& Get(const char* name)
    {
        // Null when no control of that name and type exists; the EXPECT then reports the name.
        T* control = window->FindAs<T>(name);
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }
    std::vector<ui::RecordingCanvas::Entry> Painted(const ui::Control& control)
    {
        ui::RecordingCanvas canvas;
        // The whole window is repainted on every call, so results follow the current state. An
        // entry belongs to the control when the top-left corner of its rectangle falls inside the
        // control's position.
        window->GetPaintManager().Paint(canvas, {0, 0, 400, 300});
        std::vector<ui::RecordingCanvas::Entry> inside;
        for (const auto& entry : canvas.Entries())
            if (control.GetPos().Contains({entry.rect.left, entry.rect.top}))
                inside.push_back(entry);
        return inside;
    }
    std::vector<Seen> SeenOf(const std::string& name)
    {
        std::vector<Seen> kept;
        for (const Seen& seen : window->seen)
            if (seen.name == name)
                kept.push_back(seen);
        // Every recorded notification is cleared, not only the ones kept, so a later call sees
        // only what happened since.
        window->seen.clear();
        return kept;
    }
    void Send(ui::Control& control, ui::EventType type, ui::WParam wParam = 0)
    {
        ui::UiEvent event;
        event.type = type;
        event.sender = &control;
        event.wParam = wParam;
        // The event is aimed at the control's centre and handed to DoEvent directly, bypassing the
        // paint manager's routing.
        event.pt = {(control.GetPos().left + control.GetPos().right) / 2,
                    (control.GetPos().top + control.GetPos().bottom) / 2};
        control.DoEvent(event);
    }

    uitest::Skin skin;
    std::unique_ptr<uitest::TestWindow> window;
};

TEST_F(Widgets, CircleProgressSweepsFromTheBottomClockwiseWithinOneTurn)
{
    Open(R"(<CircleProgress name="ring" width="100" height="100" bkcolor="#FF242832" forecolor="#FF0099FF"/>)");
    auto& ring = Get<CCircleProgressUI>("ring");
    struct Case {
        int min, max, value, sweep;
    };
    // The cases fit value × 360 / (max − min), truncated and held to 0..360. For example, 75 over
    // a span of 50 gives 540, held to 360, and 1 over 7 gives 51.4, so 51. An empty span (10..10)
    // or a negative value gives 0.
    for (const Case& c : {Case{0, 100, 25, 90}, Case{50, 100, 75, 360}, Case{0, 100, 0, 0}, Case{0, 100, -10, 0},
                          Case{0, 3, 1, 120}, Case{0, 7, 1, 51}, Case{10, 10, 5, 0}}) {
        ring.SetMinValue(c.min);
        ring.SetMaxValue(c.max);
        ring.SetValue(c.value);
        EXPECT_EQ(ring.SweepDegrees(), c.sweep) << c.min << ".." << c.max << " at " << c.value;
    }
    ring.SetMinValue(0);
    ring.SetMaxValue(100);
    ring.SetValue(25);
    std::vector<std::string> drawn;
    // Three shapes: the background disc, a pie from 90 degrees over the sweep in the fore colour,
    // and a white disc inset 10 pixels on each side that leaves a ring.
    for (const auto& entry : Painted(ring))
        drawn.push_back(entry.Describe());
    EXPECT_EQ(drawn, (std::vector<std::string>{"ellipse 0,0,100,100 #FF242832 aliased",
                                               "pie 0,0,100,100 90+90 #FF0099FF aliased",
                                               "ellipse 10,10,90,90 #FFFFFFFF aliased"}));
}

TEST_F(Widgets, HandImgButtonTellsComingAndGoingAndClicksOnReleaseInside)
{
    auto& w = Open(R"(<HorizontalLayout height="60"><HandImgButton name="hand" width="60" handimage="small.png"
                         deletenormalimage="x.png" deletehotimage="y.png" normalimage="big.png"/><Control/></HorizontalLayout>)");
    auto& hand = Get<CHandImgButtonUI>("hand");
    EXPECT_EQ(hand.GetHandImage(), "small.png");
    std::vector<std::string> files;
    // Only image operations are kept: the status image is drawn first and the hand image over it.
    for (const auto& entry : Painted(hand))
        if (entry.op == "image")
            files.push_back(entry.text);
    EXPECT_EQ(files, (std::vector<std::string>{"big.png", "small.png"})) << "the picture over the status image";

    ui::PaintManager& manager = w.GetPaintManager();
    // The button is 60 pixels wide in a 60-high row, so (30, 30) is inside and (100, 30) and (200,
    // 30) are outside. A press inside, a move out and a release outside give msenter and msleave
    // but no click.
    manager.OnPointerMove({30, 30});
    manager.OnButtonDown({30, 30});
    manager.OnButtonUp({30, 30});
    manager.OnPointerMove({200, 30});
    manager.OnButtonDown({30, 30});
    manager.OnPointerMove({100, 30});
    manager.OnButtonUp({100, 30});
    std::vector<std::string> types;
    for (const Seen& seen : SeenOf("hand"))
        types.push_back(seen.type);
    EXPECT_EQ(types, (std::vector<std::string>{"msenter", "click", "msleave", "msenter", "msleave"}));
}

TEST_F(Widgets, HandImgSelectButtonPansItsPictureAgainstTheDrag)
{
    auto& w = Open(R"(<HorizontalLayout height="80"><HandImgSelectButton name="view" width="100" cursor="hand"/>
                      <Control/></HorizontalLayout>)");
    auto& view = Get<CHandImgSelectButtonUI>("view");
    EXPECT_EQ(view.GetCursor(), "hand");
    // SetAttribute returns false for an unknown cursor name and keeps the old one.
    EXPECT_FALSE(view.SetAttribute("cursor", "pointer")) << "not a cursor name";
    EXPECT_EQ(view.GetCursor(), "hand");

    view.SetHandImage("missing.png");
    EXPECT_EQ(view.PictureSize(), (ui::Size{0, 0})) << "a picture that does not load changes nothing";
    // big.png is 400×300. The view window starts as the control's own 100×80 at the picture's
    // origin.
    view.SetHandImage("big.png");
    EXPECT_EQ(view.PictureSize(), (ui::Size{400, 300}));
    EXPECT_EQ(view.Window(), (ui::Rect{0, 0, 100, 80}));

    ui::PaintManager& manager = w.GetPaintManager();
    manager.OnButtonDown({50, 40});
    EXPECT_TRUE(view.IsDragging());
    struct Step {
        ui::Point to;
        ui::Rect window;
    };
    // Each move shifts the window by the opposite of the pointer's change since the previous
    // position. It is held at 0 on the left and top but not at the picture's right or bottom: (70,
    // 50) to (−300, −200) is −370, −250, so the window moves to 370, 250.
    const Step steps[] = {
        {{40, 20}, {10, 20, 110, 100}}, // left and up: the window moves right and down
        {{70, 20}, {0, 20, 100, 100}},  // 30 right with its left edge at 10: to 0, same width
        {{70, 50}, {0, 0, 100, 80}},    // down 30 with its top at 20
        {{70, 50}, {0, 0, 100, 80}},    // no move
        {{-300, -200}, {370, 250, 470, 330}}, // not cut at the picture's edge
    };
    for (const Step& step : steps) {
        manager.OnPointerMove(step.to);
        EXPECT_EQ(view.Window(), step.window) << step.to.x << "," << step.to.y;
    }
    // After release, moves no longer pan. The last window is kept and becomes the source rectangle
    // of the paint.
    manager.OnButtonUp({-300, -200});
    EXPECT_FALSE(view.IsDragging());
    manager.OnPointerMove({10, 10});
    EXPECT_EQ(view.Window(), (ui::Rect{370, 250, 470, 330})) << "kept between drags";
    const auto painted = Painted(view);
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.back().image.source, (ui::Rect{370, 250, 470, 330}));
    // A drag produces no click notification.
    for (const Seen& seen : SeenOf("view"))
        EXPECT_NE(seen.type, "click");

    // A picture no larger than the control is drawn whole.
    view.SetHandImage("small.png");
    EXPECT_EQ(Painted(view).back().image.source, std::nullopt);
}

TEST_F(Widgets, AudioRecordDrawsABarEveryTwoPixels)
{
    Open(R"(<HorizontalLayout height="300"><AudioRecord name="record" width="1200"/><Control/></HorizontalLayout>)");
    auto& record = Get<CAudioRecordUI>("record");
    // Slot 255 reads 255, and 256 is past the slots, so it and 499 read 0.
    EXPECT_EQ(record.Sample(255), 255);
    EXPECT_EQ(record.Sample(256), 0);
    EXPECT_EQ(record.Sample(499), 0);
    const auto painted = Painted(record);
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted[0].Describe(), "fill 0,0,1200,300 #FFFFFFFF");
    // Slot 0 and the slots from 256 have no height; the others as high as
    // their sample over 8192 of the control's height (300 here).
    int bars = 0;
    // Every entry after the white background fill is one black bar, one pixel wide, standing on
    // the control's bottom edge.
    for (size_t i = 1; i < painted.size(); ++i) {
        ++bars;
        EXPECT_EQ(painted[i].rect.Width(), 1);
        EXPECT_EQ(painted[i].rect.bottom, 300);
        EXPECT_EQ(painted[i].colour, 0xFF000000u);
    }
    // 300 * s / 8192 is at least 1 from s = 28 on.
    EXPECT_EQ(bars, 256 - 28);
    // The last bar is slot 255: x = 2 × 255 = 510, and its height is 300 × 255 / 8192 = 9.3,
    // truncated to 9, so its top is 300 − 9 = 291.
    EXPECT_EQ(painted.back().rect, (ui::Rect{510, 291, 511, 300}));
}

TEST_F(Widgets, ComboEditRowsTellTheirWindowWhatHappens)
{
    // With 30-pixel items, row0 spans y 0..30 and row1 30..60, so y 45 hits row1 and y 15 hits
    // row0. Only row1 asks for a menu.
    auto& w = Open(R"(<List name="rows" height="90" itemheight="30" itemlinecolor="#FF2E3340">
                        <ComboEditContainerElement name="row0" normalimage="big.png"/>
                        <ComboEditContainerElement name="row1" menu="true"/></List>)");
    auto& row0 = Get<CComboEditContainerElementUI>("row0");
    auto& row1 = Get<CComboEditContainerElementUI>("row1");
    // The three children come from the row template loaded in the fixture's constructor.
    ASSERT_NE(row0.FirstText(), nullptr);
    ASSERT_NE(row0.SecondText(), nullptr);
    ASSERT_NE(row0.DelayEdit(), nullptr);
    EXPECT_EQ(row0.GetNormalImage(), "") << "the look is the list's";
    auto& list = Get<ui::List>("rows");
    ui::PaintManager& manager = w.GetPaintManager();

    manager.OnButtonDown({100, 45});
    manager.OnButtonUp({100, 45});
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(SeenOf("row1"), (std::vector<Seen>{{"itemclick", "row1", 0, 0}}));
    // A Ctrl press on the selected row deselects it.
    manager.OnButtonDown({100, 45}, ui::Modifier::Control);
    EXPECT_FALSE(row1.IsSelected()) << "Ctrl toggles";

    // The test window leaves timers out of what it writes down.
    struct Timers : ui::NotifyReceiver {
        // Collects the wParam of each timer notification the manager passes to its notifiers.
        void Notify(ui::Notification& n) override
        {
            if (n.type == "timer")
                ids.push_back(n.wParam);
        }
        std::vector<ui::WParam> ids;
    } timers;
    manager.AddNotifier(&timers);
    // The timer event goes straight to the row; its wParam must come back unchanged in the
    // notification.
    Send(row1, ui::EventType::Timer, 7);
    // Removed while the receiver still exists, since it lives on this function's stack.
    manager.RemoveNotifier(&timers);
    EXPECT_EQ(timers.ids, std::vector<ui::WParam>{7});
    // A right click on row1 gives "menu". Enter given to the row then adds "itemactivate" and
    // "return".
    manager.OnRightButtonDown({100, 45});
    manager.OnRightButtonUp({100, 45});
    ui::UiEvent enter;
    enter.type = ui::EventType::KeyDown;
    enter.key = ui::Key::Return;
    row1.DoEvent(enter);
    std::vector<std::string> types;
    for (const Seen& seen : SeenOf("row1"))
        types.push_back(seen.type);
    EXPECT_EQ(types, (std::vector<std::string>{"menu", "itemactivate", "return"}));

    // row0 has no menu attribute, so a right release over it must not end in a menu notification.
    manager.OnRightButtonUp({100, 15});
    EXPECT_TRUE(SeenOf("row0").empty() || SeenOf("row0").back().type != "menu") << "no menu unless asked for";
}

TEST_F(Widgets, CloudShareRowIsFramedWhileHovered)
{
    RegisterControlClasses();
    auto& w = Open(R"(<List name="plain" height="30" itemheight="30"/>
                      <List name="lined" height="30" itemheight="30" itemlinecolor="#FF2EC27E"/>)");
    // The rows are created here and added to the lists in code; the layout update then gives them
    // positions.
    auto* plain = new CCloudShareListItemUI;
    auto* lined = new CCloudShareListItemUI;
    plain->SetName("plain_row");
    lined->SetName("lined_row");
    Get<ui::List>("plain").Add(plain);
    Get<ui::List>("lined").Add(lined);
    w.GetPaintManager().UpdateLayout();
    // Returns the colour of the first frame painted inside the row, or 0 when none is painted.
    auto frameOf = [&](CCloudShareListItemUI& row) {
        for (const auto& entry : Painted(row))
            if (entry.op == "frame")
                return entry.colour;
        return 0u;
    };
    EXPECT_EQ(frameOf(*plain), 0u);
    // Hovering the plain row frames it in kAccent. Moving to y 45 hovers the lined row instead,
    // framed in its list's itemlinecolor.
    w.GetPaintManager().OnPointerMove({100, 15});
    EXPECT_EQ(frameOf(*plain), CCloudShareListItemUI::kAccent);
    w.GetPaintManager().OnPointerMove({100, 45});
    EXPECT_EQ(frameOf(*plain), 0u);
    EXPECT_EQ(frameOf(*lined), 0xFF2EC27Eu);
    // A selected row draws no frame, even while hovered.
    lined->Select(true);
    EXPECT_EQ(frameOf(*lined), 0u) << "not while selected";

    // A double click on the lined row must produce exactly one itemactivate.
    w.GetPaintManager().OnDoubleClick({100, 45});
    std::vector<std::string> types;
    for (const Seen& seen : SeenOf("lined_row"))
        types.push_back(seen.type);
    EXPECT_EQ(std::count(types.begin(), types.end(), "itemactivate"), 1);
}

TEST_F(Widgets, ChartViewDrawsAPieWithItsLegendAndBars)
{
    Open(R"(<HorizontalLayout height="200"><ChartView name="pie" width="300" font="8"/>
            <ChartView name="bars" width="100" view="histpgram" pillarimage="pillar.png" pillarimagewidth="10"
                       shadowimage="missing.png" shadowimageheight="6"/></HorizontalLayout>)");
    auto& pie = Get<CChartViewUI>("pie");
    // The values 1, 2 and 1 total 4, so the slices are 90, 180 and 90 degrees, starting at 0.
    for (auto [label, value] : {std::pair{"Keys", 1.0}, {"Macros", 2.0}, {"Lighting", 1.0}})
        pie.AddItem(label, value);
    // The legend starts at x 205, ten pixels right of the disc's edge at 195. Each row has an
    // 18-pixel colour square and text from 228 to the control's right edge, and rows are 22 apart.
    std::vector<std::string> drawn;
    for (const auto& entry : Painted(pie))
        drawn.push_back(entry.op == "text" ? "text " + RectText(entry.rect) + " " + entry.text : entry.Describe());
    // d = min(300 - 100 - 10, 200 - 10) = 190; the box at (5, 5).
    EXPECT_EQ(drawn, (std::vector<std::string>{
                         "ellipse 1,1,199,199 #1E1E1E1E", "ellipse 4,4,196,196 #64646464",
                         "pie 5,5,195,195 0+90 #FF3F96F5",
                         "pie 5,5,195,195 90+180 #FFFF5A01",
                         "pie 5,5,195,195 270+90 #FF6AF4C0",
                         "fill 205,62,223,80 #FF3F96F5", "text 228,62,300,80 Keys",
                         "fill 205,84,223,102 #FFFF5A01", "text 228,84,300,102 Macros",
                         "fill 205,106,223,124 #FF6AF4C0", "text 228,106,300,124 Lighting"}));

    // view="histpgram" selects the bars kind.
    auto& bars = Get<CChartViewUI>("bars");
    EXPECT_EQ(bars.GetKind(), CChartViewUI::Kind::Bars);
    for (auto [label, value] : {std::pair{"A", 10.0}, {"B", 5.0}, {"C", 0.0}})
        bars.AddItem(label, value);
    drawn.clear();
    // Pillars are 10 wide with g = 20 between them, so each starts 30 after the last, the first at
    // 300 + 20 = 320. A (10) is the largest and fills 0..175, B reaches 175 − 87 = 88, and C (0)
    // is empty. Each label is 50 wide, centred under its pillar, at 175..200.
    for (const auto& entry : Painted(bars))
        drawn.push_back(entry.op + " " + RectText(entry.rect) + " " + entry.text);
    // g = 100 / 10 * 2 = 20; the bars rise over 200 - 25.
    EXPECT_EQ(drawn, (std::vector<std::string>{"image 320,0,330,175 pillar.png", "text 300,175,350,200 A",
                                               "image 350,88,360,175 pillar.png", "text 330,175,380,200 B",
                                               "image 380,175,390,175 pillar.png", "text 360,175,410,200 C"}));
    // After the shadow image fails to draw, its name is cleared.
    EXPECT_EQ(bars.GetShadowImage(), "") << "a picture that cannot be drawn is not tried again";
}

TEST_F(Widgets, WndKeepsItsWindowOnTheControl)
{
    auto& w = Open(R"(<HorizontalLayout height="50" inset="10,10,0,0"><Wnd name="holder" width="120"/>
                      <RedioMacroButton name="radio" redioimage="r.png"/></HorizontalLayout>)");
    // The radio button keeps its redioimage attribute.
    EXPECT_EQ(Get<CRedioMacroButtonUI>("radio").GetRedioImage(), "r.png");
    uitest::TestWindow kept("");
    kept.Open(10, 10);
    auto& holder = Get<CWndUI>("holder");
    EXPECT_EQ(holder.GetClass(), "Wnd");
    // Attaching puts the other window over the control in screen coordinates. The inset places the
    // control at (10, 10), 120 wide and 50 − 10 = 40 high.
    holder.Attach(kept.GetHandle());
    const ui::Point origin = w.ClientToScreen({10, 10});
    EXPECT_EQ(kept.GetWindowRect(), (ui::Rect{origin.x, origin.y, origin.x + 120, origin.y + 40}));
    EXPECT_TRUE(kept.IsVisible());
    // The control's visibility is mirrored on the attached window.
    holder.SetVisible(false);
    EXPECT_FALSE(kept.IsVisible());
    // After the main window moves to (100, 100), showing the control again puts the attached
    // window at 110, 110, so its position is applied again on show.
    w.MoveWindow({100, 100, 500, 400});
    holder.SetVisible(true);
    EXPECT_EQ(kept.GetWindowRect(), (ui::Rect{110, 110, 230, 150}));
    EXPECT_TRUE(kept.IsVisible());
}

} // namespace
