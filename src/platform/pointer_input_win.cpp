#include "pointer_input.h"

#include <windows.h>

namespace platform {

struct PointerInput::Impl {
    HWND window = nullptr;
};

PointerInput::PointerInput(std::uintptr_t window) : m_impl(std::make_unique<Impl>()) {
    m_impl->window = reinterpret_cast<HWND>(window);
}

PointerInput::~PointerInput() = default;

std::optional<PointerInput::Position> PointerInput::position() {
    POINT point{};
    if (!GetCursorPos(&point))
        return std::nullopt;
    return Position{point.x, point.y};
}

bool PointerInput::setPassThrough(bool on) {
    SetLastError(0);
    const LONG_PTR style = GetWindowLongPtrW(m_impl->window, GWL_EXSTYLE);
    if (style == 0 && GetLastError() != 0)
        return false;
    // A transparent window passes clicks on only while it is also layered, as a translucent
    // window already is.
    const LONG_PTR wanted =
        on ? style | WS_EX_TRANSPARENT | WS_EX_LAYERED : style & ~WS_EX_TRANSPARENT;
    if (wanted == style)
        return true;
    SetLastError(0);
    return SetWindowLongPtrW(m_impl->window, GWL_EXSTYLE, wanted) != 0 || GetLastError() == 0;
}

// A window's region would clip its drawing too: Windows follows the pointer instead.
bool PointerInput::shapesInput() {
    return false;
}

bool PointerInput::setInputAreas(const std::vector<Area>&) {
    return false;
}

}  // namespace platform
