/*
 * Wraps one QSystemTrayIcon and turns its clicks into posted window messages. Show records the
 * receiving window, the id and the callback message, and then shows the icon. After that, a
 * Trigger activation posts LeftButtonUp and a Context activation posts RightButtonUp as the
 * LParam, with the id as WParam. Other activation reasons post nothing.
 */
#include "ui/qt/QtTrayIcon.h"

#include "ui/WindowRegistry.h"
#include "ui/qt/QtImageLoader.h"

#include <QIcon>
#include <QSystemTrayIcon>

namespace ui {

QtTrayIcon::QtTrayIcon() : icon_(std::make_unique<QSystemTrayIcon>())
{
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger)
                             PostMessage(receiver_, callback_, id_, static_cast<LParam>(Msg::LeftButtonUp));
                         else if (reason == QSystemTrayIcon::Context)
                             PostMessage(receiver_, callback_, id_, static_cast<LParam>(Msg::RightButtonUp));
                     });
}

QtTrayIcon::~QtTrayIcon() { icon_->hide(); }

bool QtTrayIcon::Show(WindowHandle receiver, uint32_t id, MessageId callback, const std::string& iconPath,
                      const std::string& toolTip)
{
    receiver_ = receiver;
    id_ = id;
    callback_ = callback;
    icon_->setIcon(QtImageLoader::ReadIcon(iconPath));
    icon_->setToolTip(QString::fromStdString(toolTip));
    icon_->show();
    // The result tells whether a system tray exists, so the icon may be set and shown yet still
    // not be seen.
    return IsAvailable();
}

void QtTrayIcon::SetToolTip(const std::string& toolTip) { icon_->setToolTip(QString::fromStdString(toolTip)); }

void QtTrayIcon::SetIcon(const std::string& iconPath) { icon_->setIcon(QtImageLoader::ReadIcon(iconPath)); }

void QtTrayIcon::Hide() { icon_->hide(); }

bool QtTrayIcon::IsShown() const { return icon_->isVisible(); }

bool QtTrayIcon::IsAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

} // namespace ui
