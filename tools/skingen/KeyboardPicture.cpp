#include "tools/skingen/KeyboardPicture.h"

#include "keys/KeyFunctionText.h"
#include "models/keyboard/KeyboardKeyTable.h"
#include "tools/skingen/SkinPainter.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <cmath>
#include <sstream>
#include <string_view>
#include <utility>

namespace skin::keyboard {

namespace {

// Quarters of a key width in pixels, and where the key area starts, so the
// 96 x 29 quarter board sits centred on the plate.
constexpr double kQuarter = 6.5;
constexpr double kLeft = (kPanelWidth - KeyboardKeyTable::kBoardWidth * kQuarter) / 2;
constexpr double kTop = (kPanelHeight - KeyboardKeyTable::kBoardHeight * kQuarter) / 2;

int Px(double quarters, double origin)
{
    return static_cast<int>(std::lround(origin + quarters * kQuarter));
}

// The caps whose name does not fit them show a short name of their own
// (the tooltip keeps the whole name).
constexpr std::pair<std::string_view, std::string_view> kShortLegends[] = {
    {"keyboard_key_Print Scr", "keyboard_legend_PrtSc"},
    {"keyboard_key_Scroll Lock", "keyboard_legend_ScrLk"},
    {"keyboard_key_LShift", "keyboard_legend_Shift"},
    {"keyboard_key_RShift", "keyboard_legend_Shift"},
    {"keyboard_key_LCtrl", "keyboard_legend_Ctrl"},
    {"keyboard_key_RCtrl", "keyboard_legend_Ctrl"},
    {"keyboard_key_LAlt", "keyboard_legend_Alt"},
    {"keyboard_key_RAlt", "keyboard_legend_Alt"},
    {"keyboard_key_LWin", "keyboard_legend_Win"},
    {"keyboard_key_Caplk", "keyboard_legend_Caps"},
    {"keyboard_key_BackSpace", "keyboard_legend_Back"},
    {"keyboard_key_Space", "keyboard_legend_Space"},
    {"keyboard_key_Pause", "keyboard_legend_Pause"},
    {"keyboard_key_App", "keyboard_legend_Menu"},
    {"keyboard_key_Home", "keyboard_legend_Home"},
    {"keyboard_key_Insert", "keyboard_legend_Ins"},
    {"keyboard_key_Page Up", "keyboard_legend_PgUp"},
    {"keyboard_key_Delete", "keyboard_legend_Del"},
    {"keyboard_key_Page Down", "keyboard_legend_PgDn"},
    {"keyboard_key_Right", "keyboard_legend_Right"},
    {"keyboard_key_Left", "keyboard_legend_Left"},
    {"keyboard_key_Down", "keyboard_legend_Down"},
    {"keyboard_key_Up", "keyboard_legend_Up"},
    {"keyboard_key_Num Lock", "keyboard_legend_NumLk"},
    {"keyboard_key_Num /", "keyboard_legend_NumDiv"},
    {"keyboard_key_Num *", "keyboard_legend_NumMul"},
    {"keyboard_key_Num -", "keyboard_legend_NumSub"},
    {"keyboard_key_Num +", "keyboard_legend_NumAdd"},
    {"keyboard_key_Num Enter", "keyboard_legend_NumEnter"},
    {"keyboard_key_Num 1", "keyboard_legend_Num1"},
    {"keyboard_key_Num 2", "keyboard_legend_Num2"},
    {"keyboard_key_Num 3", "keyboard_legend_Num3"},
    {"keyboard_key_Num 4", "keyboard_legend_Num4"},
    {"keyboard_key_Num 5", "keyboard_legend_Num5"},
    {"keyboard_key_Num 6", "keyboard_legend_Num6"},
    {"keyboard_key_Num 7", "keyboard_legend_Num7"},
    {"keyboard_key_Num 8", "keyboard_legend_Num8"},
    {"keyboard_key_Num 9", "keyboard_legend_Num9"},
    {"keyboard_key_Num 0", "keyboard_legend_Num0"},
    {"keyboard_key_Decimal", "keyboard_legend_NumDot"},
    {"media_play", "keyboard_legend_Play"},
    {"media_stop", "keyboard_legend_Stop"},
    {"media_prev", "keyboard_legend_Prev"},
    {"media_next", "keyboard_legend_Next"},
    {"media_mail", "keyboard_legend_Mail"},
    {"web_text", "keyboard_legend_Web"},
    {"web_search", "keyboard_legend_Find"},
    {"media_mypc", "keyboard_legend_PC"},
    {"media_calc", "keyboard_legend_Calc"},
    {"media_mute", "keyboard_legend_Mute"},
    {"media_vol_sub", "keyboard_legend_VolDown"},
    {"media_vol_add", "keyboard_legend_VolUp"},
    {"keyboard_key_GM", "keyboard_legend_Game"},
    {"keyboard_key_K45", "keyboard_legend_K45"},
    {"keyboard_key_K42", "keyboard_legend_K42"},
};

// The language text naming the key's factory function.
std::string NameId(int key)
{
    const KeyboardKeyRow& row = KeyboardKeyTable::kRows[static_cast<size_t>(key)];
    // The macro keys M1 to M5 name themselves by their number.
    if (row.type == 0xD0 && row.param1 == 0xA2)
        return "keyboard_key_M" + std::to_string(row.param2);
    KeyAssignment assignment;
    assignment.type = row.type;
    assignment.param1 = row.param1;
    assignment.param2 = row.param2;
    const auto text = DescribeKeyFunction(assignment, KeyTooltipPage::Keyboard, {});
    return text && !text->keys.empty() ? std::string(text->keys.front()) : std::string();
}

std::string LegendId(const std::string& nameId)
{
    for (const auto& [name, legend] : kShortLegends)
        if (name == nameId)
            return std::string(legend);
    return nameId;
}

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Image(const char* file)
{
    return std::string("file='common/device/keyboard/") + file + "' corner='" + std::to_string(kCapCorner) + "," +
           std::to_string(kCapCorner) + "," + std::to_string(kCapCorner) + "," + std::to_string(kCapCorner) + "'";
}

} // namespace

QRect KeyBox(int key)
{
    if (!KeyboardKeyTable::HasPlace(key))
        return {};
    const KeyboardKeyRow& row = KeyboardKeyTable::kRows[static_cast<size_t>(key)];
    const int left = Px(row.x, kLeft) + 1;
    const int top = Px(row.y, kTop) + 1;
    const int right = Px(row.x + row.width, kLeft) - 1;
    const int bottom = Px(row.y + row.height, kTop) - 1;
    return {left, top, right - left, bottom - top};
}

void DrawPlate(QPainter& painter)
{
    const QRectF plate(1, 1, kPanelWidth - 2, kPanelHeight - 2);
    painter.setPen(QPen(kBorder, 1.5));
    painter.setBrush(QColor(0x16, 0x19, 0x1F));
    painter.drawRoundedRect(plate, 10, 10);
    // The key well: a slightly deeper area under the keys.
    const QRectF well(kLeft - 4, kTop - 4, KeyboardKeyTable::kBoardWidth * kQuarter + 8,
                      KeyboardKeyTable::kBoardHeight * kQuarter + 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x0F, 0x11, 0x15));
    painter.drawRoundedRect(well, 6, 6);
}

void DrawCap(QPainter& painter, CapState state)
{
    const QRectF cap(0.5, 0.5, kCapSize - 1, kCapSize - 1);
    QColor face(0x26, 0x2A, 0x34);
    QColor edge(0x34, 0x3A, 0x47);
    if (state == CapState::Hot)
        face = QColor(0x30, 0x35, 0x42);
    if (state == CapState::Pushed)
        face = QColor(0x1E, 0x22, 0x2A);
    if (state == CapState::KeySet)
        edge = kAccent;
    painter.setPen(QPen(edge, state == CapState::KeySet ? 2 : 1));
    painter.setBrush(face);
    painter.drawRoundedRect(cap, 4, 4);
    // A lighter top edge makes the cap read as raised.
    if (state != CapState::Pushed) {
        painter.setPen(QPen(QColor(0x40, 0x46, 0x55), 1));
        painter.drawLine(QPointF(4, 1.5), QPointF(kCapSize - 4, 1.5));
    }
}

void DrawGlow(QPainter& painter)
{
    // A white rim fading inwards; the centre stays clear so the legend reads.
    for (int ring = 0; ring < 4; ++ring) {
        QColor white(255, 255, 255, 230 - ring * 60);
        painter.setPen(QPen(white, 1));
        painter.setBrush(Qt::NoBrush);
        const qreal inset = 0.5 + ring;
        painter.drawRoundedRect(QRectF(inset, inset, kCapSize - 2 * inset, kCapSize - 2 * inset), 4 - ring * 0.8,
                                4 - ring * 0.8);
    }
}

void DrawCustomPick(QPainter& painter, CustomPick pick)
{
    const QRectF box(4.5, 4.5, 19, 19);
    switch (pick) {
    case CustomPick::Bright: {
        // A key lit in a colour: a cap with a coloured rim and a light dot.
        QLinearGradient rim(box.topLeft(), box.bottomRight());
        rim.setColorAt(0, QColor(0xFF, 0x3B, 0x6B));
        rim.setColorAt(0.5, QColor(0x3B, 0xD1, 0xFF));
        rim.setColorAt(1, QColor(0x8A, 0xFF, 0x5C));
        painter.setPen(QPen(QBrush(rim), 2));
        painter.setBrush(QColor(0x26, 0x2A, 0x34));
        painter.drawRoundedRect(box, 4, 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kText);
        painter.drawEllipse(box.center(), 3, 3);
        break;
    }
    case CustomPick::Off:
        // A dark key: black, with a plain rim.
        painter.setPen(QPen(kBorder, 1.5));
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(box, 4, 4);
        painter.setPen(QPen(kDisabled, 1.5));
        painter.drawLine(box.topLeft() + QPointF(5, 5), box.bottomRight() - QPointF(5, 5));
        break;
    case CustomPick::Frame:
        painter.setPen(QPen(kAccent, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(1, 1, 26, 26), 6, 6);
        break;
    }
}

std::string PictureLayout()
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<!-- Generated by veltrane-skingen from the keyboard's key table: do not edit.\n"
           "     The keyboard's picture: the plate, each key's cap (\"key_\" N, its legend\n"
           "     the key's name) and the glow over it that the program tints with the\n"
           "     key's colour (\"light_\" N). Keys without a place on this board have\n"
           "     neither. -->\n"
        << "<SelectPanel name=\"keyboard_device_key_light\" width=\"" << kPanelWidth << "\" height=\""
        << kPanelHeight << "\" bkimage=\"common/device/keyboard/plate.png\">\n";
    for (int key = 0; key < KeyboardKeyTable::kKeyCount; ++key) {
        const QRect box = KeyBox(key);
        if (box.isEmpty())
            continue;
        std::ostringstream pos;
        pos << "float=\"true\" pos=\"" << box.left() << ',' << box.top() << ',' << box.left() + box.width() << ','
            << box.top() + box.height() << '"';
        const std::string name = NameId(key);
        xml << "  <DeviceKeyButton name=\"key_" << key << "\" " << pos.str() << " text=\"" << Escaped(LegendId(name))
            << "\" tooltip=\"" << Escaped(name)
            << "\" resourcetext=\"true\" font=\"10\" textcolor=\"#FFC8CCD4\" align=\"center\" valign=\"vcenter\""
               " textpadding=\"0,0,0,0\" cursor=\"hand\" normalimage=\""
            << Image("cap.png") << "\" hotimage=\"" << Image("cap_hot.png") << "\" pushedimage=\""
            << Image("cap_pushed.png") << "\" keysetimage=\"" << Image("cap_keyset.png") << "\"/>\n";
        xml << "  <DeviceKeyButton name=\"light_" << key << "\" " << pos.str() << " lightimage=\""
            << Image("glow.png") << "\" mouse=\"false\"/>\n";
    }
    xml << "</SelectPanel>\n";
    return xml.str();
}

} // namespace skin::keyboard
