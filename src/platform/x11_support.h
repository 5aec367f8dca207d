#pragma once

// Xlib helpers shared by the Linux implementations (internal to the platform layer). Include this
// after any Qt header: Xlib defines macros (None, Bool, Status...) that clash with Qt's names.

#include <X11/Xlib.h>

#include <functional>
#include <optional>
#include <vector>

namespace platform::x11 {

// While alive, X errors on `display` caused by this thread's requests are dropped instead of
// reaching Xlib's default handler, which would end the process; the failed calls' results tell.
// Errors on other displays go to the handler that was installed before ours (Qt's, or Xlib's
// default).
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Whether a request made while trapped failed, once the server has answered all of them.
    bool caughtError();

private:
    Display* m_display;
    Display* m_outerDisplay;
};

// Where the pointer is on the screen of `display`'s default root window, and the logical state of
// its buttons and modifiers, whoever grabbed the pointer; nothing when the query failed.
struct PointerState {
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
};
std::optional<PointerState> queryPointer(Display* display);

// A 32-bit-format property as a list of items (atoms, windows, cardinals); nothing when the window
// or the property does not exist, or the property has another type or format. Call inside an
// ErrorTrap.
std::optional<std::vector<unsigned long>> readProperty32(Display* display, Window window,
                                                         Atom property, Atom type);

// Reads every event that has arrived on `display` without waiting: whether any of them `matches`.
bool takeEvents(Display* display, const std::function<bool(const XEvent&)>& matches);

}  // namespace platform::x11
