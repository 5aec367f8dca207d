#include "pointer_input.h"

#include "x11_support.h"

#include <X11/extensions/shape.h>

#include <algorithm>
#include <limits>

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

bool PointerInput::shapesInput() {
    Impl& d = *m_impl;
    int eventBase = 0, errorBase = 0;
    return d.connect() && XShapeQueryExtension(d.display, &eventBase, &errorBase);
}

bool PointerInput::setInputAreas(const std::vector<Area>& areas) {
    Impl& d = *m_impl;
    if (!d.connect())
        return false;
    // The protocol's rectangles are 16 bits wide; a window is far smaller.
    const auto coordinate = [](int value) {
        return static_cast<short>(std::clamp<int>(value, std::numeric_limits<short>::min(),
                                                  std::numeric_limits<short>::max()));
    };
    const auto extent = [](int value) {
        return static_cast<unsigned short>(
            std::clamp<int>(value, 0, std::numeric_limits<unsigned short>::max()));
    };
    std::vector<XRectangle> rectangles;
    rectangles.reserve(areas.size());
    for (const Area& area : areas) {
        rectangles.push_back(
            {coordinate(area.x), coordinate(area.y), extent(area.width), extent(area.height)});
    }
    x11::ErrorTrap trap(d.display);
    XShapeCombineRectangles(d.display, d.window, ShapeInput, 0, 0, rectangles.data(),
                            static_cast<int>(rectangles.size()), ShapeSet, Unsorted);
    return !trap.caughtError();
}

}  // namespace platform
