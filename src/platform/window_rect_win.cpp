#include "window_rect.h"

#include <windows.h>

namespace platform {

// The process is aware of each monitor's scale, so the client area comes in physical pixels of
// the desktop, as GetCursorPos gives the pointer.
std::optional<PixelRect> windowContentRect(std::uintptr_t nativeWindow) {
    const HWND window = reinterpret_cast<HWND>(nativeWindow);
    RECT client{};
    POINT origin{0, 0};
    if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin))
        return std::nullopt;
    return PixelRect{origin.x, origin.y, client.right - client.left, client.bottom - client.top};
}

}  // namespace platform
