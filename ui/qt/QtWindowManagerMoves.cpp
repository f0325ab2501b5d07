/*
 * Cancels a window-manager move or resize on X11. It interns the _NET_WM_MOVERESIZE atom over Qt's
 * own XCB connection and sends a client message to the root window. Without an X11 connection, the
 * atom, or a root screen, it returns having sent nothing.
 */
#include "ui/qt/QtWindowManagerMoves.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <xcb/xcb.h>

namespace ui {

namespace {

constexpr uint32_t kMoveResizeCancel = 11;
constexpr uint32_t kSourceApplication = 1;

xcb_atom_t MoveResizeAtom(xcb_connection_t* connection)
{
    static const char name[] = "_NET_WM_MOVERESIZE";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof(name) - 1, name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

void CancelWindowManagerMove(QWindow& window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_atom_t atom = MoveResizeAtom(connection);
    // Uses the root of the first screen in the connection's setup.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (atom == XCB_ATOM_NONE || !screen)
        return;
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window.winId());
    event.type = atom;
    event.data.data32[2] = kMoveResizeCancel;
    event.data.data32[3] = XCB_BUTTON_INDEX_1;
    event.data.data32[4] = kSourceApplication;
    // Sent to the root window with the substructure masks, the way EWMH requests reach the window
    // manager. Flush pushes the request out at once instead of waiting for Qt's next write.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

} // namespace ui
