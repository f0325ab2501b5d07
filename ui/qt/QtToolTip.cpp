/*
 * Draws the process's one tooltip window itself instead of leaving it to the desktop style.
 * ShowText stores the text and skin style, measures the wrapped text at the given DPI, clamps the
 * box onto the pointer's screen, and shows the window without taking focus or mouse input.
 * paintEvent then draws a one-pixel border, the background, and the text inside the stored
 * padding. An empty text hides the window instead of showing an empty box.
 */
#include "ui/qt/QtToolTip.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace ui {

namespace {

// At 96 DPI: the text's padding (the skin's 8-pixel grid) and the widest a
// line may grow before it wraps.
constexpr int kPaddingX = 8;
constexpr int kPaddingY = 6;
constexpr int kMaxWidth = 360;

QColor FromArgb(uint32_t argb) { return QColor::fromRgba(argb); }

} // namespace

QtToolTip& QtToolTip::Instance()
{
    // Kept for the life of the process, as the desktop's own tooltip is.
    static QtToolTip* tip = new QtToolTip;
    return *tip;
}

QtToolTip::QtToolTip() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QtToolTip::ShowText(const QString& text, QPoint at, const ToolTipStyle& style, const QFont& font, int dpi)
{
    if (text.isEmpty()) {
        HideText();
        return;
    }
    text_ = text;
    style_ = style;
    setFont(font);
    // Scales a 96-DPI length with integer division that rounds down: at 144 DPI, kPaddingX 8
    // becomes 12 and kMaxWidth 360 becomes 540.
    auto scale = [dpi](int value) { return value * dpi / 96; };
    padding_ = QMargins(scale(kPaddingX), scale(kPaddingY), scale(kPaddingX), scale(kPaddingY));
    // The height of 10000 leaves the box tall enough that only the width forces the text to wrap.
    const QRect textBox = fontMetrics().boundingRect(QRect(0, 0, scale(kMaxWidth), 10000),
                                                     Qt::AlignLeft | Qt::TextWordWrap, text_);
    // The extra 2 pixels each way hold the one-pixel border that paintEvent draws outside the
    // padding.
    const QSize size = textBox.size().grownBy(padding_) + QSize(2, 2);
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QPoint topLeft = at;
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Keeps the right edge on the screen. The inner max stops the upper bound falling below
        // area.left when the tip is wider than the area. Example: area 0..1919, width 300 and x
        // 1800 give x 1620.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        // Above the pointer when there is no room below.
        if (topLeft.y() + size.height() > area.bottom() + 1)
            topLeft.setY(std::max(area.top(), at.y() - size.height() - scale(24)));
    }
    setGeometry(QRect(topLeft, size));
    show();
    // raise keeps the tip above windows shown since it appeared; update repaints new text even
    // when the geometry did not change.
    raise();
    update();
}

void QtToolTip::HideText() { hide(); }

void QtToolTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FromArgb(style_.border));
    painter.fillRect(rect().adjusted(1, 1, -1, -1), FromArgb(style_.background));
    painter.setPen(FromArgb(style_.text));
    painter.drawText(rect().adjusted(1, 1, -1, -1).marginsRemoved(padding_), Qt::AlignLeft | Qt::TextWordWrap,
                     text_);
}

} // namespace ui
