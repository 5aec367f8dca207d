#include "primary_button.h"

#include <windows.h>

namespace platform {

struct PrimaryButton::Impl {};

PrimaryButton::PrimaryButton() = default;
PrimaryButton::~PrimaryButton() = default;

bool PrimaryButton::held() {
    // GetAsyncKeyState reads the physical buttons: with swapped buttons the primary one is the
    // right.
    const int key = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

}  // namespace platform
