#include "x11_support.h"

#include <mutex>

namespace platform::x11 {

namespace {

XErrorHandler g_previousHandler = nullptr;
thread_local Display* t_trappedDisplay = nullptr;
thread_local bool t_caught = false;

int trapHandler(Display* display, XErrorEvent* event) {
    if (display == t_trappedDisplay) {
        t_caught = true;
        return 0;  // ours: the failed call's result already tells the caller
    }
    return g_previousHandler ? g_previousHandler(display, event) : 0;
}

void installHandler() {
    // Installed once and never removed, so no other thread's handler is ever undone; a handler
    // installed later (Qt ignores every error) replaces ours, which is just as safe.
    static std::once_flag once;
    std::call_once(once, [] { g_previousHandler = XSetErrorHandler(trapHandler); });
}

}  // namespace

ErrorTrap::ErrorTrap(Display* display) : m_display(display), m_outerDisplay(t_trappedDisplay) {
    installHandler();
    t_trappedDisplay = display;
    t_caught = false;
}

bool ErrorTrap::caughtError() {
    XSync(m_display, False);
    return t_caught;
}

ErrorTrap::~ErrorTrap() {
    XSync(m_display, False);  // errors of requests still in flight arrive while trapped
    t_trappedDisplay = m_outerDisplay;
}

std::optional<PointerState> queryPointer(Display* display) {
    Window root = 0;
    Window child = 0;
    PointerState state;
    int x = 0, y = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &state.x, &state.y, &x,
                       &y, &state.mask))
        return std::nullopt;
    return state;
}

std::optional<std::vector<unsigned long>> readProperty32(Display* display, Window window,
                                                         Atom property, Atom type) {
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    // Up to 1024 items (the length counts 32-bit units), far more than any of our properties holds.
    const int status = XGetWindowProperty(display, window, property, 0, 1024, False, type,
                                          &actualType, &actualFormat, &count, &bytesAfter, &data);
    if (status != Success) {
        if (data)
            XFree(data);
        return std::nullopt;
    }
    std::optional<std::vector<unsigned long>> items;
    if (actualType == type && actualFormat == 32) {
        // Xlib hands format-32 items over as longs, whatever the size of long.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.emplace(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

bool takeEvents(Display* display, const std::function<bool(const XEvent&)>& matches) {
    bool matched = false;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        matched = matches(event) || matched;
    }
    return matched;
}

}  // namespace platform::x11
