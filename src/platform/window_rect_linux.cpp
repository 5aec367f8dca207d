#include "window_rect.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

// Xlib after Qt: its macros clash with Qt's names.
#include "x11_support.h"

namespace platform {

// Asked on the toolkit's own connection, so the answer follows every change the toolkit has
// requested of the window before.
std::optional<PixelRect> windowContentRect(std::uintptr_t nativeWindow) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    const auto window = static_cast<Window>(nativeWindow);
    x11::ErrorTrap trap(display);
    Window root = 0;
    Window child = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (!XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth))
        return std::nullopt;
    // Relative to the root, whatever frame the window manager put around it.
    if (!XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child) || trap.caughtError())
        return std::nullopt;
    return PixelRect{x, y, static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace platform
