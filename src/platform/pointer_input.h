#pragma once

#include "pixel_rect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// The pointer's place on screen and a window's pass-through switch, through a path of their own
// to the window system: safe to use from one background thread while the interface runs on
// another.
class PointerInput {
public:
    struct Position {
        int x = 0;
        int y = 0;
    };
    // A rectangle of the window.
    using Area = PixelRect;

    // `window`: the native window whose mouse input is switched.
    explicit PointerInput(std::uintptr_t window);
    ~PointerInput();
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    // In physical pixels; nothing when it cannot be read.
    std::optional<Position> position();
    // On: mouse input goes to whatever lies below the window. False when the system refused.
    bool setPassThrough(bool on);

    // Whether the window system itself can send clicks on some areas of the window to it and let
    // the rest through, so that nobody has to follow the pointer.
    bool shapesInput();
    // The window takes mouse input over `areas` only; none: everything passes through. False
    // when the system refused or cannot shape input.
    bool setInputAreas(const std::vector<Area>& areas);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
