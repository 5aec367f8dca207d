#pragma once

#include "pixel_rect.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// A set of equal frames kept by the window system for one window, each shown by a copy on the
// window system's side: after its first showing a frame costs a small request instead of its
// pixels, as it does for the classic X11 desktop pets. Where the window system keeps no images
// for a program (Windows draws what the program painted), nothing is kept and every call fails,
// so the caller paints as usual.
class WindowFrames {
public:
    // A frame's pixels: 32-bit premultiplied ARGB words in the machine's byte order, rows of
    // `bytesPerLine` bytes. Only read during the call it is passed to.
    struct Image {
        const unsigned char* bits = nullptr;
        int width = 0;
        int height = 0;
        int bytesPerLine = 0;
    };
    using Rect = PixelRect;

    // `window`: the native top-level window the frames are shown in, made by this process's
    // interface toolkit. `beforeExposed` runs on the interface thread when the window system asks
    // for some of the window to be drawn again (another window moved off it), before the toolkit
    // answers from its own copy, which holds no frame shown here.
    WindowFrames(std::uintptr_t window, std::function<void()> beforeExposed);
    ~WindowFrames();
    WindowFrames(const WindowFrames&) = delete;
    WindowFrames& operator=(const WindowFrames&) = delete;

    // Copies `source`, a rectangle of frame `index` in its pixels, to (`x`, `y`) of the window.
    // A frame not kept yet is first sent whole from `image`. False when the window system
    // cannot keep the frame or refused it; nothing was drawn then.
    bool show(int index, const Image& image, Rect source, int x, int y);
    // Lets every kept frame go: the next frames are others.
    void clear();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
