#include "keys/linux/XInputHook.h"

#include "base/Trace.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

constexpr int kFirstKeycode = 8; // X numbers keys as the Linux key code plus 8

} // namespace

XInputHook::~XInputHook()
{
    Stop();
}

bool XInputHook::Start(ui::WindowHandle, InputHookSink& sink)
{
    Stop();
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 1;
    // Since 2.1 raw events reach the root's listeners whoever holds a grab.
    if (!XQueryExtension(display, "XInputExtension", &opcode_, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 1)) {
        Trace("input hook: no XInput 2.1 on the display, the window's own input is used");
        XCloseDisplay(display);
        return false;
    }
    display_ = display;
    root_ = DefaultRootWindow(display);
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask{XIAllDevices, sizeof bits, bits};
    XISelectEvents(display, root_, &mask, 1);
    grabWanted_ = true;
    if (!Grab())
        Trace("input hook: another program holds the keyboard, keys also reach other programs");
    XSync(display, False);
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0) {
        Ungrab();
        XCloseDisplay(display_);
        display_ = nullptr;
        return false;
    }
    sink_ = &sink;
    reader_ = std::thread([this] { Read(); });
    return true;
}

void XInputHook::Stop()
{
    if (reader_.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
        reader_.join();
    }
    if (wake_ >= 0)
        close(wake_);
    wake_ = -1;
    if (display_) {
        grabWanted_ = false;
        Ungrab();
        XCloseDisplay(display_);
    }
    display_ = nullptr;
    sink_ = nullptr;
}

bool XInputHook::Grab()
{
    const bool grabbed =
        XGrabKeyboard(display_, root_, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    grabbed_.store(grabbed);
    return grabbed;
}

void XInputHook::Ungrab()
{
    if (!grabbed_.exchange(false))
        return;
    XUngrabKeyboard(display_, CurrentTime);
    XFlush(display_);
}

void XInputHook::OnDeliveryStalled(bool stalled)
{
    // The UI thread is busy: the desktop gets its keys back meanwhile.
    if (stalled) {
        Ungrab();
        return;
    }
    if (grabWanted_) {
        Grab();
        XFlush(display_);
    }
}

void XInputHook::Read()
{
    const int connection = ConnectionNumber(display_);
    for (;;) {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            XGenericEventCookie* cookie = &event.xcookie;
            if (cookie->type == GenericEvent && cookie->extension == opcode_ && XGetEventData(display_, cookie)) {
                HandleCookie(cookie);
                XFreeEventData(display_, cookie);
            }
        }
        pollfd fds[2] = {{connection, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents != 0)
            return;
        if ((fds[0].revents & (POLLERR | POLLHUP)) != 0) {
            Trace("input hook: the X connection closed");
            return;
        }
    }
}

void XInputHook::HandleCookie(void* data)
{
    auto* cookie = static_cast<XGenericEventCookie*>(data);
    const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
    // A master device repeats its physical device's events: one of each.
    if (raw->deviceid != raw->sourceid)
        return;
    switch (cookie->evtype) {
    case XI_RawKeyPress:
    case XI_RawKeyRelease:
        if (raw->detail >= kFirstKeycode)
            sink_->OnHookKey(static_cast<uint32_t>(raw->detail - kFirstKeycode), cookie->evtype == XI_RawKeyPress,
                             (raw->flags & XIKeyRepeat) != 0);
        return;
    case XI_RawButtonPress:
    case XI_RawButtonRelease: {
        const int button = raw->detail;
        // Buttons 4 to 7 are the wheel's steps and tilts.
        if (button != 1 && button != 2 && button != 3 && button != 8 && button != 9)
            return;
        Window rootReturn = 0;
        Window child = 0;
        int x = 0;
        int y = 0;
        int winX = 0;
        int winY = 0;
        unsigned int buttons = 0;
        XQueryPointer(display_, root_, &rootReturn, &child, &x, &y, &winX, &winY, &buttons);
        sink_->OnHookButton(button, cookie->evtype == XI_RawButtonPress, {x, y});
        return;
    }
    default:
        return;
    }
}
