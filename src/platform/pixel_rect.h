#pragma once

namespace platform {

// A rectangle in physical pixels, from the top-left corner of what it lies in.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

}  // namespace platform
