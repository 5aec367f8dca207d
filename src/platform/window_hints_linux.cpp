#include "window_hints.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

// Xlib after Qt: its macros clash with Qt's names.
#include "x11_support.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace platform {

namespace {

constexpr long kNetWmStateAdd = 1;
constexpr long kSourceApplication = 1;

// WM_STATE (ICCCM) is set by the window manager while it manages the window, iconified or not.
bool managedByWindowManager(Display* display, Window window) {
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type,
                                          &format, &count, &bytesAfter, &data);
    bool managed = false;
    if (status == Success && type == wmState && format == 32 && count >= 1)
        managed = reinterpret_cast<const unsigned long*>(data)[0] != WithdrawnState;
    if (data)
        XFree(data);
    return managed;
}

void addSkipStates(Display* display, Window window) {
    x11::ErrorTrap trap(display);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return;  // not a window (any more)

    char* names[] = {const_cast<char*>("_NET_WM_STATE"),
                     const_cast<char*>("_NET_WM_STATE_SKIP_TASKBAR"),
                     const_cast<char*>("_NET_WM_STATE_SKIP_PAGER")};
    Atom atoms[3] = {};
    if (!XInternAtoms(display, names, 3, False, atoms))
        return;
    const Atom netWmState = atoms[0];
    const Atom skip[2] = {atoms[1], atoms[2]};

    const bool mapped = attributes.map_state != IsUnmapped;
    if (!mapped) {
        // A withdrawn window: the property itself is the request; the window manager reads it when
        // the window is mapped. Qt adds its own states to what it finds there.
        std::vector<unsigned long> states =
            x11::readProperty32(display, window, netWmState, XA_ATOM)
                .value_or(std::vector<unsigned long>());
        for (Atom atom : skip) {
            if (std::find(states.begin(), states.end(), atom) == states.end())
                states.push_back(atom);
        }
        XChangeProperty(display, window, netWmState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(states.data()),
                        static_cast<int>(states.size()));
    }
    if (mapped || managedByWindowManager(display, window)) {
        // A managed window: ask the window manager (EWMH _NET_WM_STATE client message).
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = netWmState;
        event.xclient.format = 32;
        event.xclient.data.l[0] = kNetWmStateAdd;
        event.xclient.data.l[1] = static_cast<long>(skip[0]);
        event.xclient.data.l[2] = static_cast<long>(skip[1]);
        event.xclient.data.l[3] = kSourceApplication;
        XSendEvent(display, attributes.root, False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }
    XFlush(display);
}

}  // namespace

void excludeFromTaskbar(std::uintptr_t nativeWindow) {
    if (nativeWindow == 0)
        return;
    const auto window = static_cast<Window>(nativeWindow);

    // The GUI's own connection keeps the requests in order with Qt's (it maps the window later).
    if (qGuiApp) {
        auto* x11App = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11App)
            return;  // not on X11 (Wayland, offscreen): no X window to change
        if (Display* display = x11App->display()) {
            addSkipStates(display, window);
            return;
        }
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    addSkipStates(display, window);
    XCloseDisplay(display);
}

}  // namespace platform
