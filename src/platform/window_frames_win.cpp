#include "window_frames.h"

namespace platform {

// Windows keeps no images for a program's window: the toolkit's own painting is the only way.
struct WindowFrames::Impl {};

WindowFrames::WindowFrames(std::uintptr_t, std::function<void()>) {}

WindowFrames::~WindowFrames() = default;

bool WindowFrames::show(int, const Image&, Rect, int, int) {
    return false;
}

void WindowFrames::clear() {}

}  // namespace platform
