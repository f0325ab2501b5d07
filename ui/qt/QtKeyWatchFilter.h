#pragma once

#include <QObject>

namespace ui {

// Offers every key of a toolkit window to its paint manager's key watchers
// before Qt delivers it, including keys meant for a native editor laid over
// an edit control. Installed on the application once by the platform.
class QtKeyWatchFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ui
