#include "fullscreen_probe.h"

#include "x11_support.h"

#include <X11/Xatom.h>

#include <unistd.h>
#include <algorithm>

namespace platform {

// Reads the EWMH state of the active window on an own connection to the X server (DISPLAY), opened
// on first use. Windows of this process (by _NET_WM_PID) do not count: the companion may cover the
// screen itself. Once announcements are asked for, property changes of the root window (the
// active window) and of the active window (its state) are heard on that connection.
struct FullscreenProbe::Impl {
    Display* display = nullptr;
    bool announcing = false;
    // The window whose property changes are heard besides the root's.
    Window watched = 0;
    Atom activeWindow = 0;
    Atom wmPid = 0;
    Atom wmState = 0;
    Atom wmStateFullscreen = 0;

    ~Impl() {
        if (display)
            XCloseDisplay(display);
    }

    bool open() {
        if (display)
            return true;
        display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        char* names[] = {const_cast<char*>("_NET_ACTIVE_WINDOW"), const_cast<char*>("_NET_WM_PID"),
                         const_cast<char*>("_NET_WM_STATE"),
                         const_cast<char*>("_NET_WM_STATE_FULLSCREEN")};
        Atom atoms[4] = {};
        if (!XInternAtoms(display, names, 4, False, atoms)) {
            XCloseDisplay(display);
            display = nullptr;
            return false;
        }
        activeWindow = atoms[0];
        wmPid = atoms[1];
        wmState = atoms[2];
        wmStateFullscreen = atoms[3];
        return true;
    }

    // Hears the state of `window` instead of the one heard before. Call inside an ErrorTrap:
    // either may be gone.
    void watch(Window window) {
        if (!announcing || window == watched)
            return;
        if (watched)
            XSelectInput(display, watched, NoEventMask);
        // Its end (closed, or withdrawn) changes the answer too, and a window manager need not
        // say so on the root window.
        if (window)
            XSelectInput(display, window, PropertyChangeMask | StructureNotifyMask);
        watched = window;
    }
};

FullscreenProbe::FullscreenProbe() : m_impl(std::make_unique<Impl>()) {}
FullscreenProbe::~FullscreenProbe() = default;

bool FullscreenProbe::fullscreenAppInFront() {
    Impl& d = *m_impl;
    if (!d.open())
        return false;
    // The active window may vanish between the reads: its BadWindow is trapped and means "no".
    x11::ErrorTrap trap(d.display);
    const auto active =
        x11::readProperty32(d.display, DefaultRootWindow(d.display), d.activeWindow, XA_WINDOW);
    const Window window = active && !active->empty() ? (*active)[0] : 0;
    // Heard before it is read, so that no change in between goes unheard.
    d.watch(window);
    if (!window)
        return false;

    const auto pid = x11::readProperty32(d.display, window, d.wmPid, XA_CARDINAL);
    if (pid && !pid->empty() && (*pid)[0] == static_cast<unsigned long>(getpid()))
        return false;

    const auto states = x11::readProperty32(d.display, window, d.wmState, XA_ATOM);
    return states &&
           std::find(states->begin(), states->end(), d.wmStateFullscreen) != states->end();
}

std::optional<int> FullscreenProbe::announcements() {
    Impl& d = *m_impl;
    if (!d.open())
        return std::nullopt;
    if (!d.announcing) {
        XSelectInput(d.display, DefaultRootWindow(d.display), PropertyChangeMask);
        XFlush(d.display);
        d.announcing = true;
    }
    return ConnectionNumber(d.display);
}

bool FullscreenProbe::takeAnnouncements() {
    Impl& d = *m_impl;
    if (!d.display)
        return false;
    return x11::takeEvents(d.display, [&](const XEvent& event) {
        if (event.type == DestroyNotify || event.type == UnmapNotify)
            return true;
        return event.type == PropertyNotify &&
               (event.xproperty.atom == d.activeWindow || event.xproperty.atom == d.wmState);
    });
}

}  // namespace platform
