#include "primary_button.h"

#include "x11_support.h"

namespace platform {

// An own connection to the X server (DISPLAY), opened on first use. Without X every answer is
// false.
struct PrimaryButton::Impl {
    Display* display = nullptr;

    ~Impl() {
        if (display)
            XCloseDisplay(display);
    }
};

PrimaryButton::PrimaryButton() : m_impl(std::make_unique<Impl>()) {}
PrimaryButton::~PrimaryButton() = default;

bool PrimaryButton::held() {
    Impl& d = *m_impl;
    if (!d.display) {
        d.display = XOpenDisplay(nullptr);
        if (!d.display)
            return false;
    }
    x11::ErrorTrap trap(d.display);
    Window root = 0;
    Window child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    // The reply carries the logical button state whoever grabbed the pointer; button 1 is the
    // primary one after the user's button mapping.
    if (!XQueryPointer(d.display, DefaultRootWindow(d.display), &root, &child, &rootX, &rootY, &x,
                       &y, &mask))
        return false;
    return (mask & Button1Mask) != 0;
}

}  // namespace platform
