#pragma once

#include "pointer_input.h"

#include <QList>
#include <QPointF>
#include <QRect>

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

    // Whether the window system can take clicks over given areas only (an input shape), so that
    // the pointer needs no following.
    virtual bool shapesInput() { return false; }
    // Mouse input to the window over `areas` (physical pixels of the content area) only. False
    // when the system refused.
    virtual bool setInputAreas(const QList<QRect>& areas) {
        Q_UNUSED(areas);
        return false;
    }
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
    bool shapesInput() override { return m_input.shapesInput(); }
    bool setInputAreas(const QList<QRect>& areas) override {
        std::vector<platform::PointerInput::Area> native;
        native.reserve(areas.size());
        for (const QRect& area : areas)
            native.push_back({area.x(), area.y(), area.width(), area.height()});
        return m_input.setInputAreas(native);
    }

private:
    platform::PointerInput m_input;
};
