/*
 * Backs a toolkit window with a frameless QtWindowWidget. Calls for visibility, geometry, title,
 * icon and top-most go straight to the widget. Tooltips go to the shared QtToolTip, and in-place
 * text editing goes through at most one QtTextEditOverlay at a time. Popup hosts sit in a
 * process-wide list, so a press or Escape in another window can close them by posting Activate
 * with 0. A move to a screen of another DPI reaches the window as a DpiChanged message with a
 * suggested rectangle.
 */
#include "ui/qt/QtWindowHost.h"

#include "ui/Edit.h"
#include "ui/WindowImplBase.h"
#include "ui/WindowRegistry.h"
#include "ui/qt/QtCursors.h"
#include "ui/qt/QtEventLoop.h"
#include "ui/qt/QtImageLoader.h"
#include "ui/qt/QtFonts.h"
#include "ui/qt/QtTextEditOverlay.h"
#include "ui/qt/QtToolTip.h"
#include "ui/qt/QtWindowWidget.h"

#include <QIcon>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace ui {

namespace {

Qt::WindowFlags FlagsFor(const WindowCreateInfo& info)
{
    Qt::WindowFlags flags = info.popup ? Qt::Popup : Qt::Window;
    flags |= Qt::FramelessWindowHint;
    // Tool is added only to non-popup windows; a popup keeps the Popup type.
    if (!info.popup && (info.exStyle & WindowExStyle::ToolWindow))
        flags |= Qt::Tool;
    if (info.exStyle & WindowExStyle::TopMost)
        flags |= Qt::WindowStaysOnTopHint;
    if (info.exStyle & WindowExStyle::NoActivate)
        flags |= Qt::WindowDoesNotAcceptFocus;
    return flags;
}

std::vector<QtWindowHost*>& Popups()
{
    // Holds each popup host from its construction to its destruction; the list does not own them.
    static std::vector<QtWindowHost*> popups;
    return popups;
}

} // namespace

bool QtWindowHost::ClosePopupsExcept(const QtWindowHost* keep)
{
    bool closed = false;
    for (QtWindowHost* popup : Popups()) {
        if (popup == keep || !popup->IsVisible())
            continue;
        // PostMessage comes first in the || so it runs for every visible popup even after one post
        // has succeeded. The true result lets callers swallow the click or key that closed the
        // popups.
        closed = PostMessage(popup->window_.GetHandle(), Msg::Activate, 0, 0) || closed;
    }
    return closed;
}

QtWindowHost::QtWindowHost(WindowImplBase& window, const WindowCreateInfo& info, QtEventLoop& loop)
    : window_(window), loop_(loop), widget_(new QtWindowWidget(*this, FlagsFor(info))), popup_(info.popup)
{
    widget_->setWindowTitle(QString::fromStdString(info.title));
    // Qt is never given a width or height below 1, even for an empty or inverted rect.
    widget_->setGeometry(info.rect.left, info.rect.top, std::max(info.rect.Width(), 1), std::max(info.rect.Height(), 1));
    // Creates the native window now, so windowHandle() is non-null for the transient parent and
    // the screenChanged connection below.
    widget_->winId();
    if (popup_)
        Popups().push_back(this);
    // The window is tied to its owner's native window only when the owner exists and is also
    // hosted by a QtWindowHost.
    if (WindowImplBase* owner = WindowRegistry::Instance().Find(info.owner))
        if (auto* ownerHost = dynamic_cast<QtWindowHost*>(owner->GetHost()))
            widget_->windowHandle()->setTransientParent(ownerHost->widget_->windowHandle());
    // A move to a screen of another DPI is reported as the DPI-change message.
    QWindow* native = widget_->windowHandle();
    dpi_ = native->screen() ? static_cast<int>(native->screen()->logicalDotsPerInch()) : 96;
    const WindowHandle handle = window.GetHandle();
    QObject::connect(native, &QWindow::screenChanged, widget_, [this, handle](QScreen* screen) {
        const int dpi = screen ? static_cast<int>(screen->logicalDotsPerInch()) : 96;
        if (dpi == dpi_)
            return;
        dpi_ = dpi;
        // What the window would measure at the new DPI: its size scaled
        // from the DPI its contents are drawn at now, from the same corner.
        const Rect now = GetRect();
        const int drawnAt = std::max(Manager().GetDpi(), 1);
        // Example: a 400x300 window drawn at 96 DPI that moves to a 144-DPI screen is offered
        // 600x450 from the same left and top.
        auto suggested = std::make_shared<Rect>(Rect{now.left, now.top, now.left + now.Width() * dpi / drawnAt,
                                                     now.top + now.Height() * dpi / drawnAt});
        // Both halves of WParam carry the new DPI, for example 144 | (144 << 16). The shared_ptr
        // goes with the message so the rectangle that LParam points to outlives this lambda.
        PostMessage(handle, Msg::DpiChanged, static_cast<WParam>(dpi | (dpi << 16)),
                    reinterpret_cast<LParam>(suggested.get()), suggested);
    });
}

QtWindowHost::~QtWindowHost()
{
    auto& popups = Popups();
    // Removed first so that ClosePopupsExcept never posts to a host that is being destroyed.
    popups.erase(std::remove(popups.begin(), popups.end(), this), popups.end());
    // The overlay was built on the widget, so it goes while the widget still has its host.
    overlay_.reset();
    widget_->Detach();
    widget_->hide();
    // Deleted later from the event loop, so events already queued for the widget reach a detached
    // widget that ignores them.
    widget_->deleteLater();
}

PaintManager& QtWindowHost::Manager() { return window_.GetPaintManager(); }

void QtWindowHost::Show(bool show, bool activate)
{
    if (!show) {
        widget_->hide();
        return;
    }
    // Set before showing, because the flag governs activation at the moment the window is shown.
    widget_->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    // A minimized window is restored, because show alone would leave it minimized.
    if (widget_->isMinimized())
        widget_->showNormal();
    else
        widget_->show();
    if (activate)
        Activate();
}

// A minimized window counts as hidden here, so ClosePopupsExcept skips it.
bool QtWindowHost::IsVisible() const { return widget_->isVisible() && !widget_->isMinimized(); }

Rect QtWindowHost::GetRect() const
{
    const QRect g = widget_->geometry();
    // Right and bottom are exclusive: a 100x50 widget at (10,20) gives {10,20,110,70}.
    return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

void QtWindowHost::SetRect(const Rect& rect)
{
    widget_->setGeometry(rect.left, rect.top, std::max(rect.Width(), 1), std::max(rect.Height(), 1));
}

void QtWindowHost::Minimize() { widget_->showMinimized(); }

void QtWindowHost::Maximize() { widget_->showMaximized(); }

void QtWindowHost::Restore() { widget_->showNormal(); }

bool QtWindowHost::IsMinimized() const { return widget_->isMinimized(); }

bool QtWindowHost::IsMaximized() const { return widget_->isMaximized(); }

void QtWindowHost::SetTitle(const std::string& title) { widget_->setWindowTitle(QString::fromStdString(title)); }

void QtWindowHost::SetIcon(const std::string& imagePath) { widget_->setWindowIcon(QtImageLoader::ReadIcon(imagePath)); }

void QtWindowHost::SetEnabled(bool enabled) { widget_->setEnabled(enabled); }

void QtWindowHost::SetTopMost(bool topMost)
{
    // QWidget::setWindowFlag would make a new native window: the desktop
    // would see the window vanish and come back (task bars, the window
    // manager's placement, a resize under way). The native window takes the
    // flag as it is.
    Qt::WindowFlags flags = widget_->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, topMost);
    widget_->overrideWindowFlags(flags);
    // overrideWindowFlags only records the flags on the widget; the QWindow call applies them to
    // the existing native window.
    widget_->windowHandle()->setFlags(flags);
}

void QtWindowHost::Activate()
{
    widget_->raise();
    widget_->activateWindow();
}

void QtWindowHost::Invalidate(const Rect& rect) { widget_->update(rect.left, rect.top, rect.Width(), rect.Height()); }

void QtWindowHost::SetCursor(std::string_view name) { widget_->setCursor(CursorForName(name)); }

void QtWindowHost::ShowToolTip(const std::string& title, const std::string& text, Point at)
{
    // Title and text go on two lines when both are given, otherwise whichever is non-empty. Both
    // empty give an empty string, which hides the tooltip.
    const std::string shown = title.empty() ? text : (text.empty() ? title : title + "\n" + text);
    const PaintManager& manager = Manager();
    const ToolTipStyle& style = manager.GetToolTipStyle();
    // The tip is placed 20 unscaled pixels below the given point, in screen coordinates.
    QtToolTip::Instance().ShowText(QString::fromStdString(shown), widget_->mapToGlobal(QPoint(at.x, at.y + 20)),
                                   style, QtFonts::ToQFont(manager.GetFont(style.font)), manager.GetDpi());
}

void QtWindowHost::HideToolTip() { QtToolTip::Instance().HideText(); }

void QtWindowHost::BeginTextEdit(Edit& edit)
{
    // The overlay of an earlier edit is dropped without committing before the new one is made.
    overlay_.reset();
    overlay_ = std::make_unique<QtTextEditOverlay>(*widget_, edit, Manager());
    edit.Invalidate();
}

void QtWindowHost::EndTextEdit(bool commit)
{
    if (!overlay_)
        return;
    // Taken out first: committing may send notifications that come back here.
    std::unique_ptr<QtTextEditOverlay> overlay = std::move(overlay_);
    if (commit)
        overlay->Commit();
    // The Edit reference is read before the overlay is destroyed, since Control() goes with it.
    Edit& edit = overlay->Control();
    overlay.reset();
    if (commit)
        edit.Invalidate();
}

Edit* QtWindowHost::EditingControl() const { return overlay_ ? &overlay_->Control() : nullptr; }

void QtWindowHost::UpdateTextEdit(Edit& edit)
{
    // Only the control currently being edited is synced; calls for any other Edit do nothing.
    if (overlay_ && &overlay_->Control() == &edit)
        overlay_->SyncText();
}

void QtWindowHost::WindowAttributesChanged()
{
    const PaintManager& manager = Manager();
    const Size minimum = manager.GetMinInfo();
    // A limit is applied only when both sides are positive. The layout gives them unscaled, and
    // Scale converts them to the window's DPI.
    if (minimum.cx > 0 && minimum.cy > 0)
        widget_->setMinimumSize(manager.Scale(minimum.cx), manager.Scale(minimum.cy));
    const Size maximum = manager.GetMaxInfo();
    if (maximum.cx > 0 && maximum.cy > 0)
        widget_->setMaximumSize(manager.Scale(maximum.cx), manager.Scale(maximum.cy));
}

} // namespace ui
