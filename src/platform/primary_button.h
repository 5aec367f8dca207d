#pragma once

#include <memory>

namespace platform {

// Whether the primary mouse button is held down right now, as the system sees it: also while
// another program, such as the window manager's move loop, holds the pointer.
class PrimaryButton {
public:
    PrimaryButton();
    ~PrimaryButton();
    PrimaryButton(const PrimaryButton&) = delete;
    PrimaryButton& operator=(const PrimaryButton&) = delete;

    // False when the system cannot tell.
    bool held();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
