// Every layout in every language, offscreen with the fonts the program
// uses: a one-line text must fit its control (an ellipsis is for names users
// type, never for the interface's own texts), a wrapped one its height; and
// each interface face resolves to the family the program depends on.

#include "app/ApplicationFonts.h"
#include "app/ControlClassTable.h"
#include "app/InterfaceFonts.h"
#include "app/LanguageConfig.h"
#include "app/ProgramTexts.h"
#include "app/widgets/CCircleProgressUI.h"
#include "app/widgets/CDeviceKeyButtonUI.h"
#include "base/AppFolders.h"
#include "tests/support/CaseName.h"
#include "ui/Container.h"
#include "ui/ControlFactory.h"
#include "ui/LayoutBuilder.h"
#include "ui/PaintManager.h"
#include "ui/ResourceManager.h"
#include "ui/qt/QtCanvas.h"
#include "ui/qt/QtFonts.h"
#include "ui/qt/QtPlatform.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace {

// The Qt platform, the program's fonts and faces, for the whole process.
void StartQt()
{
    // Kept static so they outlive the platform object that is built from them.
    static int argc = 1;
    static char name[] = "app_render_tests";
    static char* argv[] = {name, nullptr};
    // A static local's initialiser runs once per process, so every test can call StartQt and share
    // one platform. The platform is never deleted.
    static ui::QtPlatform* platform = [] {
        // Must be set before the platform is constructed. The final argument 1 overwrites any
        // value already in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto* made = new ui::QtPlatform(argc, argv);
        // Static so the loaded fonts stay registered for the whole process. The loader returns the
        // id that QtFonts::Load fills in, or -1 if Load leaves it untouched.
        static ApplicationFonts fonts(
            ProgramFolder(), [](const std::string& path) { int id = -1; ui::QtFonts::Load(path, &id); return id; },
            ui::QtFonts::Remove);
        // Registers each interface face name with its families, so a QFont asking for the face
        // resolves to one of them.
        for (const InterfaceFonts::FaceFamilies& row : InterfaceFonts::FaceSubstitutes())
            ui::QtFonts::SetSubstitutes(std::string(row.face), row.families);
        return made;
    }();
    (void)platform;
}

TEST(InterfaceFaces, ResolveToTheNotoFamilies)
{
    StartQt();
    const std::map<std::string, std::string> resolved = {
        {"汉仪菱心体简", "Noto Sans CJK SC"},
        {"Noto Sans CJK TC Regular", "Noto Sans CJK TC"},
        {"Verdana Unicode MS", "Noto Sans"},
        {"Noto Sans Thai", "Noto Sans Thai"},
    };
    for (const auto& [face, family] : resolved)
        EXPECT_EQ(QFontInfo(QFont(QString::fromStdString(face))).family().toStdString(), family) << face;
    // The faces chosen for languages 0, 2, 5 and 15 must each be one of the four checked above.
    for (int index : {0, 2, 5, 15})
        EXPECT_TRUE(resolved.contains(InterfaceFonts::FaceForLanguage(index)));

    // Kana and Hangul in the Latin face come from the Japanese CJK family.
    for (const char* text : {"プロファイル", "프로필"}) {
        // The Latin face resolves to Noto Sans, and the test expects the kana and Hangul glyphs to
        // come from Noto Sans CJK JP for every run.
        QTextLayout layout(QString::fromUtf8(text), QFont("Verdana Unicode MS"));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        ASSERT_FALSE(runs.isEmpty());
        for (const QGlyphRun& run : runs)
            EXPECT_EQ(run.rawFont().familyName().toStdString(), "Noto Sans CJK JP") << text;
    }
}

TEST(CircleProgressPixels, AQuarterRingFromTheBottomClockwise)
{
    StartQt();
    ui::PaintManager manager;
    auto* ring = new CCircleProgressUI;
    ring->SetBkColor(0xFF242832);
    ring->SetForeColor(0xFF0099FF);
    // Per the test's name, 25 sweeps a quarter of the ring.
    ring->SetValue(25);
    manager.AttachRoot(ring);
    manager.SetClientSize({100, 100});
    manager.UpdateLayout();
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ui::QtCanvas canvas(painter);
    manager.Paint(canvas, {0, 0, 100, 100});
    painter.end();
    // Angles from the centre, clockwise from the right; the ring 10 pixels wide.
    auto at = [&](double degrees) {
        // Samples at radius 45 from the centre (50,50). Because y grows downward, 90° points
        // straight down. For example, at(135) gives cos = sin magnitude 0.707, so 45·0.707 = 31.8
        // truncates to 31 and the sample is pixel (19, 81), bottom left. The quarter from the
        // bottom runs clockwise through 100° and 135° to 180°, while 45° and 270° stay unswept.
        const double radians = degrees * M_PI / 180;
        return image.pixel(50 + static_cast<int>(45 * std::cos(radians)), 50 + static_cast<int>(45 * std::sin(radians)));
    };
    EXPECT_EQ(at(135), qRgb(0x00, 0x99, 0xFF)) << "bottom left: swept";
    EXPECT_EQ(at(100), qRgb(0x00, 0x99, 0xFF));
    EXPECT_EQ(at(45), qRgb(0x24, 0x28, 0x32)) << "bottom right: not yet";
    EXPECT_EQ(at(270), qRgb(0x24, 0x28, 0x32));
    EXPECT_EQ(image.pixel(50, 50), qRgb(0xFF, 0xFF, 0xFF)) << "the middle";
    // The image starts transparent, so a corner beyond the ring keeps alpha 0.
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0) << "outside the ring";
    // No anti-aliasing: every pixel is one of the three colours or empty.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const QRgb pixel = image.pixel(x, y);
            // ASSERT stops at the first stray pixel instead of reporting up to ten thousand.
            ASSERT_TRUE(qAlpha(pixel) == 0 || pixel == qRgb(0x00, 0x99, 0xFF) || pixel == qRgb(0x24, 0x28, 0x32) ||
                        pixel == qRgb(0xFF, 0xFF, 0xFF))
                << x << "," << y;
        }
}

// The keyboard's shipped picture drawn offscreen: a lit key glows in its
// colour at its intensity, over its own cap only, and again in the same
// colour when drawn a second time (from the kept tinted glow).
TEST(KeyboardPicturePixels, ALitKeyGlowsInItsColourOverItsCapOnly)
{
    StartQt();
    ui::ResourceManager& resources = ui::ResourceManager::Instance();
    // Clears any resources an earlier test left behind. The end of the test does the same again.
    resources.Reset();
    resources.SetSkinFolder(std::string(VELTRANE_SOURCE_DIR) + "/skin/");
    resources.LoadResourceIndex("res.xml");
    RegisterControlClasses();
    ui::PaintManager manager;
    ui::LayoutBuilder builder;
    ui::Control* root = builder.Build("XML\\DeviceXml\\KeyboardPicture.xml", &manager);
    ASSERT_NE(root, nullptr);
    manager.AttachRoot(root);
    // The picture has no initial size of its own here, so its root's fixed size is used.
    const ui::Size size{root->GetFixedWidth(), root->GetFixedHeight()};
    manager.SetClientSize(size);
    manager.UpdateLayout();
    const auto render = [&] {
        QImage image(size.cx, size.cy, QImage::Format_ARGB32);
        // Each render starts from the same black background, so sums from different renders can be
        // compared directly.
        image.fill(Qt::black);
        QPainter painter(&image);
        ui::QtCanvas canvas(painter);
        manager.Paint(canvas, {0, 0, size.cx, size.cy});
        return image;
    };
    // Summed colour over a key's place.
    const auto sums = [](const QImage& image, const ui::Rect& box) {
        std::array<int64_t, 3> sum{};
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const QRgb pixel = image.pixel(x, y);
                sum[0] += qRed(pixel);
                sum[1] += qGreen(pixel);
                sum[2] += qBlue(pixel);
            }
        return sum;
    };
    auto* lit = dynamic_cast<CDeviceKeyButtonUI*>(manager.FindControl("light_64"));
    auto* dim = dynamic_cast<CDeviceKeyButtonUI*>(manager.FindControl("light_65"));
    ASSERT_TRUE(lit && dim);
    const ui::Rect litBox = lit->GetPos();
    const ui::Rect dimBox = dim->GetPos();
    const ui::Rect awayBox = manager.FindControl("light_0")->GetPos();
    // Rendered before any key is lit, as the baseline for every comparison below.
    const QImage dark = render();

    lit->ShowLight(0xFF0000, 255, true);
    dim->ShowLight(0xFF0000, 0, true);
    // Marks the whole client area dirty, so the next Paint redraws the changed keys.
    manager.Invalidate({0, 0, size.cx, size.cy});
    const QImage first = render();
    const QImage second = render();
    const auto darkSums = sums(dark, litBox);
    const auto litSums = sums(first, litBox);
    // At least 20 fully red pixels' worth more red than the dark baseline.
    EXPECT_GT(litSums[0], darkSums[0] + 20 * 255) << "red glows round the key";
    // Green and blue must not rise, so the glow is pure red.
    EXPECT_LE(litSums[1], darkSums[1]);
    EXPECT_LE(litSums[2], darkSums[2]);
    EXPECT_EQ(sums(first, dimBox), sums(dark, dimBox)) << "intensity 0 shows nothing";
    // A key far away is unchanged, which shows the glow stays over the lit cap.
    EXPECT_EQ(sums(first, awayBox), sums(dark, awayBox));
    // Drawing again without a change must give the identical image.
    EXPECT_EQ(first, second);

    // Half the intensity, half the glow.
    lit->ShowLight(0xFF0000, 128, true);
    const auto halfSums = sums(render(), litBox);
    EXPECT_GT(halfSums[0], darkSums[0]);
    // More than the dark baseline, but less than three quarters of the full intensity's increase.
    EXPECT_LT(halfSums[0] - darkSums[0], (litSums[0] - darkSums[0]) * 3 / 4);
    // Detaches the root before the resources and control classes it depends on are cleared.
    manager.AttachRoot(nullptr);
    resources.Reset();
    ui::ControlFactory::Instance().Clear();
}

struct LanguageCase {
    std::string name;
    int index;
    friend void PrintTo(const LanguageCase& row, std::ostream* out) { *out << row.name; }
};

std::vector<LanguageCase> Languages()
{
    std::vector<LanguageCase> cases;
    for (int i = 0;; ++i) {
        // Same listing as the config order: it stops at the first index without an entry.
        const auto entry = LanguageConfig::Entry(std::string(VELTRANE_SOURCE_DIR) + "/DefaultData/Language.config", i);
        if (!entry)
            return cases;
        cases.push_back({std::filesystem::path(entry->file).stem().string(), i});
    }
}

// Every layout file of the skin, relative to it.
std::vector<std::string> Layouts()
{
    const std::filesystem::path skin = std::string(VELTRANE_SOURCE_DIR) + "/skin";
    std::vector<std::string> layouts;
    for (const auto& file : std::filesystem::recursive_directory_iterator(skin)) {
        const std::string name = file.path().filename().string();
        if (file.path().extension() == ".xml" && !name.starts_with("lan_") && name != "res.xml")
            layouts.push_back(std::filesystem::relative(file.path(), skin).string());
    }
    // Sorted so the layouts are checked in the same order on every filesystem.
    std::sort(layouts.begin(), layouts.end());
    return layouts;
}

// Texts the program puts into controls of the layouts, beside their own.
std::vector<std::string> ProgramTextsOf(const ui::Control& control)
{
    // Some controls are filled by the program at run time, so the widest texts they can show are
    // checked along with their layout text.
    const std::string& name = control.GetName();
    ui::ResourceManager& resources = ui::ResourceManager::Instance();
    if (name == "control_light_status")
        return {resources.Translate("控制灯光"), resources.Translate("不控制灯光")};
    // The power widget's widest level.
    if (name == "device_power_value")
        return {"100%"};
    if (name == "software_ver_label")
        return {resources.Translate("software_rev_text") + "V0102"};
    if (name == "MessageText") {
        std::vector<std::string> messages;
        // Every program message that a message box can show.
        for (std::string_view id : kProgramTextIds)
            if (id.starts_with("message_text_"))
                messages.push_back(resources.Translate(id));
        return messages;
    }
    return {};
}

class LayoutTexts : public ::testing::TestWithParam<LanguageCase> {
protected:
    void SetUp() override
    {
        StartQt();
        ui::ResourceManager& resources = ui::ResourceManager::Instance();
        resources.Reset();
        resources.SetSkinFolder(std::string(VELTRANE_SOURCE_DIR) + "/skin/");
        resources.LoadResourceIndex("res.xml");
        RegisterControlClasses();
    }
    void TearDown() override
    {
        ui::ResourceManager::Instance().Reset();
        ui::ControlFactory::Instance().Clear();
        // Drops the shared fonts, so one language's faces do not carry over into the next case.
        ui::PaintManager::RemoveAllSharedFonts();
    }

    // Lays the layout out at its own size and checks every text of it.
    void Check(const std::string& layout, const std::string& face)
    {
        ui::PaintManager manager;
        // Applies the face for this case's language before the layout is built, so the controls
        // measure with it.
        InterfaceFonts::Apply(manager, face);
        ui::LayoutBuilder builder;
        // The device pages' root classes: plain containers are enough here.
        builder.SetUnknownTagHandler([](std::string_view) -> ui::Control* { return new ui::Container; });
        ui::Control* root = builder.Build(layout, &manager);
        ASSERT_NE(root, nullptr) << layout;
        manager.AttachRoot(root);
        // Falls back to the root's fixed size, and then to 1000×575, when the layout gives no
        // initial size.
        ui::Size size = manager.GetInitSize();
        if (size.cx <= 0 || size.cy <= 0)
            size = {root->GetFixedWidth() > 0 ? root->GetFixedWidth() : 1000,
                    root->GetFixedHeight() > 0 ? root->GetFixedHeight() : 575};
        manager.SetClientSize(size);
        manager.UpdateLayout();
        // Returning false makes FindIf keep going, so every control in the tree is checked.
        root->FindIf([&](ui::Control* control) {
            std::vector<std::string> texts = ProgramTextsOf(*control);
            if (const std::string own = control->GetText(); !own.empty())
                texts.push_back(own);
            for (const std::string& text : texts)
                CheckText(layout, *control, manager, text);
            return false;
        });
    }

    void CheckText(const std::string& layout, const ui::Control& control, const ui::PaintManager& manager,
                   const std::string& text)
    {
        // The text box is the position shrunk by the scaled text padding. Controls with no room
        // left are skipped.
        const ui::Rect box = control.GetPos().Deflate(control.Scale(control.GetTextPadding()));
        if (box.Width() <= 0 || box.Height() <= 0)
            return;
        const QFontMetrics metrics(ui::QtFonts::ToQFont(manager.GetFont(control.GetFont())));
        const QString shown = QString::fromStdString(text);
        const unsigned style = control.GetTextStyle();
        const std::string where = layout + ": " + control.GetName() + " \"" + text + "\"";
        if (style & ui::TextStyle::WordBreak) {
            // The tall rectangle leaves the height unbounded, so the result is the height the
            // wrapped text really needs.
            const QRect needed = metrics.boundingRect(QRect(0, 0, box.Width(), 100000), Qt::TextWordWrap, shown);
            EXPECT_LE(needed.height(), box.Height()) << where << " wraps to more lines than fit";
        } else {
            // A one-line text must fit within its own width.
            EXPECT_LE(metrics.horizontalAdvance(shown), box.Width()) << where << " is wider than its control";
        }
    }
};

TEST_P(LayoutTexts, FitTheirControls)
{
    const LanguageEntry entry =
        *LanguageConfig::Entry(std::string(VELTRANE_SOURCE_DIR) + "/DefaultData/Language.config", GetParam().index);
    ui::ResourceManager& resources = ui::ResourceManager::Instance();
    // The fallback file is loaded as well, for any id the language lacks.
    ASSERT_TRUE(resources.LoadLanguage(entry.file));
    resources.LoadFallbackLanguage(LanguageConfig::kFallbackFile);
    // Every layout is checked with the face chosen for this language's index.
    for (const std::string& layout : Layouts())
        Check(layout, InterfaceFonts::FaceForLanguage(GetParam().index));
}

// One case per language file, named by its stem.
INSTANTIATE_TEST_SUITE_P(Skin, LayoutTexts, ::testing::ValuesIn(Languages()), CaseName());

} // namespace
