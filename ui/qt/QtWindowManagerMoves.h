#pragma once

class QWindow;

namespace ui {

// Ends a move or resize the window manager was asked to run for window
// (QWindow::startSystemMove/startSystemResize) but whose button has already
// been released: the manager took over after the release and would let the
// window follow the pointer until the next click. Sends the EWMH
// _NET_WM_MOVERESIZE_CANCEL request on X11; nothing elsewhere.
void CancelWindowManagerMove(QWindow& window);

} // namespace ui
