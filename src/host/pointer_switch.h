#pragma once

#include "pointer_input.h"

#include <QPointF>

#include <cstdint>
#include <optional>

// The pointer and the main window's pass-through switch, as the click-through poller uses them
// from its own thread. The real one talks to the window system directly; tests use a fake.
class PointerSwitch {
public:
    virtual ~PointerSwitch() = default;
    // Pointer position on screen in physical pixels; nothing when it cannot be read.
    virtual std::optional<QPointF> cursorPosition() = 0;
    // On: mouse input goes to whatever lies below the window. False when the system refused.
    virtual bool setPassThrough(bool on) = 0;
};

class NativePointerSwitch final : public PointerSwitch {
public:
    explicit NativePointerSwitch(std::uintptr_t window) : m_input(window) {}

    std::optional<QPointF> cursorPosition() override {
        const auto position = m_input.position();
        if (!position)
            return std::nullopt;
        return QPointF(position->x, position->y);
    }
    bool setPassThrough(bool on) override { return m_input.setPassThrough(on); }

private:
    platform::PointerInput m_input;
};
