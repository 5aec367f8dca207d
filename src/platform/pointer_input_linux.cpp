#include "pointer_input.h"

#include "x11_support.h"

#include <X11/extensions/shape.h>

namespace platform {

// An own connection to the X server (DISPLAY), opened on first use by the thread that uses it.
struct PointerInput::Impl {
    Window window = 0;
    Display* display = nullptr;

    bool connect() {
        if (!display)
            display = XOpenDisplay(nullptr);
        return display != nullptr;
    }
    ~Impl() {
        if (display)
            XCloseDisplay(display);
    }
};

PointerInput::PointerInput(std::uintptr_t window) : m_impl(std::make_unique<Impl>()) {
    m_impl->window = static_cast<Window>(window);
}

PointerInput::~PointerInput() = default;

std::optional<PointerInput::Position> PointerInput::position() {
    Impl& d = *m_impl;
    if (!d.connect())
        return std::nullopt;
    // The root window always exists: nothing to trap, and no extra round trip.
    const auto pointer = x11::queryPointer(d.display);
    if (!pointer)
        return std::nullopt;
    return Position{pointer->x, pointer->y};
}

bool PointerInput::setPassThrough(bool on) {
    Impl& d = *m_impl;
    if (!d.connect())
        return false;
    x11::ErrorTrap trap(d.display);
    // An empty input shape lets every click through; no input shape takes them all again.
    if (on)
        XShapeCombineRectangles(d.display, d.window, ShapeInput, 0, 0, nullptr, 0, ShapeSet,
                                Unsorted);
    else
        XShapeCombineMask(d.display, d.window, ShapeInput, 0, 0, None, ShapeSet);
    return !trap.caughtError();
}

}  // namespace platform
