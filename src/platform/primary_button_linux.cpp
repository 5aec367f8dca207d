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
    // Button 1 is the primary one after the user's button mapping.
    const auto pointer = x11::queryPointer(d.display);
    return pointer && (pointer->mask & Button1Mask) != 0;
}

}  // namespace platform
