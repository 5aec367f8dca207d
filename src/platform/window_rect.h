#pragma once

#include "pixel_rect.h"

#include <cstdint>
#include <optional>

namespace platform {

// Where the window system has the content area of `nativeWindow` (an X11 window id, an HWND) on
// the desktop, in physical pixels: what the pointer's position is compared with. Nothing when it
// cannot be read.
std::optional<PixelRect> windowContentRect(std::uintptr_t nativeWindow);

}  // namespace platform
