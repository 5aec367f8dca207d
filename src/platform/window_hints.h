#pragma once

#include <cstdint>

namespace platform {

// Keeps a top-level window off the taskbar and the pager. `nativeWindow` is the platform's window
// handle (an X11 window id, an HWND). Call it before every show: X11 window managers forget a
// window's state when it is withdrawn. On Windows the tool-window style already does this.
void excludeFromTaskbar(std::uintptr_t nativeWindow);

}  // namespace platform
