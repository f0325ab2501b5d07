// veltrane-skingen OUTPUT_DIR [--scale N]: draws the skin's generated images
// into OUTPUT_DIR (normally skin/). The output is committed; run this again
// after changing a drawing. --scale 2 renders the double-density set.

#include "tools/skingen/Backgrounds.h"
#include "tools/skingen/DeviceGlyphs.h"
#include "tools/skingen/KeyboardPicture.h"
#include "tools/skingen/MouseGlyphs.h"
#include "tools/skingen/HeadsetPicture.h"
#include "tools/skingen/MousePadPicture.h"
#include "tools/skingen/MousePicture.h"
#include "tools/skingen/LightingGlyphs.h"
#include "tools/skingen/MacroGlyphs.h"
#include "tools/skingen/Pictures.h"
#include "tools/skingen/PowerGlyphs.h"
#include "tools/skingen/ShootGlyphs.h"
#include "tools/skingen/SkinPainter.h"
#include "tools/skingen/SurroundPicture.h"
#include "tools/skingen/UpdateGlyphs.h"
#include "tools/skingen/WindowGlyphs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// One generated image: where it goes, its size in pixels at 1x, and the drawing that fills it.
// main multiplies width and height by the scale, so one entry serves every density.
struct SkinImage {
    std::string file;
    // Pixels at 1x. At --scale 2 a 24 x 24 entry becomes a 48 x 48 file.
    int width;  // at 1x
    int height;
    // Passed to BeginGlyph with the scaled pixel width. So common/logo.png (32 px, 64 units) and
    // icon/veltrane.png (256 px, 64 units) reuse the same 64-unit program icon at different sizes.
    qreal units; // the drawing's grid across the width
    // Called once, on a fresh painter over a transparent image, after BeginGlyph has set it up.
    std::function<void(QPainter&)> draw;
};

// Pairs a file stem with the glyph drawn for it. The selector's icons and the placeholder device
// pictures share this type.
struct DeviceIcon {
    const char* stem;
    skin::DeviceGlyph glyph;
};

// The selector's icons of each device kind: normal, selected, synchronised
// normal and synchronised selected.
constexpr DeviceIcon kDeviceIcons[] = {
    {"kb_device", skin::DeviceGlyph::Keyboard},          {"ms_device", skin::DeviceGlyph::Mouse},
    {"hard_mp_device", skin::DeviceGlyph::HardMousePad}, {"soft_mp_device", skin::DeviceGlyph::SoftMousePad},
    {"hd_device", skin::DeviceGlyph::Headset},           {"hub_device", skin::DeviceGlyph::Hub},
    {"unknow_device", skin::DeviceGlyph::Unknown},
};

// The device pages' pictures until each page draws its device.
constexpr DeviceIcon kDevicePictures[] = {
    {"keyboard", skin::DeviceGlyph::Keyboard},
};

// The frames of the settings window's busy ring.
constexpr int kBusyFrames = 8;

// Adds the settings window's update images. Check boxes are 16 px on a 16-unit grid, status icons
// and busy-ring frames are 24 px on the same 16 units (1.5 px per unit), the done mark is 20 px
// and the badge is 8 px.
void AddUpdateImages(std::vector<SkinImage>& images)
{
    using skin::CheckState;
    using skin::UpdateStatusIcon;
    // Each stem becomes common/update/<stem>.png drawn with the CheckState overload of
    // DrawCheckBox, which is distinct from the mouse page's two-flag overload.
    const std::pair<const char*, CheckState> checks[] = {
        {"check_normal", CheckState::Normal},     {"check_hot", CheckState::Hot},
        {"check_selected", CheckState::Selected}, {"check_disabled", CheckState::Disabled},
        {"check_selected_disabled", CheckState::SelectedDisabled}};
    // The state is captured by value, so each lambda keeps its own state after the loop ends.
    for (const auto& [stem, state] : checks)
        images.push_back({std::string("common/update/") + stem + ".png", 16, 16, 16,
                          [state](QPainter& p) { skin::DrawCheckBox(p, state); }});
    const std::pair<const char*, UpdateStatusIcon> icons[] = {{"status_available", UpdateStatusIcon::Available},
                                                              {"status_offline", UpdateStatusIcon::Offline},
                                                              {"status_latest", UpdateStatusIcon::Latest},
                                                              {"status_updating", UpdateStatusIcon::Updating}};
    for (const auto& [stem, icon] : icons)
        images.push_back({std::string("common/update/") + stem + ".png", 24, 24, 16,
                          [icon](QPainter& p) { skin::DrawUpdateStatusIcon(p, icon); }});
    images.push_back({"common/update/done.png", 20, 20, 16, skin::DrawDoneMark});
    // Writes ring_0.png to ring_7.png. Each frame receives its index and the frame count, so
    // changing kBusyFrames changes both the number of files and the step DrawBusyRing is given.
    for (int frame = 0; frame < kBusyFrames; ++frame)
        images.push_back({"common/update/ring_" + std::to_string(frame) + ".png", 24, 24, 16,
                          [frame](QPainter& p) { skin::DrawBusyRing(p, frame, kBusyFrames); }});
    // The badge goes into common/window, not common/update, even though it belongs to the update
    // set.
    images.push_back({"common/window/badge.png", 8, 8, 16, skin::DrawUpdateBadge});
}

// The mouse page: its picture with each button and LED, and its controls.
void AddMouseImages(std::vector<SkinImage>& images)
{
    namespace mouse = skin::mouse;
    // All of the mouse picture's images share this folder, which matches the paths that
    // PictureLayout writes into its XML.
    const std::string folder = "common/device/mouse/";
    // The body's file size is the panel size, while its drawing grid is the picture's full width
    // in picture units.
    images.push_back({folder + "body.png", mouse::kPanelWidth, mouse::kPanelHeight, mouse::kWidth, mouse::DrawBody});
    for (int key = 0; key < mouse::kKeys; ++key) {
        // The part's box was already scaled and rounded out to whole pixels, so the image is
        // exactly as large as the box the layout places it in.
        const QRect box = mouse::Key(key).box;
        // Dividing the box width by kScale gives the grid back in picture units, so each part
        // keeps the same pixels per unit as the body. DrawKeyHighlight then shifts the part's
        // top-left to the image origin.
        images.push_back({folder + "key_" + std::to_string(key) + ".png", box.width(), box.height(),
                          box.width() / mouse::kScale, [key](QPainter& p) { mouse::DrawKeyHighlight(p, key); }});
    }
    for (int led = 0; led < mouse::kLeds; ++led) {
        const QRect box = mouse::Led(led).box;
        images.push_back({folder + "led_" + std::to_string(led) + ".png", box.width(), box.height(),
                          box.width() / mouse::kScale, [led](QPainter& p) { mouse::DrawLedShape(p, led); }});
    }
    // The logo is drawn on a 24-unit grid squeezed into LogoBox's pixel size.
    images.push_back({folder + "logo.png", mouse::LogoBox().width(), mouse::LogoBox().height(), 24, mouse::DrawLogo});
    // Every dot uses one shared image. All DotBox boxes are 6 x 6, and DrawDot's 8-unit ellipse
    // fills the whole 8-unit grid.
    images.push_back({folder + "dot.png", mouse::DotBox(0).width(), mouse::DotBox(0).height(), 8, mouse::DrawDot});
    namespace pad = skin::mousepad;
    const std::string padFolder = "common/device/mousepad/";
    // The pad's kScale is 1.0, so below here each LED image's units equal its pixel width.
    images.push_back({padFolder + "body.png", pad::kPanelWidth, pad::kPanelHeight, pad::kWidth, pad::DrawBody});
    for (int led = 0; led < pad::kLeds; ++led) {
        const QRect box = pad::Led(led).box;
        images.push_back({padFolder + "led_" + std::to_string(led) + ".png", box.width(), box.height(),
                          box.width() / pad::kScale, [led](QPainter& p) { pad::DrawLedShape(p, led); }});
    }
    namespace headset = skin::headset;
    const std::string headsetFolder = "common/device/headset/";
    images.push_back({headsetFolder + "body.png", headset::kPanelWidth, headset::kPanelHeight, headset::kWidth,
                      headset::DrawBody});
    for (int led = 0; led < headset::kLeds; ++led) {
        const QRect box = headset::Led(led).box;
        images.push_back({headsetFolder + "led_" + std::to_string(led) + ".png", box.width(), box.height(),
                          box.width() / headset::kScale, [led](QPainter& p) { headset::DrawLedShape(p, led); }});
    }
    // The two slider styles differ only in fill colour, accent or secondary.
    images.push_back({"Control/SliderBar1_Thumb.png", 14, 14, 14, [](QPainter& p) { skin::DrawSliderThumb(p, skin::kAccent); }});
    images.push_back({"Control/SliderBar2_Thumb.png", 14, 14, 14, [](QPainter& p) { skin::DrawSliderThumb(p, skin::kSecondary); }});
    images.push_back({"common/mouse/check.png", 20, 20, 20, skin::DrawCheckMark});
    // Hot is passed only with the unselected state. The selected image is the same whether or not
    // the pointer is over it.
    images.push_back({"common/mouse/radio_off.png", 20, 20, 20, [](QPainter& p) { skin::DrawRadio(p, false, false); }});
    images.push_back({"common/mouse/radio_hot.png", 20, 20, 20, [](QPainter& p) { skin::DrawRadio(p, false, true); }});
    images.push_back({"common/mouse/radio_on.png", 20, 20, 20, [](QPainter& p) { skin::DrawRadio(p, true, false); }});
    // These boxes take two bools and so resolve to MouseGlyphs' DrawCheckBox.
    images.push_back({"common/mouse/box_off.png", 20, 20, 20, [](QPainter& p) { skin::DrawCheckBox(p, false, false); }});
    images.push_back({"common/mouse/box_hot.png", 20, 20, 20, [](QPainter& p) { skin::DrawCheckBox(p, false, true); }});
    images.push_back({"common/mouse/box_on.png", 20, 20, 20, [](QPainter& p) { skin::DrawCheckBox(p, true, false); }});
}

// The macro page: the recorder's and the editing buttons' glyphs, the marks
// of the action rows.
void AddMacroImages(std::vector<SkinImage>& images)
{
    using skin::MacroArrow;
    // Every macro glyph is 16 x 16 pixels on a 16-unit grid, one pixel per unit at 1x.
    const std::string folder = "common/macro/";
    images.push_back({folder + "record.png", 16, 16, 16, skin::DrawRecordGlyph});
    images.push_back({folder + "stop.png", 16, 16, 16, skin::DrawStopGlyph});
    // The stems "top" and "bottom" map to the arrows that end at a bar, not to plain Up and Down.
    const std::pair<const char*, MacroArrow> arrows[] = {
        {"up", MacroArrow::Up},       {"down", MacroArrow::Down},   {"left", MacroArrow::Left},
        {"right", MacroArrow::Right}, {"top", MacroArrow::ToTop}, {"bottom", MacroArrow::ToBottom}};
    for (const auto& [stem, arrow] : arrows)
        images.push_back({folder + stem + ".png", 16, 16, 16, [arrow](QPainter& p) { skin::DrawMacroArrow(p, arrow); }});
    images.push_back({folder + "edit.png", 16, 16, 16, skin::DrawPencilGlyph});
    images.push_back({folder + "delete.png", 16, 16, 16, skin::DrawDeleteGlyph});
    images.push_back({folder + "delete_all.png", 16, 16, 16, skin::DrawClearListGlyph});
    images.push_back({folder + "key.png", 16, 16, 16, skin::DrawKeyCapGlyph});
    images.push_back({folder + "mouse.png", 16, 16, 16, skin::DrawMouseGlyph});
    // true marks a press (down_mark), false a release (up_mark).
    images.push_back({folder + "down_mark.png", 16, 16, 16, [](QPainter& p) { skin::DrawPressMark(p, true); }});
    images.push_back({folder + "up_mark.png", 16, 16, 16, [](QPainter& p) { skin::DrawPressMark(p, false); }});
}

// The keyboard page: its plate, the caps in their states and the glow.
void AddKeyboardImages(std::vector<SkinImage>& images)
{
    namespace keyboard = skin::keyboard;
    using keyboard::CapState;
    // The keyboard picture's images live in this folder, and the layout's image paths must match
    // it.
    const std::string folder = "common/device/keyboard/";
    // kPanelWidth serves as both pixel width and grid, so the plate is drawn at one unit per pixel
    // at 1x.
    images.push_back({folder + "plate.png", keyboard::kPanelWidth, keyboard::kPanelHeight, keyboard::kPanelWidth,
                      keyboard::DrawPlate});
    const std::pair<const char*, CapState> caps[] = {{"cap.png", CapState::Normal},
                                                     {"cap_hot.png", CapState::Hot},
                                                     {"cap_pushed.png", CapState::Pushed},
                                                     {"cap_keyset.png", CapState::KeySet}};
    // Each cap state is its own kCapSize square image, drawn in full rather than as a highlight
    // over the plate.
    for (const auto& [file, state] : caps)
        images.push_back({folder + file, keyboard::kCapSize, keyboard::kCapSize, keyboard::kCapSize,
                          [state](QPainter& p) { keyboard::DrawCap(p, state); }});
    images.push_back({folder + "glow.png", keyboard::kCapSize, keyboard::kCapSize, keyboard::kCapSize,
                      keyboard::DrawGlow});
    using keyboard::CustomPick;
    // These custom-lighting picks go to common/light, not the keyboard folder, as 28 px squares.
    const std::pair<const char*, CustomPick> picks[] = {{"common/light/custom_bright.png", CustomPick::Bright},
                                                        {"common/light/custom_off.png", CustomPick::Off},
                                                        {"common/light/custom_selected.png", CustomPick::Frame}};
    for (const auto& [file, pick] : picks)
        images.push_back({file, 28, 28, 28, [pick](QPainter& p) { keyboard::DrawCustomPick(p, pick); }});
}

// The power widget's states and marks, and the selector's synchronisation
// switch.
void AddPowerImages(std::vector<SkinImage>& images)
{
    using skin::PowerState;
    using skin::PhoneType;
    // Power images go under power/ at the top of the output, not under common/.
    const std::pair<const char*, PowerState> states[] = {{"power/powered.png", PowerState::OnBattery},
                                                         {"power/powering.png", PowerState::Charging},
                                                         {"power/wuxian_powering.png", PowerState::ChargingWireless},
                                                         {"power/power.png", PowerState::OnCable}};
    for (const auto& [file, state] : states)
        images.push_back({file, 16, 16, 16, [state](QPainter& p) { skin::DrawPowerState(p, state); }});
    const std::pair<const char*, PhoneType> phones[] = {{"power/Phone_type_iphone.png", PhoneType::Iphone},
                                                        {"power/Phone_type_samsung.png", PhoneType::Samsung},
                                                        {"power/Phone_type_other.png", PhoneType::Other},
                                                        {"power/Phone_type_no_device.png", PhoneType::NoDevice}};
    for (const auto& [file, type] : phones)
        images.push_back({file, 16, 16, 16, [type](QPainter& p) { skin::DrawPhoneType(p, type); }});
    images.push_back({"power/wuxian_logo.png", 16, 16, 16, skin::DrawWirelessMark});
    // The synchronisation switch is 14 px on a 16-unit grid, slightly below one pixel per unit.
    images.push_back({"common/device_ico/synchro_off.png", 14, 14, 16,
                      [](QPainter& p) { skin::DrawSynchroSwitch(p, false); }});
    images.push_back({"common/device_ico/synchro_on.png", 14, 14, 16,
                      [](QPainter& p) { skin::DrawSynchroSwitch(p, true); }});
}

// Builds the full list in a fixed order. main writes it in that order, so if two entries share a
// file, the later one's image is the one left on disk.
std::vector<SkinImage> AllImages()
{
    // Fixed entries whose draw functions need no arguments, or whose colour is bound in a
    // captureless lambda.
    std::vector<SkinImage> images = {
    {"common/window/close.png", 16, 16, 16, skin::DrawCloseGlyph},
    {"common/window/min.png", 16, 16, 16, skin::DrawMinimiseGlyph},
    {"common/window/max.png", 16, 16, 16, skin::DrawMaximiseGlyph},
    {"common/window/restore.png", 16, 16, 16, skin::DrawRestoreGlyph},
    {"common/window/skin.png", 16, 16, 16, skin::DrawSkinGlyph},
    {"common/window/set.png", 16, 16, 16, skin::DrawSettingsGlyph},
    {"common/window/light.png", 16, 16, 16, skin::DrawLightGlyph},
    {"common/profile/expand.png", 16, 16, 16, skin::DrawChevronDownGlyph},
    {"common/profile/collapse.png", 16, 16, 16, skin::DrawChevronUpGlyph},
    {"common/logo.png", 32, 32, 64, skin::DrawProgramIcon},
    {"common/nodevice.png", 200, 120, 200, skin::DrawNoDevicePicture},
    {"icon/veltrane.png", 256, 256, 64, skin::DrawProgramIcon},
    {"icon/veltrane_tray.png", 32, 32, 64, skin::DrawProgramIcon},
    {"common/light/slider_track.png", 16, 32, 16, [](QPainter& p) { skin::DrawSliderBand(p, skin::kBorder); }},
    {"common/headset/surround.png", 360, 240, 360, skin::DrawSurroundPicture},
    {"common/headset/eq_track.png", 32, 16, 32, [](QPainter& p) { skin::DrawUprightSliderBand(p, skin::kBorder); }},
    {"common/headset/eq_fill.png", 32, 16, 32, [](QPainter& p) { skin::DrawUprightSliderBand(p, skin::kAccent); }},
    {"common/headset/eq_fill_disabled.png", 32, 16, 32,
     [](QPainter& p) { skin::DrawUprightSliderBand(p, skin::kDisabled); }},
    {"common/light/slider_fill.png", 16, 32, 16, [](QPainter& p) { skin::DrawSliderBand(p, skin::kAccent); }},
    {"common/light/slider_fill_disabled.png", 16, 32, 16,
     [](QPainter& p) { skin::DrawSliderBand(p, skin::kDisabled); }},
    {"common/base1.png", 112, 28, 112, skin::DrawSevenColourBand},
    {"common/light/swatch_ring.png", 24, 24, 24, skin::DrawSwatchRing},
    };
    // Buttons that cannot be used now show the glyph dimmed.
    const auto dimmed = [](void (*draw)(QPainter&)) {
        // The helper takes a plain function pointer, so only captureless draw functions can be
        // dimmed. The opacity set here stays inside this image's painter, because main makes a new
        // painter for each image.
        return [draw](QPainter& p) {
            p.setOpacity(0.35);
            draw(p);
        };
    };
    // Enabled and disabled chevrons use the same drawing; the disabled ones are only dimmed.
    images.push_back({"common/window/prev.png", 16, 16, 16, skin::DrawChevronLeftGlyph});
    images.push_back({"common/window/next.png", 16, 16, 16, skin::DrawChevronRightGlyph});
    images.push_back({"common/window/prev_disabled.png", 16, 16, 16, dimmed(skin::DrawChevronLeftGlyph)});
    images.push_back({"common/window/next_disabled.png", 16, 16, 16, dimmed(skin::DrawChevronRightGlyph)});
    images.push_back({"common/skin/reset.png", 16, 16, 16, skin::DrawResetGlyph});
    // Writes gun_0.png to gun_3.png, each 200 x 80 and drawn on a 200-unit grid.
    for (int gun = 0; gun < 4; ++gun)
        images.push_back({"common/shoot/gun_" + std::to_string(gun) + ".png", 200, 80, 200,
                          [gun](QPainter& p) { skin::DrawGunPicture(p, gun); }});
    images.push_back({"common/skin/picture.png", 16, 16, 16, skin::DrawPictureGlyph});
    // The backgrounds, at the main window's working size: the default, then
    // the chooser's others.
    for (int which = 0; which < skin::kBackgroundCount; ++which)
        images.push_back({which == 0 ? std::string("common/background.png")
                                     : "common/skin/background_" + std::to_string(which) + ".png",
                          1000, 640, 1000, [which](QPainter& p) { skin::DrawBackground(p, which); }});
    // Each device kind gives four files, for example kb_device_normal, _selected, _synchro_normal
    // and _synchro_selected. With seven kinds that makes 28 images, and the two flags are passed
    // as (selected, synchronised).
    for (const DeviceIcon& icon : kDeviceIcons) {
        const std::string base = std::string("common/device_ico/") + icon.stem;
        // The glyph is copied out so the lambdas capture a value, not a reference to the table
        // entry.
        const skin::DeviceGlyph glyph = icon.glyph;
        images.push_back({base + "_normal.png", 32, 32, 32,
                          [glyph](QPainter& p) { skin::DrawDeviceEntryIcon(p, glyph, false, false); }});
        images.push_back({base + "_selected.png", 32, 32, 32,
                          [glyph](QPainter& p) { skin::DrawDeviceEntryIcon(p, glyph, true, false); }});
        images.push_back({base + "_synchro_normal.png", 32, 32, 32,
                          [glyph](QPainter& p) { skin::DrawDeviceEntryIcon(p, glyph, false, true); }});
        images.push_back({base + "_synchro_selected.png", 32, 32, 32,
                          [glyph](QPainter& p) { skin::DrawDeviceEntryIcon(p, glyph, true, true); }});
    }
    // The helpers append after the fixed entries, keeping the list's order stable between runs.
    AddUpdateImages(images);
    // Placeholder device pictures: 240 px on a 32-unit grid in the secondary colour. Only the
    // keyboard is listed.
    for (const DeviceIcon& picture : kDevicePictures) {
        const skin::DeviceGlyph glyph = picture.glyph;
        images.push_back({std::string("common/device/") + picture.stem + ".png", 240, 240, 32,
                          [glyph](QPainter& p) { skin::DrawDeviceGlyph(p, glyph, skin::kSecondary); }});
    }
    AddMouseImages(images);
    AddKeyboardImages(images);
    AddPowerImages(images);
    AddMacroImages(images);
    return images;
}

QString OutputName(const std::string& file, int scale)
{
    QString name = QString::fromStdString(file);
    // The "@Nx" suffix goes before the last dot, so folder names containing dots are not touched.
    if (scale != 1)
        name.insert(name.lastIndexOf('.'), QString("@%1x").arg(scale));
    return name;
}

} // namespace

int main(int argc, char** argv)
{
    // The first argument must be the output folder. Anything starting with '-' is refused, so a
    // flag is never taken as a folder. Bad usage exits with status 2.
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: veltrane-skingen OUTPUT_DIR [--scale N]\n");
        return 2;
    }
    int scale = 1;
    // --scale is read only when exactly four arguments are given; in any other case extra
    // arguments are ignored and the scale stays 1. atoi gives 0 for text that is not a number, and
    // max clamps that, and any negative value, up to 1.
    if (argc == 4 && std::strcmp(argv[2], "--scale") == 0)
        scale = std::max(1, std::atoi(argv[3]));

    // The platform must be set before QGuiApplication is built, so the run needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The folder argument is decoded with the local 8-bit encoding, matching how the shell passed
    // it.
    const QDir output(QString::fromLocal8Bit(argv[1]));

    for (const SkinImage& image : AllImages()) {
        // The pixel size is scaled here, while units stay as listed, so at scale 2 the same
        // drawing fills twice as many pixels.
        QImage pixels(image.width * scale, image.height * scale, QImage::Format_ARGB32_Premultiplied);
        // A new QImage's pixels are not initialised, so it is cleared to transparent before any
        // drawing.
        pixels.fill(Qt::transparent);
        QPainter painter(&pixels);
        // BeginGlyph receives the scaled pixel width and the unit count, which lets every draw
        // function work in its own grid units.
        skin::BeginGlyph(painter, image.width * scale, image.units);
        image.draw(painter);
        // The painter is ended before saving, so the image is no longer being painted when it is
        // written.
        painter.end();

        const QString path = output.filePath(OutputName(image.file, scale));
        // Creates the image's subfolders, for example common/device/mouse, under the output
        // folder.
        QDir().mkpath(QFileInfo(path).path());
        // The first file that cannot be written stops the run with status 1. Files already written
        // stay on disk.
        if (!pixels.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    // The pictures' layouts follow their shapes; they are the same at every scale.
    if (scale == 1) {
        // Each layout is written from the same shape functions that drew the images, so the boxes
        // in the XML match the images' sizes. These paths get no mkpath, so XML/DeviceXml must
        // already exist under the output folder, or the run stops with status 1.
        const std::pair<const char*, std::string> layouts[] = {
            {"XML/DeviceXml/MousePicture.xml", skin::mouse::PictureLayout()},
            {"XML/DeviceXml/KeyboardPicture.xml", skin::keyboard::PictureLayout()},
            {"XML/DeviceXml/MousePadPicture.xml", skin::mousepad::PictureLayout()},
            {"XML/DeviceXml/HeadsetPicture.xml", skin::headset::PictureLayout()}};
        for (const auto& [file, text] : layouts) {
            QFile layout(output.filePath(file));
            // Truncate keeps a shorter layout from leaving the tail of an older file behind. A
            // short write counts as a failure, just like a failed open.
            if (!layout.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                layout.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(layout.fileName()));
                return 1;
            }
        }
    }
    // Every image and layout was written.
    return 0;
}
