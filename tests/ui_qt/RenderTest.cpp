/*
 * Renders small layouts into QImages and checks single pixels to pin down how the Qt canvas draws
 * images, text, pies and clipping, then covers fonts, FIFO files, file filter conversion and the
 * event loop. The Render fixture points a freshly reset resource manager at a temporary skin
 * folder, where SaveImage writes the test pictures. Paint builds a layout with a factory that
 * turns Sketch tags into Sketch controls, sizes it and captures it; the PaintManager stays in the
 * fixture so a test can set a drawing callback, DPI or size and capture again. Near compares
 * colours with a small tolerance per channel.
 */
#include "tests/support/FifoPath.h"
#include "tests/support/TempFolder.h"
#include "tests/ui_qt/QtTestSupport.h"
#include "ui/Canvas.h"
#include "ui/Control.h"
#include "ui/ControlFactory.h"
#include "ui/LayoutBuilder.h"
#include "ui/PaintManager.h"
#include "ui/ResourceManager.h"
#include "ui/qt/QtEventLoop.h"
#include "ui/qt/QtFileDialogs.h"
#include "ui/qt/QtFonts.h"
#include "ui/qt/QtImageLoader.h"
#include "ui/qt/QtScreenshot.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace {

// Draws what a test asks for at the foreground stage, like the program's widgets do.
class Sketch : public ui::Control {
public:
    // Empty until a test sets it after Paint, so the first capture draws no foreground.
    std::function<void(Sketch&, ui::Canvas&)> draw;
    // Exposes the protected DrawImage and passes on its result, which is false when the image does
    // not load.
    bool DrawWith(ui::Canvas& canvas, std::string_view image, const ui::ImageTint* tint)
    {
        return DrawImage(canvas, image, tint);
    }

protected:
    void PaintForeImage(ui::Canvas& canvas) override
    {
        if (draw)
            draw(*this, canvas);
    }
};

class Render : public ::testing::Test {
protected:
    Render()
    {
        uiqt::Platform();
        ui::ResourceManager::Instance().Reset();
        ui::ResourceManager::Instance().SetSkinFolder(skin.path());
        ui::ResourceManager::Instance().Images().SetLoader(&uiqt::Platform().Images());
    }
    // The body runs before the member skin is destroyed, so the manager is reset while its folder
    // still exists.
    ~Render() override { ui::ResourceManager::Instance().Reset(); }

    // ASSERT inside a void helper returns only from the helper; the test goes on with the failure
    // recorded.
    void SaveImage(const std::string& name, const QImage& image) { ASSERT_TRUE(image.save(QString::fromStdString(skin / name), "PNG")); }
    // Builds a layout, lays it out at the size and paints it.
    QImage Paint(const std::string& xml, int width, int height, ui::Control** sketchOut = nullptr)
    {
        ui::LayoutBuilder builder;
        // Only "Sketch" is made here and every other tag gets null; made keeps the last one, so
        // with two Sketch elements sketch is the second.
        struct Factory : ui::ControlFactoryCallback {
            Sketch* made = nullptr;
            ui::Control* CreateControl(std::string_view tag) override
            {
                return tag == "Sketch" ? (made = new Sketch) : nullptr;
            }
        } factory;
        // Each call builds a new manager, destroying the one from the previous Paint.
        manager = std::make_unique<ui::PaintManager>();
        manager->AttachRoot(builder.BuildFromText(xml, manager.get(), &factory));
        sketch = factory.made;
        if (sketchOut)
            *sketchOut = sketch;
        manager->SetClientSize({width, height});
        return ui::QtScreenshot::Capture(*manager);
    }
    static QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

    TempFolder skin;
    std::unique_ptr<ui::PaintManager> manager;
    Sketch* sketch = nullptr;
};

::testing::AssertionResult Near(const QColor& got, const QColor& want, int tolerance = 2)
{
    // Every channel, alpha included, may differ by tolerance to absorb rounding from scaling and
    // blending.
    if (std::abs(got.red() - want.red()) <= tolerance && std::abs(got.green() - want.green()) <= tolerance &&
        std::abs(got.blue() - want.blue()) <= tolerance && std::abs(got.alpha() - want.alpha()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.name(QColor::HexArgb).toStdString() << ", want "
                                         << want.name(QColor::HexArgb).toStdString();
}

TEST_F(Render, NineSliceCornersKeepTheirSizeWhenStretched)
{
    // 30 x 30: red corners of 10, green edges, blue middle.
    QImage nine(30, 30, QImage::Format_ARGB32);
    nine.fill(QColor(0, 0, 255));
    QPainter p(&nine);
    // Green bands 10 wide cross the picture, the middle square is set back to blue, and the four
    // 10 by 10 corners are painted red on top.
    p.fillRect(10, 0, 10, 30, QColor(0, 255, 0));
    p.fillRect(0, 10, 30, 10, QColor(0, 255, 0));
    p.fillRect(10, 10, 10, 10, QColor(0, 0, 255));
    for (QPoint corner : {QPoint(0, 0), QPoint(20, 0), QPoint(0, 20), QPoint(20, 20)})
        p.fillRect(QRect(corner, QSize(10, 10)), QColor(255, 0, 0));
    p.end();
    SaveImage("nine.png", nine);
    // Stretched from 30 by 30 to 200 by 100, the corners stay 10 by 10, covering x 0..9 and
    // 190..199 and y 0..9 and 90..99, the edges stretch along one axis and the middle becomes 180
    // by 80.
    QImage out = Paint(R"(<VerticalLayout><Control bkimage="file='nine.png' corner='10,10,10,10'"/></VerticalLayout>)", 200, 100);
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    EXPECT_TRUE(Near(At(out, 0, 0), red));
    EXPECT_TRUE(Near(At(out, 9, 9), red));
    EXPECT_TRUE(Near(At(out, 190, 90), red));
    EXPECT_TRUE(Near(At(out, 199, 99), red));
    // (11,5) lies in the top edge and (195,50) in the right edge.
    EXPECT_TRUE(Near(At(out, 11, 5), green));
    EXPECT_TRUE(Near(At(out, 188, 5), green));
    EXPECT_TRUE(Near(At(out, 195, 50), green));
    EXPECT_TRUE(Near(At(out, 100, 50), blue));
    // "hole" leaves the middle out.
    out = Paint(R"(<VerticalLayout><Control bkimage="file='nine.png' corner='10,10,10,10' hole='true'"/></VerticalLayout>)", 200, 100);
    // With hole the middle is left fully transparent while the edges are still drawn.
    EXPECT_EQ(At(out, 100, 50).alpha(), 0);
    EXPECT_TRUE(Near(At(out, 195, 50), green));
}

TEST_F(Render, SourceDestTilingMaskAndFade)
{
    // 20 x 10: left half red, right half magenta (the mask colour).
    QImage strip(20, 10, QImage::Format_ARGB32);
    strip.fill(QColor(255, 0, 255));
    QPainter(&strip).fillRect(0, 0, 10, 10, QColor(255, 0, 0));
    SaveImage("strip.png", strip);
    // Each control is 10 high, so the rows are y 0..9, 10..19, 20..29 and 30..39.
    QImage out = Paint(R"(<VerticalLayout>
        <Control height="10" bkimage="file='strip.png' source='10,0,20,10' dest='5,0,15,10'"/>
        <Control height="10" bkimage="file='strip.png' xtiled='true'"/>
        <Control height="10" bkimage="file='strip.png' mask='#FFFF00FF'"/>
        <Control height="10" bkimage="file='strip.png' fade='128'"/></VerticalLayout>)", 100, 40);
    // Only x 5..15 is drawn; source 10..20 is the magenta half, stretched into that span, so x 10
    // is magenta.
    EXPECT_EQ(At(out, 2, 5).alpha(), 0) << "outside dest";
    EXPECT_TRUE(Near(At(out, 10, 5), QColor(255, 0, 255))) << "source is the right half";
    // The 20 pixel tile repeats: x 25 is 5 into the tile starting at 20, so red, and x 35 is 15
    // into it, so magenta.
    EXPECT_TRUE(Near(At(out, 25, 15), QColor(255, 0, 0))) << "tiled, not stretched: third tile starts red";
    EXPECT_TRUE(Near(At(out, 35, 15), QColor(255, 0, 255)));
    EXPECT_TRUE(Near(At(out, 10, 25), QColor(255, 0, 0)));
    // Stretched to 100 wide, x 0..49 is red and x 50..99 is the magenta mask colour, which becomes
    // transparent.
    EXPECT_EQ(At(out, 80, 25).alpha(), 0) << "the mask colour is transparent";
    // fade 128 draws the opaque red at roughly half alpha.
    EXPECT_NEAR(At(out, 10, 35).alpha(), 128, 2);
}

TEST_F(Render, PicturesComeFromTheirDoubleSizeFileFromOneAndAHalfTimesTheScale)
{
    // The plain picture is red; its double-size file green on the left and
    // blue on the right. "single.png" has no double-size file.
    QImage plain(10, 10, QImage::Format_ARGB32);
    plain.fill(QColor(255, 0, 0));
    SaveImage("pic.png", plain);
    QImage twice(20, 20, QImage::Format_ARGB32);
    twice.fill(QColor(0, 0, 255));
    QPainter(&twice).fillRect(0, 0, 10, 20, QColor(0, 255, 0));
    SaveImage("pic@2x.png", twice);
    QImage single(10, 10, QImage::Format_ARGB32);
    single.fill(QColor(255, 255, 0));
    SaveImage("single.png", single);

    // left and right are the expected colours at the top left and bottom right of the first
    // control.
    struct Case {
        int dpi;
        QColor left, right;
    };
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    // 96 and 120 (1.25 times) draw the plain file; 144 (1.5 times) and 192 draw the double-size
    // one.
    for (const Case& c : {Case{96, red, red}, Case{120, red, red}, Case{144, green, blue}, Case{192, green, blue}}) {
        SCOPED_TRACE(c.dpi);
        // The capture from Paint is dropped; only the built layout is used before DPI and size
        // change.
        Paint(R"(<HorizontalLayout>
            <Control width="10" height="10" bkimage="pic.png"/>
            <Control width="10" height="10" bkimage="single.png"/>
            <Control width="10" height="10" bkimage="file='pic.png' source='5,0,10,10'"/></HorizontalLayout>)", 30, 10);
        manager->SetDpi(c.dpi);
        // 144 gives 15, 192 gives 20 and 120 gives 12.
        const int side = 10 * c.dpi / 96;
        manager->SetClientSize({3 * side, side});
        const QImage out = ui::QtScreenshot::Capture(*manager);
        EXPECT_TRUE(Near(At(out, 1, 1), c.left));
        // At 144 this checks (1,1) and (13,13): green in the left half and blue in the right.
        EXPECT_TRUE(Near(At(out, side - 2, side - 2), c.right));
        // The second control spans x side..2*side; at 144 its middle is (22,7).
        EXPECT_TRUE(Near(At(out, side + side / 2, side / 2), QColor(255, 255, 0))) << "the plain file serves alone";
        // The part of the picture is given for the plain file: its right
        // half is the right half of the double-size one too.
        EXPECT_TRUE(Near(At(out, 2 * side + 1, side / 2), c.dpi >= 144 ? blue : red));
        if (c.dpi == 192) {
            // At 192 the first control is 20 by 20 like twice; both are converted to one format so
            // QImage equality compares pixels.
            EXPECT_EQ(out.copy(0, 0, side, side).convertToFormat(QImage::Format_ARGB32),
                      twice.convertToFormat(QImage::Format_ARGB32))
                << "at twice the scale the double-size file is drawn pixel for pixel";
        }
    }
}

TEST_F(Render, TintedWhiteImageTakesTheTintColour)
{
    // Left half white, right half grey 128.
    QImage led(20, 20, QImage::Format_ARGB32);
    led.fill(QColor(255, 255, 255));
    QPainter(&led).fillRect(10, 0, 10, 20, QColor(128, 128, 128));
    SaveImage("led.png", led);
    // The second Sketch, the one in sketch, covers y 20..39, so the checks below use y 25.
    QImage out = Paint(R"(<VerticalLayout><Sketch width="20" height="20"/><Sketch width="20" height="20"/></VerticalLayout>)", 20, 40);
    bool drawn = false;
    sketch->draw = [&](Sketch& self, ui::Canvas& canvas) {
        // The expectations follow the image's brightness: white gives the full tint (0,200,255),
        // and grey 128 gives about half, 200 * 128 / 255 ≈ 100.
        const ui::ImageTint tint{0xFF00C8FF, 255};
        drawn = self.DrawWith(canvas, "led.png", &tint);
    };
    out = ui::QtScreenshot::Capture(*manager);
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(Near(At(out, 5, 25), QColor(0, 200, 255)));
    EXPECT_TRUE(Near(At(out, 15, 25), QColor(0, 100, 128)));
    // Strength scales the alpha: half the strength, half covered.
    sketch->draw = [&](Sketch& self, ui::Canvas& canvas) {
        // With nothing drawn behind, strength 128 leaves the red at about half alpha.
        const ui::ImageTint tint{0xFFFF0000, 128};
        self.DrawWith(canvas, "led.png", &tint);
    };
    out = ui::QtScreenshot::Capture(*manager);
    EXPECT_TRUE(Near(At(out, 5, 25), QColor(255, 0, 0, 128)));
    // A reference that does not load draws nothing and says so.
    sketch->draw = [&](Sketch& self, ui::Canvas& canvas) { drawn = self.DrawWith(canvas, "none.png", nullptr); };
    ui::QtScreenshot::Capture(*manager);
    EXPECT_FALSE(drawn);
}

TEST_F(Render, DisabledLabelUsesItsDisabledTextColour)
{
    const char* xml = R"(<VerticalLayout bkcolor="#FF000000"><Label name="l" text="MMMM" enabled="%s"
        textcolor="#FFFF0000" disabledtextcolor="#FF00FF00" align="center" font="1"/></VerticalLayout>)";
    // Returns how many pixels the predicate accepts.
    auto countColour = [](const QImage& image, auto wanted) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += wanted(image.pixelColor(x, y));
        return count;
    };
    // Antialiased edge pixels that are neither clearly red nor clearly green count for neither
    // colour.
    auto reddish = [](QColor c) { return c.red() > 100 && c.green() < 50; };
    auto greenish = [](QColor c) { return c.green() > 100 && c.red() < 50; };
    // The template is well under 512 bytes even with "false" in place of %s, so snprintf never
    // truncates it.
    char text[512];
    std::snprintf(text, sizeof text, xml, "false");
    QImage off = Paint(text, 160, 60);
    // More than 20 pixels proves text was drawn at all, not just that red is absent.
    EXPECT_GT(countColour(off, greenish), 20);
    EXPECT_EQ(countColour(off, reddish), 0);
    std::snprintf(text, sizeof text, xml, "true");
    QImage on = Paint(text, 160, 60);
    EXPECT_GT(countColour(on, reddish), 20);
    EXPECT_EQ(countColour(on, greenish), 0);
}

TEST_F(Render, WordBreakWrapsAndEllipsisShortens)
{
    // Counts strong red pixels in rows top up to bottom, excluding bottom.
    auto inked = [](const QImage& image, int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y).red() > 128;
        return count;
    };
    const std::string words = "one two three four five six seven eight nine ten";
    // Wrapped text reaches the lower half; a single line stays at the top.
    QImage wrapped = Paint(R"(<VerticalLayout bkcolor="#FF000000"><Text height="120" textcolor="#FFFF0000" text=")" + words +
                               R"("/></VerticalLayout>)", 100, 120);
    QImage single = Paint(R"(<VerticalLayout bkcolor="#FF000000"><Label height="120" align="top" textcolor="#FFFF0000" text=")" +
                              words + R"("/></VerticalLayout>)", 100, 120);
    // Rows 40..119 are inked only if the ten words wrapped past the first lines in 100 pixels.
    EXPECT_GT(inked(wrapped, 40, 120), 0);
    EXPECT_EQ(inked(single, 40, 120), 0);
    // The end ellipsis shows the last dots inside the box instead of a cut word.
    QImage cut = Paint(R"(<VerticalLayout bkcolor="#FF000000"><Label height="30" textcolor="#FFFF0000" text=")" + words +
                           R"("/></VerticalLayout>)", 100, 30);
    QImage elided = Paint(R"(<VerticalLayout bkcolor="#FF000000"><Label height="30" endellipsis="true" textcolor="#FFFF0000" text=")" +
                              words + R"("/></VerticalLayout>)", 100, 30);
    // Only a difference is required; the exact ellipsis pixels depend on the font.
    EXPECT_NE(cut, elided);
}

TEST_F(Render, PieWithoutAntialiasingHasHardEdges)
{
    // Returns the number of distinct pixel values in the image.
    auto colours = [](const QImage& image) {
        std::set<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        return seen.size();
    };
    // The Sketch is the layout's only child, and its position rect is what the pie fills.
    QImage out = Paint(R"(<VerticalLayout bkcolor="#FFFFFFFF"><Sketch/></VerticalLayout>)", 80, 80);
    auto pie = [](bool antialias) {
        return [antialias](Sketch& self, ui::Canvas& canvas) {
            canvas.SetAntialias(antialias);
            // From 90 degrees with a sweep of 135; without antialiasing only white and the fill
            // colour appear, hence exactly 2.
            canvas.FillPie(self.GetPos(), 90, 135, 0xFF0099FF);
        };
    };
    sketch->draw = pie(false);
    out = ui::QtScreenshot::Capture(*manager);
    EXPECT_EQ(colours(out), 2u);
    // From the bottom clockwise: through the lower left, not the lower right.
    EXPECT_EQ(out.pixelColor(25, 55), QColor(0, 0x99, 0xFF));
    // With the centre at (40,40), (25,55) is down and left, (55,55) down and right and (70,40)
    // straight right.
    EXPECT_EQ(out.pixelColor(55, 55), QColor(255, 255, 255));
    EXPECT_EQ(out.pixelColor(70, 40), QColor(255, 255, 255));
    sketch->draw = pie(true);
    out = ui::QtScreenshot::Capture(*manager);
    // Antialiased edges blend with white and add further shades.
    EXPECT_GT(colours(out), 2u);
}

TEST_F(Render, ControlOutsideItsParentsClipIsNotDrawn)
{
    // The children ask for 60 + 80 = 140 pixels in a 100 wide parent, so the green one ends at the
    // parent's edge; the float child at x 150..190 lies wholly outside.
    QImage out = Paint(R"(<VerticalLayout bkcolor="#FF000000"><HorizontalLayout height="40" width="100">
        <Control width="60" bkcolor="#FF0000FF"/><Control width="80" bkcolor="#FF00FF00"/>
        <Control float="true" pos="150,0,190,40" bkcolor="#FFFF0000"/></HorizontalLayout></VerticalLayout>)", 200, 60);
    EXPECT_EQ(At(out, 30, 20), QColor(0, 0, 255));
    EXPECT_EQ(At(out, 90, 20), QColor(0, 255, 0));
    EXPECT_EQ(At(out, 120, 20), QColor(0, 0, 0)) << "the part beyond the parent is clipped";
    EXPECT_EQ(At(out, 170, 20), QColor(0, 0, 0)) << "a float child outside the parent is not drawn";
}

TEST_F(Render, LayoutToPngAtADpi)
{
    std::ofstream(skin / "shot.xml") << R"(<Window size="100,50"><VerticalLayout bkcolor="#FF121419"><Control height="10" bkcolor="#FF0099FF"/></VerticalLayout></Window>)";
    // At 192, twice 96, the 100 by 50 window gives a 200 by 100 PNG and the 10 pixel band becomes
    // 20, so y 15 is blue and y 25 is background.
    ASSERT_TRUE(ui::QtScreenshot::RenderLayout("shot.xml", std::nullopt, 192, skin / "shot.png"));
    QImage shot(QString::fromStdString(skin / "shot.png"));
    ASSERT_EQ(shot.size(), QSize(200, 100));
    EXPECT_EQ(shot.pixelColor(5, 15), QColor(0, 0x99, 0xFF));
    EXPECT_EQ(shot.pixelColor(5, 25), QColor(0x12, 0x14, 0x19));
    // A layout file that does not exist yields false.
    EXPECT_FALSE(ui::QtScreenshot::RenderLayout("missing.xml", std::nullopt, 96, skin / "no.png"));
}

TEST(QtFonts, PrivateFontsFromFilesAndMissingOnes)
{
    uiqt::Platform();
    int id = 0;
    EXPECT_TRUE(ui::QtFonts::Load("Font/NoSuchFont.ttf", &id).empty());
    // A failed load leaves -1 in the id as well as an empty list.
    EXPECT_EQ(id, -1);
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Depends on a font file that may be absent on the machine, so the test is skipped then.
    if (!std::ifstream(dejavu))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    auto families = ui::QtFonts::Load(dejavu, &id);
    ASSERT_FALSE(families.empty());
    EXPECT_EQ(families.front(), "DejaVu Sans");
    // Releases the font under the id Load returned.
    ui::QtFonts::Remove(id);
}

// Pictures, icons and fonts standing as FIFOs are refused at once.
TEST(QtFiles, FifosAreRefusedWithoutBlocking)
{
    uiqt::Platform();
    TempFolder temp;
    const FifoPath picture(temp / "picture.png");
    const FifoPath font(temp / "font.ttf");
    std::shared_ptr<ui::LoadedImage> image;
    QIcon icon;
    // Starting with "old" proves Load replaced the list with an empty one, not merely left it
    // alone.
    std::vector<std::string> families{"old"};
    // Each load must return under ReturnsWithoutAWriter, and every result must then be empty or
    // null.
    EXPECT_TRUE(picture.ReturnsWithoutAWriter([&] { image = ui::QtImageLoader().Load(picture.Path()); }));
    EXPECT_TRUE(picture.ReturnsWithoutAWriter([&] { icon = ui::QtImageLoader::ReadIcon(picture.Path()); }));
    EXPECT_TRUE(font.ReturnsWithoutAWriter([&] { families = ui::QtFonts::Load(font.Path()); }));
    EXPECT_EQ(image, nullptr);
    EXPECT_TRUE(icon.isNull());
    EXPECT_TRUE(families.empty());
}

TEST(QtFileDialogs, ProgramFiltersBecomeQtFilters)
{
    // A space is put before the parenthesis, ';' separators become spaces with the trailing one
    // dropped, an empty pattern becomes *, and a name that is only the pattern part stays as it
    // is.
    EXPECT_EQ(ui::QtFileDialogs::NameFilter({"Profile Files(*.json)", "*.json;"}), "Profile Files (*.json)");
    EXPECT_EQ(ui::QtFileDialogs::NameFilter({"Pictures", "*.png;*.jpg"}), "Pictures (*.png *.jpg)");
    EXPECT_EQ(ui::QtFileDialogs::NameFilter({"All", ""}), "All (*)");
    EXPECT_EQ(ui::QtFileDialogs::NameFilter({"(*.png)", "*.png"}), "(*.png)");
}

TEST(QtEventLoop, TasksTimersAndNestedRuns)
{
    ui::EventLoop& loop = uiqt::Platform().Loop();
    std::vector<int> order;
    int ticks = 0;
    ui::EventLoop::TimerId timer = 0;
    // timer is captured by reference, so the callback sees the id assigned after StartTimer
    // returns and stops itself on the third tick.
    timer = loop.StartTimer(5, [&] {
        if (++ticks == 3) {
            loop.StopTimer(timer);
            order.push_back(99);
        }
    });
    // Both tasks are queued before the loop runs, and they must run in posting order ahead of the
    // third tick's 99.
    std::thread worker([&] {
        loop.Post([&] { order.push_back(1); });
        loop.Post([&] { order.push_back(2); });
    });
    worker.join();
    // The test thread is the loop thread.
    EXPECT_FALSE(loop.IsLoopThread() == false);
    loop.RunUntil([&] { return ticks >= 3; });
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 99}));
    const uint64_t before = loop.NowMs();
    bool fired = false;
    auto once = loop.StartTimer(30, [&] { fired = true; });
    loop.RunUntil([&] { return fired; });
    loop.StopTimer(once);
    // 25 rather than 30 leaves room for rounding in NowMs.
    EXPECT_GE(loop.NowMs() - before, 25u);
}

} // namespace
