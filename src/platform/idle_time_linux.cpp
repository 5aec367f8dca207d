#include "idle_time.h"

#include "x11_support.h"

#include <X11/extensions/scrnsaver.h>

namespace platform {

// An own connection to the X server (DISPLAY), opened on first use: the object lives on a worker
// thread, away from the GUI's connection. Without X (e.g. a Wayland session without Xwayland) every
// answer is 0.
struct IdleTime::Impl {
    Display* display = nullptr;
    XScreenSaverInfo* info = nullptr;

    ~Impl() {
        if (info)
            XFree(info);
        if (display)
            XCloseDisplay(display);
    }
};

IdleTime::IdleTime() : m_impl(std::make_unique<Impl>()) {}
IdleTime::~IdleTime() = default;

std::uint64_t IdleTime::seconds() {
    Impl& d = *m_impl;
    if (!d.display) {
        d.display = XOpenDisplay(nullptr);
        if (!d.display)
            return 0;
        int eventBase = 0;
        int errorBase = 0;
        if (XScreenSaverQueryExtension(d.display, &eventBase, &errorBase))
            d.info = XScreenSaverAllocInfo();
    }
    if (!d.info)
        return 0;
    x11::ErrorTrap trap(d.display);
    if (!XScreenSaverQueryInfo(d.display, DefaultRootWindow(d.display), d.info))
        return 0;
    return d.info->idle / 1000;
}

}  // namespace platform
