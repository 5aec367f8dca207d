#include "fullscreen_probe.h"

#include "x11_support.h"

#include <X11/Xatom.h>

#include <unistd.h>
#include <algorithm>

namespace platform {

// Reads the EWMH state of the active window on an own connection to the X server (DISPLAY), opened
// on first use. Windows of this process (by _NET_WM_PID) do not count: the companion may cover the
// screen itself.
struct FullscreenProbe::Impl {
    Display* display = nullptr;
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
    if (!active || active->empty() || (*active)[0] == 0)
        return false;
    const Window window = (*active)[0];

    const auto pid = x11::readProperty32(d.display, window, d.wmPid, XA_CARDINAL);
    if (pid && !pid->empty() && (*pid)[0] == static_cast<unsigned long>(getpid()))
        return false;

    const auto states = x11::readProperty32(d.display, window, d.wmState, XA_ATOM);
    return states &&
           std::find(states->begin(), states->end(), d.wmStateFullscreen) != states->end();
}

}  // namespace platform
