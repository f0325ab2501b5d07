#include "ui/qt/QtKeyWatchFilter.h"

#include "ui/PaintManager.h"
#include "ui/qt/QtWindowHost.h"
#include "ui/qt/QtWindowWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

namespace {

int ButtonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    case Qt::RightButton:
        return 3;
    case Qt::BackButton:
        return 8;
    case Qt::ForwardButton:
        return 9;
    default:
        return 0;
    }
}

// A button over one of the program's windows goes to its watchers first and
// then on as usual.
void WatchButton(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* top = widget && widget->isWindow() ? dynamic_cast<QtWindowWidget*>(widget) : nullptr;
    if (!top || !top->Host() || !top->Host()->Manager().HasKeyWatchers())
        return;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    const int button = ButtonNumber(mouse->button());
    const QPoint screen = mouse->globalPosition().toPoint();
    if (button != 0)
        top->Host()->Manager().OnPhysicalButton(
            {button, event->type() == QEvent::MouseButtonPress, {screen.x(), screen.y()}});
}

} // namespace

bool QtKeyWatchFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        WatchButton(watched, event);
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    // Qt hands a key to the focus widget first and to its parents when that
    // one ignores it: only the first delivery is the key itself.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget != QApplication::focusWidget())
        return false;
    auto* top = dynamic_cast<QtWindowWidget*>(widget->window());
    if (!top || !top->Host())
        return false;
    PaintManager& manager = top->Host()->Manager();
    if (!manager.HasKeyWatchers())
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return manager.OnPhysicalKey({key->nativeScanCode(), event->type() == QEvent::KeyPress, key->isAutoRepeat()});
}

} // namespace ui
