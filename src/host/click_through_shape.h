#pragma once

#include "click_through.h"
#include "pointer_switch.h"

#include <QTimer>

#include <optional>

// Where the window system can shape a window's mouse input, the reported rectangles become that
// shape: the system itself sends each click to the window or past it, at the very pixels where
// the poller would have decided, and nothing follows the pointer. Lives on the interface's thread
// and is told of every change of the rectangles or the window.
class ClickThroughShape {
public:
    ClickThroughShape(PointerSwitch& pointer, const WindowGeometry& geometry,
                      const HitRegions& regions);

    // The rectangles or the window's scale may have changed: the shape follows when it differs.
    void update();
    // The window system may have reset the shape: it is set again even when unchanged.
    void reapply();

private:
    PointerSwitch& m_pointer;
    const WindowGeometry& m_geometry;
    const HitRegions& m_regions;
    std::optional<QList<QRect>> m_applied;
    // A refused shape is tried again after the poller's far wait, as a failed switch would be.
    QTimer m_retry;
};
