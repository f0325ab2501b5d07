#include "ui/qt/QtKeyWatchFilter.h"

#include "ui/PaintManager.h"
#include "ui/qt/QtWindowHost.h"
#include "ui/qt/QtWindowWidget.h"

#include <QApplication>
#include <QKeyEvent>

namespace ui {

bool QtKeyWatchFilter::eventFilter(QObject* watched, QEvent* event)
{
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
