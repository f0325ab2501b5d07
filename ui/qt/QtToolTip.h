#pragma once

#include "ui/PaintManager.h"

#include <QWidget>

namespace ui {

// The toolkit's tooltip: a borderless window drawn in the skin's colours and
// font (the window's ToolTipStyle) in place of the desktop style's box. One
// for the program, like the desktop's own.
class QtToolTip : public QWidget {
public:
    static QtToolTip& Instance();

    // Shows text below and right of at (screen pixels), kept on its screen.
    void ShowText(const QString& text, QPoint at, const ToolTipStyle& style, const QFont& font, int dpi);
    void HideText();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QtToolTip();
    QString text_;
    ToolTipStyle style_;
    QMargins padding_;
};

} // namespace ui
