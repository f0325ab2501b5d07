/*
 * Sets the X server's key repeat through XCB's XKB extension. It connects to the display and
 * checks that the server supports XKB. It then reads the core keyboard's current controls and
 * sends them back with only the repeat delay, the interval and the RepeatKeys flag changed.
 * Finally it waits for the server's verdict on that request.
 */
#include "desktop/xkb/XkbKeyRepeat.h"

#include <xcb/xcb.h>
// The XKB header names a member "explicit", which C++ reserves.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <memory>

namespace {

struct Disconnect {
    // Used as the connection's deleter, so every early return from Apply disconnects.
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

template <class Reply>
std::unique_ptr<Reply, decltype(&std::free)> Owned(Reply* reply)
{
    return {reply, &std::free};
}

} // namespace

bool XkbKeyRepeat::Apply(const KeyRepeat& repeat)
{
    std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(display_.c_str(), nullptr));
    if (xcb_connection_has_error(connection.get()))
        return false;
    xcb_connection_t* c = connection.get();
    const auto use = Owned(xcb_xkb_use_extension_reply(
        c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    if (!use || !use->supported)
        return false;
    // The other controls go back as they are; only the repeat changes.
    const auto now = Owned(xcb_xkb_get_controls_reply(c, xcb_xkb_get_controls(c, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    if (!now)
        return false;
    // The zero masks leave the modifier settings untouched. Passing RepeatKeys as the affected,
    // enabled and changed controls turns repeat on and limits the change to it. Delay and interval
    // are cast to the 16 bits the request carries.
    const xcb_void_cookie_t set = xcb_xkb_set_controls_checked(
        c, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 0, 0, 0, 0, 0, 0, now->mouseKeysDfltBtn, now->groupsWrap,
        now->accessXOption, XCB_XKB_BOOL_CTRL_REPEAT_KEYS, XCB_XKB_BOOL_CTRL_REPEAT_KEYS,
        XCB_XKB_BOOL_CTRL_REPEAT_KEYS, static_cast<uint16_t>(repeat.delayMs), static_cast<uint16_t>(repeat.intervalMs),
        now->slowKeysDelay, now->debounceDelay, now->mouseKeysDelay, now->mouseKeysInterval, now->mouseKeysTimeToMax,
        now->mouseKeysMaxSpeed, now->mouseKeysCurve, now->accessXTimeout, now->accessXTimeoutMask,
        now->accessXTimeoutValues, now->accessXTimeoutOptionsMask, now->accessXTimeoutOptionsValues,
        now->perKeyRepeat);
    // The checked request plus xcb_request_check makes a round trip, so a change the server
    // rejects returns false.
    const auto error = Owned(xcb_request_check(c, set));
    return !error;
}
