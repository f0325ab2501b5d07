#pragma once

#include <QWidget>

namespace ui {

class QtWindowHost;

// The native top-level widget of one toolkit window: paints the control
// tree through QtCanvas and hands pointer, key and focus input to the
// window's paint manager. Frameless: the layout's caption area moves the
// window and its resize border sizes it, through the window manager where
// it offers that (QWindow::startSystemMove/startSystemResize), by the widget
// itself otherwise. No drag outlives its button's release.
class QtWindowWidget : public QWidget {
public:
    QtWindowWidget(QtWindowHost& host, Qt::WindowFlags flags);
    // The host is going; events that still arrive are ignored.
    void Detach() { host_ = nullptr; }
    QtWindowHost* Host() const { return host_; }
    // A press on the caption or border is moving or sizing the window (the
    // window manager's drag counts until the window sees input again).
    bool IsDragging() const { return drag_ != Drag::None; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Tab belongs to the toolkit's focus order, not to Qt's.
    bool focusNextPrevChild(bool next) override;

private:
    // The resize edges under pt, none when the window does not resize there.
    Qt::Edges BorderAt(const QPoint& pt) const;
    bool InCaption(const QPoint& pt) const;
    void AfterInput();
    // Without a window manager that moves and sizes windows on request, the
    // widget does it itself while the button is held.
    void DragTo(const QPoint& global);
    // The resize cursor over the border, the hot control's elsewhere.
    void UpdateBorderCursor(const QPoint& pt);
    enum class Drag { None, Own, WindowManager };
    QtWindowHost* host_;
    Drag drag_ = Drag::None;
    bool ignoreRelease_ = false;
    Qt::Edges cursorEdges_;
    Qt::Edges dragEdges_;
    QPoint dragStart_;
    QRect dragGeometry_;
};

} // namespace ui
